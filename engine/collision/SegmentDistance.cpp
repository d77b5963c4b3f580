#include "engine/collision/SegmentDistance.h"

namespace {

// Below this a determinant counts as parallel and a denominator as zero: the distance's
// bound, and the tighter one of the closest-points routine.
constexpr float kSmall = 0.0001f;
constexpr float kSmallForPoints = 1e-6f;

float Ratio(float numerator, float denominator, float small)
{
    return AbsF(denominator) < small ? 0.0f : numerator / denominator;
}

// The closest points of the two segments, with small as the parallel and zero bound.
void ClosestSegmentPoints(const Segment& s, const Segment& t, float small, Vec3f& onS, Vec3f& onT);

} // namespace

float DistancePointSegment(const Segment& segment, const Vec3f& point, Vec3f* closest)
{
    const Vec3f span = segment.direction * segment.length;
    const float spanSq = span.LengthSq();
    float t = 0.0f;
    if (spanSq > 0.0f)
        t = ClampF(Vec3f::Dot(point - segment.origin, span) / spanSq, 0.0f, 1.0f);
    const Vec3f nearest = segment.origin + span * t;
    if (closest)
        *closest = nearest;
    return (point - nearest).Length();
}

namespace {

void ClosestSegmentPoints(const Segment& s, const Segment& t, float small, Vec3f& onS, Vec3f& onT)
{
    // Closest parameters of the two lines, each clamped to its segment and the other one
    // re-solved against the clamp.
    const Vec3f u = s.direction * s.length;
    const Vec3f v = t.direction * t.length;
    const Vec3f w = s.origin - t.origin;
    const float a = Vec3f::Dot(u, u);
    const float b = Vec3f::Dot(u, v);
    const float c = Vec3f::Dot(v, v);
    const float d = Vec3f::Dot(u, w);
    const float e = Vec3f::Dot(v, w);
    // A point for t would leave s's parameter at 0 on the parallel path below, measuring
    // from s's origin instead of its nearest point.
    if (c < small) {
        onT = t.origin;
        DistancePointSegment(s, t.origin, &onS);
        return;
    }
    const float det = a * c - b * b;
    float sN = 0.0f;
    float sD = det;
    float tN = 0.0f;
    float tD = det;
    if (det < small) {
        sN = 0.0f;
        sD = 1.0f;
        tN = e;
        tD = c;
    } else {
        sN = b * e - c * d;
        tN = a * e - b * d;
        if (sN < 0.0f) {
            sN = 0.0f;
            tN = e;
            tD = c;
        } else if (sN > sD) {
            sN = sD;
            tN = e + b;
            tD = c;
        }
    }
    if (tN < 0.0f) {
        tN = 0.0f;
        if (-d < 0.0f) {
            sN = 0.0f;
        } else if (-d > a) {
            sN = sD;
        } else {
            sN = -d;
            sD = a;
        }
    } else if (tN > tD) {
        tN = tD;
        if (-d + b < 0.0f) {
            sN = 0.0f;
        } else if (-d + b > a) {
            sN = sD;
        } else {
            sN = -d + b;
            sD = a;
        }
    }
    onS = s.origin + u * Ratio(sN, sD, small);
    onT = t.origin + v * Ratio(tN, tD, small);
}

} // namespace

float DistanceSegmentSegment(const Segment& s, const Segment& t)
{
    Vec3f onS, onT;
    ClosestSegmentPoints(s, t, kSmall, onS, onT);
    return (onS - onT).Length();
}

void ClosestPointsSegmentSegment(const Segment& s, const Segment& t, Vec3f& onS, Vec3f& onT)
{
    ClosestSegmentPoints(s, t, kSmallForPoints, onS, onT);
}
