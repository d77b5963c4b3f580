#pragma once

#include <cstdint>

/// What the movie manager asks of one playing movie. The movie objects live above the kernel (they
/// are manipulators that draw); they implement this, and the manager reaches them through the
/// handles of its list. Main thread.
class MovieControl {
public:
    virtual ~MovieControl() = default;

    /// Opens the movie file; false when it cannot be played now (it is then marked for reopening).
    virtual bool Open(const char* name, uint32_t flags) = 0;
    virtual void Pause(bool paused) = 0;
    /// Closes the movie; keep leaves it listed, ready to be reopened at the frame reached.
    virtual void Stop(bool keep) = 0;
    /// Opens a movie marked for reopening again, at the frame it had reached.
    virtual void Reopen() = 0;
    virtual void FadeOut(float seconds) = 0;
    virtual void SetReopen(int32_t value) = 0;
    virtual void SetVolume(float volume) = 0;

    /// Puts the new movie on screen: the full-screen viewport's draw list and the group that runs
    /// while the game is paused.
    virtual void Show() = 0;
    /// Takes it off the viewport's draw list and out of the active manipulators.
    virtual void Hide() = 0;
    /// Keeps its material and the objects it holds alive through the handle check.
    virtual void MarkReferenced() = 0;
    virtual void SetBaseColour(const float (&rgba)[4]) = 0;

    /// 0 closed, 1 playing.
    virtual int32_t GetState() const = 0;
    virtual uint32_t GetFlags() const = 0;
    virtual bool IsReopenPending() const = 0;
};
