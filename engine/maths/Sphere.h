#pragma once

#include "engine/maths/Vec3f.h"

/// Bounding sphere: centre and radius, four f32.
struct Sphere {
    Vec3f centre;
    float radius = 0.0f;
};

static_assert(sizeof(Sphere) == 16);
