#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// The movie service's base: the generic manager that the kernel puts in gData.movieManager when
/// the platform gave none. It plays nothing and reports no movie, so the game goes on. Also holds
/// the two memory hooks that a movie library is given. Main thread.
class Movie_Z {
public:
    Movie_Z() = default;
    /// Shuts the manager down, then frees the movie list.
    virtual ~Movie_Z();
    Movie_Z(const Movie_Z&) = delete;
    Movie_Z& operator=(const Movie_Z&) = delete;

    /// False ends start-up with this manager's fatal message.
    virtual bool Init();
    virtual void Shutdown();
    virtual bool Play(const char* name);
    virtual void Stop();
    virtual bool IsPlaying();
    virtual const char* GetExtension();
    virtual bool CanPlay(const char* name, int flags);
    virtual void OnWindowDeactivate();
    virtual void OnWindowActivate();

    /// The movie library's allocation hook: the block, or all bits set (not null) when the
    /// allocation fails.
    static void* AllocateHook(size_t byteCount);
    /// The movie library's release hook: null and all-bits-set blocks are ignored.
    static void FreeHook(void* block);
    static void* FailedBlock() { return reinterpret_cast<void*>(~static_cast<uintptr_t>(0)); }

protected:
    std::vector<std::string> movies;
};
