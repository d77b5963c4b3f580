#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/scene/Manipulator_Z.h"

/// Turns the objects of a 3D preview (InGameObjects_Z) about the vertical axis at 60 degrees a
/// second. Every such manipulator shows the one shared angle, so that all previews turn
/// together. Created through the class manager; main thread; dt in seconds, angles in radians.
class InGameObjectsManipulator_Z : public Manipulator_Z {
public:
    static constexpr float kTurnRate = 1.0471976f;
    static constexpr float kFullTurn = 6.2831855f;

    void SetTarget(Handle_Z preview) { target = preview; }
    Handle_Z GetTarget() const { return target; }
    /// While the target and its root resolve: the root takes the shared angle about (0, 1, 0) as
    /// its local rotation, then the angle moves on by dt times the rate, less a full turn once it
    /// reaches one.
    void Update(float dt) override;

    static float GetSharedAngle();
    static void SetSharedAngle(float angle);

private:
    Handle_Z target;
};
