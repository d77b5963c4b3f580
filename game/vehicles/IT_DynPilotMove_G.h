#pragma once

#include "game/items/PhysicObj_G.h"

/// The rigid body of one ragdoll part: a light body capped at 30 per second that falls under its
/// weight with air drag and is held to its neighbours by the pilot's links. Created by
/// IT_DynPilot_G; main thread; kilograms, seconds.
class IT_DynPilotMove_G : public PhysicObj_G {
public:
    static constexpr float kDefaultMass = 1000.0f;
    static constexpr float kSpeedCap = 30.0f;
    static constexpr float kAirDrag = 0.1f;
    static constexpr float kAirDragCap = 10.0f;

    void Init() override;
    void Reinit() override;
    /// Weight, air drag and the speed-proportional drag.
    void ApplyExternalForces() override;
    /// The body's node stays shown at unit scale.
    void ApplyForces(MotionState& state, float dt) override;
    /// Mass, speed cap and rest test of a ragdoll part (the spawn sets the part's own mass).
    virtual void SetDefaults();
};
