/*
 * Handles the touching and collinear cases of segment intersection, and finds the nearest point on
 * a segment.
 */
#include "engine/maths/Geometry2D.h"

namespace {

// Both segments on one line: which end of P (or q1) stands for the overlap.
bool CollinearOverlap(Vec2f& out, const Vec2f& p0, const Vec2f& p1, const Vec2f& q1, float g, float uu, float c)
{
    // g and c place q0 and q1 along P, scaled so that p0 is 0 and p1 is uu. With P from x = 0 to
    // 4, uu is 16; Q from 6 to 2 gives g = 24, c = 8 and the answer p1.
    if (g < 0.0f) {
        if (c < 0.0f)
            return false;
        out = p0;
        return true;
    }
    if (g > uu) {
        if (c > uu)
            return false;
        out = p1;
        return true;
    }
    out = c < 0.0f ? p0 : (c > uu ? p1 : q1);
    return true;
}

} // namespace

bool IntersectSegments2DFromLine(Vec2f& out, const Vec2f& p0, const Vec2f& p1, const Vec2f& q0, const Vec2f& q1, float uu)
{
    const Vec2f u = p1 - p0;
    const float g = Vec2f::Dot(u, q0 - p0);
    // q0 is on the line already; if q1 is too, the segments are collinear.
    if (AbsF(Vec2f::Cross(u, p0 - q1)) < kSegmentParallelTolerance2D)
        return CollinearOverlap(out, p0, p1, q1, g, uu, Vec2f::Dot(u, q1 - p0));
    if (g < 0.0f || g > uu)
        return false;
    out = q0;
    return true;
}

float ClosestPointOnSegment2D(const Vec2f& a, const Vec2f& b, const Vec2f& p, Vec2f& out)
{
    const Vec2f ab = b - a;
    const float lengthSq = ab.LengthSq();
    float t = 0.0f;
    if (lengthSq > 0.0f)
        t = ClampF(Vec2f::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
    out = a + ab * t;
    return (p - out).LengthSq();
}
