#pragma once

#include "engine/maths/Vec3f.h"

/// A segment from origin along a unit direction for length units (end = origin + length ·
/// direction); radius is the size of a sphere swept along it, read only by swept queries.
/// Eight f32.
struct Segment {
    Vec3f origin;
    float length = 0.0f;
    Vec3f direction;
    float radius = 0.0f;
};

/// Segment from a to b. The direction stays b - a (not normalised) when the length is not
/// above kNearZero; the radius is left as it was.
inline void Segment_Init(Segment& segment, const Vec3f& a, const Vec3f& b)
{
    segment.origin = a;
    segment.direction = b - a;
    segment.length = segment.direction.Length();
    if (segment.length > kNearZero)
        segment.direction /= segment.length;
}

static_assert(sizeof(Segment) == 32);
