#pragma once

#include "engine/physics/PhysicObj_Z.h"

#include <cstdint>

/// The rigid body of the game: the engine's body under its own class, with the field forces its
/// movers add in their external-force hook. Created by the class manager; main thread.
class PhysicObj_G : public PhysicObj_Z {
public:
    /// The field force of the fields collected for the body, at most maximum long, applied at
    /// the body; answers its magnitude before the cap (0 when no field acts).
    float ApplyFieldClamped(uint32_t& flags, float maximum);
    /// The same, a force longer than 1 made a unit vector first, then multiplied by scale.
    float ApplyFieldScaled(uint32_t& flags, float scale);

private:
    bool EvaluateBodyField(Vec3f& force, uint32_t& flags) const;
    void ApplyFieldForceAt(const Vec3f& force, const Vec3f& point);
};
