#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"

#include <cstddef>
#include <cstdint>

class Console_Z;
class MovieControl;

/// The movie manager: the list of playing movies, their volume and colour, and the start of new
/// ones. Each movie is an object of class "MovieManipulator_Z" made through the class manager (the
/// platform registers the class that decodes); this manager reaches it as a MovieControl. The
/// generic manager of gData.movieManager plays through whatever class is registered; with none,
/// Play answers false and the game goes on. Main thread.
class Movie_Z {
public:
    /// Movie flags given to Play.
    static constexpr uint32_t kFlagStopWhenSkipped = 0x2;
    static constexpr uint32_t kFlagFillWidth = 0x4;
    static constexpr uint32_t kFlagNoSkip = 0x8;
    static constexpr uint32_t kFlagNotDrawn = 0x10;
    static constexpr uint32_t kFlagLoop = 0x20;
    static constexpr uint32_t kFlagKeepAlpha = 0x40;

    Movie_Z() = default;
    /// Shuts the manager down, then frees the movie list.
    virtual ~Movie_Z();
    Movie_Z(const Movie_Z&) = delete;
    Movie_Z& operator=(const Movie_Z&) = delete;

    /// Registers "PlayMOVie" and "MoviePlay", the handle check's movie stage, and sets the playback
    /// defaults; true.
    virtual bool Init();
    /// Stops every movie.
    virtual void Shutdown();
    /// Starts the movie name (a data path, extension left out) with the flags; false while movies
    /// are disabled (debug flag 0x200) or when no movie object can be made. A movie whose file is
    /// missing is still listed, marked for reopening.
    virtual bool Play(const char* name, uint32_t flags);
    /// The window was deactivated (true) or activated again.
    virtual void PauseAll(bool paused);
    virtual void FadeOutAll(float seconds);
    /// The movie files' extension.
    virtual const char* GetExtension();
    /// Plays nothing; true.
    virtual bool PlayFullScreen(const char* name, int32_t flag);
    virtual void Reset();
    virtual void Reserved();
    virtual void OnDisplayChange();
    virtual void OnPaint();
    /// Marks every movie with its material and the objects it holds (the handle check's movie stage).
    virtual void MarkAllReferenced();
    virtual bool CanPlay(const char* name, int flags);
    virtual void ReservedB();
    /// Takes the movie out of the list (searched from its end), off its viewport and out of the
    /// active manipulators.
    virtual void RemoveMovie(Handle_Z handle);
    /// True when a listed movie plays whose flags share no bit with mask (0: any movie). Virtual so
    /// that a stand-in can play in tests of the game.
    virtual bool IsPlaying(uint32_t mask);

    /// The last listed movie with that name key, or with a null name the last one playing; the null
    /// handle when none.
    Handle_Z FindMovie(const char* name) const;
    bool NeedsReopen() const;
    void SetColour(const float (&rgba)[4]);
    void SetVolume(float value);
    /// Every movie is closed keeping its place and marked for reopening (the sound device or the
    /// display went away).
    void SuspendAll();
    void ResumeAll();
    /// Deletes the movie object when it is listed and alive.
    void DeleteMovie(Handle_Z handle);

    uint32_t GetMovieCount() const { return movies.GetCount(); }
    Handle_Z GetMovie(uint32_t index) const { return movies[index]; }
    float GetVolume() const { return volume; }
    const float (&GetColour() const)[4] { return colour; }

    /// The movie library's allocation hook: the block, or all bits set (not null) when the
    /// allocation fails.
    static void* AllocateHook(size_t byteCount);
    /// The movie library's release hook: null and all-bits-set blocks are ignored.
    static void FreeHook(void* block);
    static void* FailedBlock() { return reinterpret_cast<void*>(~static_cast<uintptr_t>(0)); }
    /// The movie object of a handle, or null.
    static MovieControl* ControlOf(Handle_Z handle);
    /// The name part of a movie path: folders and extension removed.
    static void NamePart(const char* path, char* out, size_t capacity);

protected:
    uint8_t ready = 0;
    uint16_t state = 0;
    DynArray_Z<Handle_Z> movies;
    float volume = 1.0f;
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

/// "PlayMOVie" name [1] and "MoviePlay" name [flags].
void RegisterMovieCommands(Console_Z& console);
