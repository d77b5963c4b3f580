#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"
#include "game/agents/GameAgentClass.h"

#include <cstdint>

class Node_Z;

/// The bird's mover: it circles around the local player's vehicle, steering from one target to the
/// next (every fourth target the vehicle itself, the others on a circle of 200 around it), banking
/// into its turns and following the terrain's relief. Needs a generated world and a player's
/// vehicle. Created by its agent; main thread; metres, seconds, radians.
class IT_BirdMove_G : public Manipulator_Z {
public:
    /// The heading error is clamped to this; the bank is twice the error.
    static constexpr float kMaxHeadingError = 0.7f;
    /// A target nearer than this (over the ground) gives way to the next.
    static constexpr float kReached = 100.0f;
    /// The shared angle's step between two orbit targets (5 pi / 4).
    static constexpr float kAngleStep = 3.9269907f;
    static constexpr float kTurnShare = 0.01f;

    /// The fields at their starting values.
    void Init() override;
    void Reinit() override {}
    void Update(float dt) override;
    /// The next target; false (nothing changed) without a player's vehicle or a generated world.
    bool PickTarget();

    float speed = 10.0f;
    float circleRadius = 200.0f;
    Vec3f target;
    int32_t targetCount = 0;
    /// The bank of the last update (radians).
    float bank = 0.0f;
    float heightOffset = 100.0f;
    float altitudeGoal = 50.0f;
    Handle_Z owner;

    /// The angle of the next orbit target, shared by every bird.
    static inline float sharedAngle = 0.0f;

protected:
    /// The terrain's altitude under the point; false without a generated world.
    virtual bool Altitude(const Vec3f& point, float& out) const;
    /// The local player's vehicle origin; false without one.
    virtual bool FindPlayer(Vec3f& origin) const;
    /// The owner's node; null without one.
    virtual Node_Z* OwnerNode() const;
};

/// A bird that circles over the land around the player: an agent whose mover (IT_BirdMove_G) does
/// the flying.
class IT_BIRD_G : public GameAgentClass<IT_BIRD_G, Agent_Z> {
public:
    /// Event 0 applied, the mover made and bound, flags 0x20000 set and 0x40000 cleared, awake.
    void Init() override;
    bool Mark() override;
    /// The agent's reset, flags 0x20000 set and 0x40000 cleared, the mover restarted, awake.
    void Reset() override;
    /// Enters the world and activates the mover (once).
    void AddToWorld(Handle_Z worldHandle) override;

    Handle_Z mover;
};
