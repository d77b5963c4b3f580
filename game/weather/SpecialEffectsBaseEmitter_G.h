#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

class SpecialEffectsEmitterHold;
class SpecialEffectsManager_G;

/// The root of every effect emitter: a point in the world that makes particles, moves and retires
/// them and hands them to the effects manager for drawing. It is created paused, configured, given
/// to the manager's lists (which own it from then on), started, moved by its owner and updated by
/// the manager, which writes its clock into the emitter before each update and deletes it at its
/// next update once it is finished (stopping and empty). An owner keeps it through a
/// SpecialEffectsEmitterRef, which reads empty once the owner stops it or the manager deletes it.
/// Main thread; seconds and metres. The virtual operations keep their slot order.
class SpecialEffectsBaseEmitter_G {
public:
    static constexpr int32_t kDefaultLayer = 31;

    SpecialEffectsBaseEmitter_G() = default;
    SpecialEffectsBaseEmitter_G(const SpecialEffectsBaseEmitter_G&) = delete;
    SpecialEffectsBaseEmitter_G& operator=(const SpecialEffectsBaseEmitter_G&) = delete;

    /// Clears the owner's reference, if one still holds the emitter.
    virtual ~SpecialEffectsBaseEmitter_G();
    /// Whether a handed-over particle may join a shared cluster of that particle kind; false.
    virtual bool CanShareCluster(int32_t kind) const;
    /// Pauses when not paused and marks the emitter stopping.
    virtual void Stop();
    /// When paused: runs again and may spawn afresh.
    virtual void Start();
    virtual void Pause();
    virtual void SetPosition(const Vec3f& p);
    virtual void Update(float dt) = 0;
    /// Appends its particles to the manager's frame streams.
    virtual void Draw(SpecialEffectsManager_G& manager) = 0;

    uint8_t paused = 1;
    uint8_t spawnedSinceStart = 0;
    /// Set when the emitter is stopping and holds no particle: the manager deletes it next update.
    uint8_t finished = 0;
    uint8_t stopping = 0;
    Vec3f position;
    int32_t drawLayer = kDefaultLayer;    ///< order key in the manager's lists
    float sortDistance = 0.0f;            ///< squared distance to the camera, written by the sort
    float effectsClock = 0.0f;            ///< the manager's clock, copied before each update
    /// The manager whose lists hold the emitter (set when it is added): its material table and its
    /// shared particle pool.
    SpecialEffectsManager_G* manager = nullptr;

private:
    friend class SpecialEffectsEmitterHold;
    SpecialEffectsEmitterHold* hold = nullptr;
};
