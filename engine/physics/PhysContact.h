#pragma once

#include "engine/physics/Vec4f.h"

#include <cstdint>

/// One contact of a body, as the contact generators fill it: point and normal in world space
/// (the normal pointing from the other body or the static world towards the body), the touched
/// surface's velocities and the penetration depth, positive when overlapping. The solver's own
/// fields join this record with the contact solver.
struct PhysContact {
    Vec4f point;
    Vec4f normal;
    Vec4f surfaceVelocity;
    Vec4f probeSurfaceVelocity;
    float depth = 0.0f;
    uint32_t surfaceCode = 0;
};
