/*
 * Tests spheres against points, capsules, segments and rays by shrinking the sphere to its centre
 * and adding its radius to the other shape's. The capsule and segment tests share TouchesCapsule
 * and the ray tests share TouchesRay; both start from the centre's offset to the infinite line.
 * The XZ forms set y to 0 and then run the same code.
 */
#include "engine/collision/CapsuleTests.h"

namespace {

// What every test needs of the centre against the line: the parameter along the direction,
// the squared distance to the line and the squared distance to the origin.
struct LineOffset {
    // Negative behind the origin; a distance only when the direction has unit length.
    float along = 0.0f;
    float lineDistanceSq = 0.0f;
    float originDistanceSq = 0.0f;
};

LineOffset OffsetFromLine(const Vec3f& centre, const Vec3f& origin, const Vec3f& direction)
{
    const Vec3f w = centre - origin;
    LineOffset offset;
    offset.along = Vec3f::Dot(w, direction);
    // Removes the part of w along the line, which leaves the perpendicular part only if the
    // direction is a unit vector.
    offset.lineDistanceSq = (w - direction * offset.along).LengthSq();
    offset.originDistanceSq = w.LengthSq();
    return offset;
}

Vec3f Flat(const Vec3f& v)
{
    return {v.x, 0.0f, v.z};
}

bool TouchesCapsule(const Vec3f& centre, float reach, const Vec3f& origin, const Vec3f& direction, float length)
{
    const LineOffset offset = OffsetFromLine(centre, origin, direction);
    const float reachSq = reach * reach;
    if (offset.lineDistanceSq > reachSq)
        return false;
    if (offset.along >= 0.0f && offset.along <= length)
        return true;
    // Past either end only the end point counts. With reach 2 and length 10, a centre at 11 along
    // and 1 aside is at squared distance 2 from the end, below 4, so it touches.
    const Vec3f end = offset.along < 0.0f ? origin : origin + direction * length;
    return (centre - end).LengthSq() < reachSq;
}

bool TouchesRay(const Vec3f& centre, float radius, const Vec3f& origin, const Vec3f& direction)
{
    const LineOffset offset = OffsetFromLine(centre, origin, direction);
    const float radiusSq = radius * radius;
    if (offset.lineDistanceSq > radiusSq)
        return false;
    // Beside or ahead of the origin the line distance already decides.
    return offset.along >= 0.0f || offset.originDistanceSq < radiusSq;
}

} // namespace

bool PointInSphere(const Sphere& sphere, const Vec3f& point)
{
    return (point - sphere.centre).LengthSq() <= sphere.radius * sphere.radius;
}

bool SphereTouchesCapsule(const Sphere& sphere, const Segment& capsule)
{
    return TouchesCapsule(sphere.centre, sphere.radius + capsule.radius, capsule.origin, capsule.direction,
                          capsule.length);
}

bool SphereTouchesCapsuleXZ(const Sphere& sphere, const Segment& capsule)
{
    return TouchesCapsule(Flat(sphere.centre), sphere.radius + capsule.radius, Flat(capsule.origin),
                          Flat(capsule.direction), capsule.length);
}

bool SphereTouchesSegmentXZ(const Sphere& sphere, const Segment& segment)
{
    // The segment's own radius is not read, unlike in the capsule form.
    return TouchesCapsule(Flat(sphere.centre), sphere.radius, Flat(segment.origin), Flat(segment.direction),
                          segment.length);
}

bool SphereTouchesRay(const Sphere& sphere, const Segment& ray)
{
    return TouchesRay(sphere.centre, sphere.radius, ray.origin, ray.direction);
}

bool SphereTouchesRayXZ(const Sphere& sphere, const Segment& ray)
{
    return TouchesRay(Flat(sphere.centre), sphere.radius, Flat(ray.origin), Flat(ray.direction));
}
