#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"

#include <cstdint>

class ParticlesAgent_Z;

/// What an effect is asked for: its name key, the object it belongs to (and follows), the bone of
/// that object's skeleton (-1: the object itself) with the skeleton's owner, or else a marker or
/// a position.
struct EffectRequest {
    NameKey_Z key = 0;
    Handle_Z owner;
    int32_t bone = -1;
    Handle_Z boneList;
    Handle_Z marker;
    Vec3f position;
};

/// The game's particle effects by request: a fixed pool of entries, each the particles agent of
/// one (owner, bone, name key), made on first use and kept for the next request of the same
/// effect. Every game folder that plays effects reaches it through Current(); the game module
/// creates one per world. Created by the class manager; main thread.
class GameParticleMgr_G : public ObjectGame_Z {
public:
    static constexpr int32_t kPoolSize = 64;

    struct Entry {
        NameKey_Z key = 0;
        Handle_Z owner;
        int32_t bone = -1;
        Handle_Z agent;
        uint8_t running = 0;
    };

    ~GameParticleMgr_G() override;
    /// Becomes the current manager.
    void Init() override;
    bool Mark() override;

    /// The particles agent of the request: the entry's that matches it, else a free entry filled
    /// from the request with a new agent; null when the pool is full or no agent can be made.
    ParticlesAgent_Z* GetOrCreate(const EffectRequest& request);
    /// Places the request's effect on its owner (at the bone), at the marker or at the position
    /// and starts it. With update set, an effect that already runs is only moved.
    void PlayEffect(const EffectRequest& request, bool update);
    /// Stops every running effect whose owner, bone and name key are the request's.
    void StopEffect(const EffectRequest& request);
    /// Stops every running effect of the owner; with reset its particles vanish at once.
    void StopNodeEffects(Handle_Z owner, bool reset);
    /// Records the request's effect as running (its caller started the agent itself).
    void MarkRunning(const EffectRequest& request);
    /// The count of running effects of the owner.
    int32_t CountRunning(Handle_Z owner) const;

    const Entry* GetEntries() const { return entries; }

    /// The manager created last and still alive, or null.
    static GameParticleMgr_G* Current();

protected:
    /// Makes the particles agent of an effect: the game's library copy under the key when the
    /// game has one, else a bare agent made by class name.
    virtual Handle_Z MakeAgent(NameKey_Z key);

private:
    Entry* Find(const EffectRequest& request);
    void Place(ParticlesAgent_Z& agent, const EffectRequest& request);

    Entry entries[kPoolSize];
    static inline Handle_Z current;
};
