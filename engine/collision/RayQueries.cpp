/*
 * Finds where a ray first meets a sphere, triangle, wall or oriented box, and keeps the contact in
 * a hit record shared by successive calls. Each test solves for the distance t along the ray,
 * checks that the point lies on the primitive and then stores it, so one record passed over many
 * primitives ends with the nearest. Ray directions are expected to be unit vectors, which makes t
 * comparable with the ray's length and the stored distance. The box test writes the record itself;
 * the others go through StoreHitAlong.
 */
#include "engine/collision/RayQueries.h"

#include "engine/collision/HitStore.h"
#include "engine/collision/PolygonEdges.h"

namespace {

// Slab bounds beyond any world coordinate.
constexpr float kRaySlabFar = 1e10f;
// A flipped direction component at most this small never brings the ray to the near slab.
constexpr float kRaySlabParallel = 0.000001f;
// The wall's ends and base are widened by this much so that hits on a seam are not lost.
constexpr float kRayWallTolerance = 0.0001f;

} // namespace

// Takes the ray's closest approach to the centre and steps back half the chord. With the centre 5
// ahead, radius 2 and a miss distance of 1.2, the half chord is 1.6 and t is 3.4.
bool IntersectRaySphere(const Segment& ray, const Sphere& sphere, RayHit& hit)
{
    const Vec3f& o = ray.origin;
    const Vec3f& d = ray.direction;
    const float along = Vec3f::Dot(d, sphere.centre - o);
    const float missSq = (o + d * along - sphere.centre).LengthSq();
    const float radiusSq = sphere.radius * sphere.radius;
    if (missSq > radiusSq)
        return false;
    const float t = along - SqrtF(radiusSq - missSq);
    const Vec3f point = o + d * t;
    return StoreHitAlong(hit, t, ray.length, point, UnitOr(point - sphere.centre, -d));
}

bool IntersectRayTriangle(const Segment& ray, const Vec3f& v0, const Vec3f& v1, const Vec3f& v2, RayHit& hit)
{
    Vec3f n = Vec3f::Cross(v1 - v0, v2 - v0);
    const float length = n.Length();
    if (length <= kNearZero)
        return false;
    n /= length;
    const float height = Vec3f::Dot(n, ray.origin - v0);
    // A start on or behind the plane finds nothing, so triangles are one-sided.
    if (height <= 0.0f)
        return false;
    const float approach = Vec3f::Dot(n, ray.direction);
    if (AbsF(approach) < kNearZero)
        return false;
    const float t = -height / approach;
    // Rejects on distance before the costlier edge test. A ray heading away from the plane has a
    // positive approach, hence a negative t, and ends here.
    if (t > hit.distance || t < 0.0f || t > ray.length)
        return false;
    const Vec3f point = ray.origin + ray.direction * t;
    const Vec3f corners[3] = {v0, v1, v2};
    if (!PointInsidePolygonEdges(corners, 3, n, point))
        return false;
    return StoreHitAlong(hit, t, ray.length, point, n);
}

bool IntersectRayShortTriangle(const Segment& ray, const ShortTriangle& triangle, RayHit& hit)
{
    Vec4f v[3];
    UnpackShortTriangle(triangle, v);
    return IntersectRayTriangle(ray, v[0].Xyz(), v[1].Xyz(), v[2].Xyz(), hit);
}

bool IntersectRayWall(const Segment& ray, const Vec3f& a, const Vec3f& b, RayHit& hit)
{
    const Vec3f base = b - a;
    // Horizontal and perpendicular to the base; its length cancels out in t, so it is normalised
    // only when a hit is stored.
    Vec3f n(-base.z, 0.0f, base.x);
    const float t = -Vec3f::Dot(n, ray.origin - a) / Vec3f::Dot(n, ray.direction);
    // Written so that a ray along the wall (0 / 0) fails every comparison.
    if (!(t >= 0.0f && t <= hit.distance && t <= ray.length))
        return false;
    const Vec3f point = ray.origin + ray.direction * t;
    // Fraction of the way from a to b measured in XZ, also used to interpolate the base height:
    // ends at y 1 and 3 with along 0.5 put the base at 2.
    const float along = ((point.x - a.x) * base.x + (point.z - a.z) * base.z) / base.LengthSqXZ();
    if (!(along >= -kRayWallTolerance && along <= 1.0f + kRayWallTolerance))
        return false;
    if (point.y < a.y + base.y * along - kRayWallTolerance)
        return false;
    if (Vec3f::Dot(n, ray.origin - a) < 0.0f)
        n = -n;
    return StoreHitAlong(hit, t, ray.length, point, n / n.Length());
}

bool IntersectRayOrientedBox(const OrientedBox& box, const Segment& ray, RayHit& hit)
{
    const Vec3f fromCentre = ray.origin - box.Centre();
    float origin[3];
    float direction[3];
    float sign[3];
    for (int i = 0; i < 3; ++i) {
        origin[i] = Vec3f::Dot(box.Axis(i), fromCentre);
        direction[i] = Vec3f::Dot(box.Axis(i), ray.direction);
        // Flipped so that the ray runs towards +extent on every axis; the entry face's
        // outward normal is then sign × axis.
        sign[i] = -1.0f;
        if (direction[i] < 0.0f) {
            origin[i] = -origin[i];
            direction[i] = -direction[i];
            sign[i] = 1.0f;
        }
        const float h = box.Extent(i);
        // After the flip, a start beyond +h is moving away or standing still on this axis, so it
        // can never enter.
        if (origin[i] > h || (origin[i] < -h && direction[i] <= kRaySlabParallel))
            return false;
    }
    float tMin = -kRaySlabFar;
    float tMax = kRaySlabFar;
    int entryAxis = 0;
    int exitAxis = 0;
    for (int i = 0; i < 3; ++i) {
        // The loop above has already rejected starts outside this slab, so an axis without
        // movement sets no bound and is skipped to avoid dividing by zero.
        if (direction[i] == 0.0f)
            continue;
        const float h = box.Extent(i);
        const float t1 = (-h - origin[i]) / direction[i];
        const float t2 = (h - origin[i]) / direction[i];
        // The ray is inside once it has passed the last entry plane and until it passes the first
        // exit plane. With h = 1, origin -3 and direction 1, this axis gives 2 and 4.
        if (t1 > tMin) {
            tMin = t1;
            entryAxis = i;
        }
        if (t2 < tMax) {
            tMax = t2;
            exitAxis = i;
        }
    }
    if (tMin > tMax)
        return false;
    // A negative entry distance means every entry plane lies behind the origin, so the exit face
    // is reported instead.
    const bool inside = tMin < 0.0f;
    const float t = inside ? tMax : tMin;
    const int axis = inside ? exitAxis : entryAxis;
    if (t < 0.0f || t > ray.length || t >= hit.distance)
        return false;
    hit.distance = t;
    hit.point = ray.origin + ray.direction * t;
    hit.pointW = 1.0f;
    hit.normal = box.Axis(axis) * sign[axis];
    return true;
}
