#pragma once

#include "game/weather/SpecialEffectsBaseEmitter_G.h"

/// An owner's hold on an emitter that the effects manager owns. Stop stops the emitter and lets
/// it go; the hold also reads empty once the manager has deleted the emitter (after an auto-stop),
/// so an owner never reaches a deleted emitter. One hold per emitter; movable, not copyable.
/// Main thread.
class SpecialEffectsEmitterHold {
public:
    SpecialEffectsEmitterHold() = default;
    explicit SpecialEffectsEmitterHold(SpecialEffectsBaseEmitter_G* emitter) { Attach(emitter); }
    SpecialEffectsEmitterHold(const SpecialEffectsEmitterHold&) = delete;
    SpecialEffectsEmitterHold& operator=(const SpecialEffectsEmitterHold&) = delete;
    SpecialEffectsEmitterHold(SpecialEffectsEmitterHold&& other) noexcept { Attach(other.Release()); }
    SpecialEffectsEmitterHold& operator=(SpecialEffectsEmitterHold&& other) noexcept
    {
        if (this != &other)
            Attach(other.Release());
        return *this;
    }
    /// Lets the emitter go without stopping it: it runs on until it stops itself.
    ~SpecialEffectsEmitterHold() { Release(); }

    /// Holds the emitter (letting the previous one go).
    void Attach(SpecialEffectsBaseEmitter_G* emitter)
    {
        Release();
        held = emitter;
        if (held != nullptr)
            held->hold = this;
    }
    /// Stops the emitter and lets it go: the manager deletes it once its particles are gone.
    void Stop()
    {
        if (SpecialEffectsBaseEmitter_G* emitter = Release())
            emitter->Stop();
    }
    bool IsEmpty() const { return held == nullptr; }
    explicit operator bool() const { return held != nullptr; }

protected:
    SpecialEffectsBaseEmitter_G* held = nullptr;

private:
    friend class SpecialEffectsBaseEmitter_G;
    SpecialEffectsBaseEmitter_G* Release()
    {
        SpecialEffectsBaseEmitter_G* emitter = held;
        if (held != nullptr)
            held->hold = nullptr;
        held = nullptr;
        return emitter;
    }
    void Forget() { held = nullptr; }
};

/// The hold of an emitter of a known class.
template <class E>
class SpecialEffectsEmitterRef : public SpecialEffectsEmitterHold {
public:
    SpecialEffectsEmitterRef() = default;
    explicit SpecialEffectsEmitterRef(E* emitter) : SpecialEffectsEmitterHold(emitter) {}

    E* Get() const { return static_cast<E*>(held); }
    E* operator->() const { return Get(); }
};
