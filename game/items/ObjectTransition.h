#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class Agent_Z;

/// Moves one scene node (or the creature that owns it) from where it stands to the place and
/// orientation of a target node over a duration: position linearly, rotation by spherical
/// interpolation. A plain record owned by its user (the cut-scenes, the race start), advanced by
/// it once per frame; a creature is placed through its mover (ItemServices), never by its node.
/// Main thread; seconds.
class ObjectTransition {
public:
    /// Begins moving the source to the target over the duration. Without a live target, a
    /// transition still running is first finished at once and a held creature is let go.
    void Start(Handle_Z source, Handle_Z target, float duration);
    /// Advances the clock and places the source; nothing without a live target.
    void Step(float dt);
    void GetCurrent(Vec3f& position, Quat& rotation) const;
    /// Lets a held creature go and forgets the target.
    void Release();

    bool IsDone() const { return done != 0; }
    /// The held creature; null when none or gone.
    Agent_Z* GetCreature() const;

    Vec3f position{0.0f, 0.0f, 0.0f};
    Quat rotation;
    Handle_Z target;
    float duration = 0.0f;
    float clock = 0.0f;
    Vec3f startPosition{0.0f, 0.0f, 0.0f};
    Quat startRotation;
    uint8_t done = 0;
    Handle_Z source;
    /// The creature agent that owns the source node; none when the source is not a creature.
    Handle_Z creature;
    int32_t cleared = 0;
    /// Set by the user: the transition releases itself once done.
    uint8_t releaseAtEnd = 0;

private:
    void Place();
};
