#pragma once

#include "engine/maths/Vec2f.h"

/// The tolerance of IntersectSegments2D, applied to the raw cross products, not normalised by the
/// segment lengths, so that every caller gets the same answer for the same coordinates.
inline constexpr float kSegmentParallelTolerance2D = 1e-6f;

/// IntersectSegments2D of segments whose q0 lies on P's line (within the tolerance); uu is P's
/// squared length.
bool IntersectSegments2DFromLine(Vec2f& out, const Vec2f& p0, const Vec2f& p1, const Vec2f& q0, const Vec2f& q1, float uu);

/// Crossing of the 2D segments p0→p1 and q0→q1 (ground-plane callers pass x and z). True
/// with the point written to out when they meet, end points included. Parallel segments
/// (within 1e-6) do not meet unless they are collinear; a collinear overlap answers p0 or p1
/// when Q reaches past that end, else q1. out is left as it was when false.
/// Inline: the road shaping's crossing searches test many segment pairs, most of which do not meet.
inline bool IntersectSegments2D(Vec2f& out, const Vec2f& p0, const Vec2f& p1, const Vec2f& q0, const Vec2f& q1)
{
    const Vec2f u = p1 - p0;
    const Vec2f v = q1 - q0;
    const float uu = Vec2f::Dot(u, u);
    float h = Vec2f::Cross(u, p0 - q0);
    float o = Vec2f::Cross(u, v);
    if (h < 0.0f) {
        h = -h;
        o = -o;
    }
    if (h <= kSegmentParallelTolerance2D)
        return IntersectSegments2DFromLine(out, p0, p1, q0, q1, uu);
    // h > o also covers parallel segments (o near 0).
    if (h > o || o < 0.0f)
        return false;
    const Vec2f crossing = q0 + v * (h / o);
    const float along = Vec2f::Dot(u, crossing - p0);
    if (along < 0.0f || along > uu)
        return false;
    out = crossing;
    return true;
}

/// Point of the segment a→b nearest to p (clamped to the ends) written to out; returns the
/// squared distance from p to it. A zero-length segment answers a.
float ClosestPointOnSegment2D(const Vec2f& a, const Vec2f& b, const Vec2f& p, Vec2f& out);
