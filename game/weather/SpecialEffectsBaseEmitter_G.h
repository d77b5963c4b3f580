#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

class SpecialEffectsManager_G;

/// The root of every effect emitter (least form): a point that makes particles and hands them to
/// the effects manager for drawing. The manager owns the emitters in its lists, writes its clock
/// into each before its Update, and deletes one at its next update once it sets finished. Main
/// thread; seconds and metres. The virtual operations keep their slot order.
class SpecialEffectsBaseEmitter_G {
public:
    static constexpr int32_t kDefaultLayer = 31;

    virtual ~SpecialEffectsBaseEmitter_G();
    /// Whether a handed-over particle may join a shared batch of that key; false.
    virtual bool CanShareCluster(int32_t key) const;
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
};
