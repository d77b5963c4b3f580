#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"

// The ground-plane helpers of the AI drivers' planning: points (x, z) with y up.

/// The point's ground-plane part (x, z).
inline Vec2f PlanarOf(const Vec3f& v)
{
    return {v.x, v.z};
}

/// The side of b from a: positive when b lies to the right of a, the side of the normal
/// (-a.z, a.x) that the corridors use.
inline float RightCross(const Vec2f& a, const Vec2f& b)
{
    return a.x * b.y - a.y * b.x;
}

/// The unit ground-plane vector of v, or fallback when v has no ground-plane length.
inline Vec3f PlanarUnit(const Vec3f& v, const Vec3f& fallback = Vec3f())
{
    const Vec3f f{v.x, 0.0f, v.z};
    const float length = f.Length();
    return length > 1e-6f ? f / length : fallback;
}

/// Near the player the detailed terrain is asked (within 900 on the ground plane), elsewhere the
/// coarse fractal field.
inline constexpr float kAIDetailReachSq = 810000.0f;
