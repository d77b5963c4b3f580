#pragma once

#include "engine/maths/Sphere.h"

/// A spot light's cone as the light code builds it for light gathering (fourteen f32). The
/// axis points from the opening towards the apex, so the cone opens along -axis.
struct SpotCone {
    Vec3f apex;
    float range = 0.0f;
    float unused[4] = {};       ///< filled by the light code, not read by the cone test
    Vec3f axis;
    float inverseSine = 0.0f;   ///< 1 / sin(half angle); 0 for a light without a cone
    float sineSq = 0.0f;        ///< sin²(half angle)
    float cosineSq = 0.0f;      ///< cos²(half angle)
};

static_assert(sizeof(SpotCone) == 14 * sizeof(float));

/// Whether the sphere may receive the light: within range + r of the apex, and (for a light
/// with a cone) touching the cone widened by r. A centre behind the apex needs the apex
/// inside the sphere.
bool SphereInSpotCone(const Sphere& sphere, const SpotCone& cone);
