#pragma once

#include "engine/collision/RayHit.h"

// The two ways a ray or sweep test ends, shared by every such test.

/// The common ending: a candidate at distance t along a segment of the given length is
/// rejected when it lies farther than the stored contact, before the start or past the end;
/// otherwise it is stored (point w 1) and the answer is true.
inline bool StoreHitAlong(RayHit& hit, float t, float length, const Vec3f& point, const Vec3f& normal)
{
    if (t > hit.distance || t < 0.0f || t > length)
        return false;
    hit.distance = t;
    hit.point = point;
    hit.pointW = 1.0f;
    hit.normal = normal;
    return true;
}

/// A sweep that already touches its primitive where it starts: distance 0 at the start, stored
/// without looking at the stored distance (nothing can be nearer).
inline bool StoreHitAtStart(RayHit& hit, const Vec3f& start, const Vec3f& normal)
{
    hit.distance = 0.0f;
    hit.point = start;
    hit.pointW = 1.0f;
    hit.normal = normal;
    return true;
}

/// v / |v|, or fallback when v has no length.
inline Vec3f UnitOr(const Vec3f& v, const Vec3f& fallback)
{
    const float length = v.Length();
    return length > 0.0f ? v / length : fallback;
}
