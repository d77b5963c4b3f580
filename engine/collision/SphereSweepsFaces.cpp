#include "engine/collision/HitStore.h"
#include "engine/collision/PolygonEdges.h"
#include "engine/collision/SphereSweeps.h"

#include <utility>

namespace {

// The one-sided sweep against a plane through planePoint with unit normal n, the contact
// accepted by inside(centre): false when moving away from the front or starting behind it;
// distance 0 when the start is already within r of the plane.
template <class Inside>
bool SweepAgainstFront(const Segment& sweep, const Vec3f& n, const Vec3f& planePoint, Inside inside, RayHit& hit)
{
    const float approach = Vec3f::Dot(n, sweep.direction);
    if (approach >= 0.0f)
        return false;
    const float height = Vec3f::Dot(n, sweep.origin - planePoint);
    if (height <= 0.0f)
        return false;
    if (height <= sweep.radius)
        return inside(sweep.origin) && StoreHitAtStart(hit, sweep.origin, n);
    const float t = -(height - sweep.radius) / approach;
    if (t > hit.distance || t < 0.0f || t > sweep.length)
        return false;
    const Vec3f centre = sweep.origin + sweep.direction * t;
    return inside(centre) && StoreHitAlong(hit, t, sweep.length, centre, n);
}

bool SweepAgainstPolygon(const Segment& sweep, const Vec3f* corners, int count, RayHit& hit)
{
    Vec3f n = Vec3f::Cross(corners[1] - corners[0], corners[2] - corners[0]);
    const float length = n.Length();
    if (length <= kNearZero)
        return false;
    n /= length;
    const auto inside = [&](const Vec3f& p) { return PointInsidePolygonEdges(corners, count, n, p); };
    return SweepAgainstFront(sweep, n, corners[0], inside, hit);
}

} // namespace

bool SweepSphereQuad(const Segment& sweep, const Vec3f q[4], RayHit& hit)
{
    return SweepAgainstPolygon(sweep, q, 4, hit);
}

bool SweepSphereTriangle(const Segment& sweep, const Vec3f& v0, const Vec3f& v1, const Vec3f& v2, RayHit& hit)
{
    const Vec3f corners[3] = {v0, v1, v2};
    return SweepAgainstPolygon(sweep, corners, 3, hit);
}

bool SweepSphereShortTriangle(const Segment& sweep, const ShortTriangle& triangle, RayHit& hit)
{
    Vec4f v[3];
    UnpackShortTriangle(triangle, v);
    return SweepSphereTriangle(sweep, v[0].Xyz(), v[1].Xyz(), v[2].Xyz(), hit);
}

bool SweepSphereStrip(const Segment& sweep, Vec3f& a, Vec3f& b, const Vec3f& extrude, RayHit& hit)
{
    Vec3f n = Vec3f::Cross(b - a, extrude);
    const float length = n.Length();
    if (length <= kNearZero)
        return false;
    n /= length;
    if (Vec3f::Dot(n, sweep.origin - a) < 0.0f) {
        // Seen from behind: turning the strip round keeps its inside tests in the same sense.
        n = -n;
        std::swap(a, b);
    }
    const auto inside = [&](const Vec3f& p) {
        return Vec3f::Dot(Vec3f::Cross(b - a, p - a), n) >= 0.0f && Vec3f::Dot(Vec3f::Cross(p - a, extrude), n) >= 0.0f &&
               Vec3f::Dot(Vec3f::Cross(extrude, p - b), n) >= 0.0f;
    };
    return SweepAgainstFront(sweep, n, a, inside, hit);
}
