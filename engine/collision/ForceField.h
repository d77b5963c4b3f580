#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/maths/Vec4f.h"

#include <cstdint>

/// One short-lived force field of the physics world; the only kind placed is the vortex of a
/// tornado, re-placed every frame. Plain value.
struct ForceField {
    static constexpr uint32_t kVortex = 0x200;
    static constexpr uint32_t kDirectional = 0x1;
    static constexpr uint32_t kVortexFlags = 0x208;

    Vec4f centre;
    Vec3f direction{0.0f, 1.0f, 0.0f};
    float strength = 0.0f;
    float radius = 0.0f;
    float inverseRadius = 0.0f;
    float lifetime = 0.0f;
    uint8_t pending = 0;
    const void* owner = nullptr;   ///< a body of the owner object does not feel the field
    uint32_t flags = 0;
};

/// Whether the field reaches a sphere: horizontally for a vortex, by the full distance else.
bool FieldReaches(const ForceField& field, const Vec3f& point, float radius);

/// The vortex force on a body of radius bodyRadius at p: an outward push turning into a pull
/// near the field's height, a swirl about the vertical and a constant lift. False (force
/// untouched) outside the horizontal reach.
bool VortexForce(const ForceField& field, const Vec3f& p, float bodyRadius, Vec3f& force);
