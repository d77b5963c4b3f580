#pragma once

#include "engine/physics/PhysicObj_Z.h"

#include <cstdint>

class GenWorldTerrain_Z;

/// The rigid body of the game: the engine's body under its own class, with the field forces, the
/// drags and the out-of-play states its movers use, and the reset and restart hooks of the physics
/// items. Created by the class manager; main thread; world units, kilograms, seconds.
class PhysicObj_G : public PhysicObj_Z {
public:
    static constexpr float kGravity = 9.81f;

    /// The field force of the fields collected for the body, at most maximum long, applied at
    /// the body; answers its magnitude before the cap (0 when no field acts).
    float ApplyFieldClamped(uint32_t& flags, float maximum);
    /// The same, a force longer than 1 made a unit vector first, then multiplied by scale.
    float ApplyFieldScaled(uint32_t& flags, float scale);

    /// The hooks of the item's ResetMover (take the item out of play) and Restart (after the
    /// body's Reinit); nothing here.
    virtual void ResetHook() {}
    virtual void RestartHook() {}

    /// The weight for g along the body's gravity (straight down before its set-up wrote one).
    void AddWeight(float g);
    /// −a k min(|v|, 10) v/|v| on the force and s I (−b k min(|ω|, 10) ω/|ω|) on the torque.
    void ApplyLinearAngularDamping(float a, float b);
    /// Air drag −c k r min(|v|, cap)² v/|v| (nothing below a speed of 0.0001).
    void AddAirDrag(float c, float cap);
    /// Out of play: node hidden and out of the grids, velocities cleared, the body deactivated;
    /// suspended, its world updates stop as well.
    void Park();
    void ParkSuspended();
    /// Orientation and centre from the node's world matrix.
    void TakeNodePlacement() { SyncStateFromNode(); }
    /// The generated world of the body's physics world, or none.
    GenWorldTerrain_Z* GeneratedTerrain() const;
    /// The terrain's coarse height under (x, z); false without a generated world.
    bool TerrainBaseHeight(const Vec3f& point, float& height) const;

    /// The drag constant k of the drag laws.
    float dragConstant = 1.0f;
    /// The scale s of the angular damping.
    float angularDampingScale = 1.0f;
    uint8_t updatesSuspended = 0;

private:
    bool EvaluateBodyField(Vec3f& force, uint32_t& flags) const;
    void ApplyFieldForceAt(const Vec3f& force, const Vec3f& point);
};
