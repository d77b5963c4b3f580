/*
 * Converts bounds, segments, normals and hits between an object's space and the world, and offers
 * the cheap sphere tests that come before exact ones. Queries run in object space, and
 * RecordNearestHit turns the winner back into world units before comparing it with the shared
 * record. Lengths are scaled by a single factor throughout, which assumes uniformly scaled
 * matrices.
 */
#include "engine/geometry/ObjectSpaceHits.h"

#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/NodeObject_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kUnitTolerance = 0.0001f;

} // namespace

float ObjectScaleOf(const Mat4x4& world)
{
    return world.Row(0).Length();
}

Sphere ObjectLocalBounds(const Object_Z& object)
{
    return Sphere{Vec3f(object.bounds[0], object.bounds[1], object.bounds[2]), object.bounds[3]};
}

Sphere ObjectWorldBounds(const Object_Z& object, const Mat4x4& world)
{
    const Sphere local = ObjectLocalBounds(object);
    return Sphere{Mat4x4::TransformPoint(local.centre, world), local.radius * ObjectScaleOf(world)};
}

bool SpheresOverlap(const Sphere& a, const Sphere& b)
{
    const float reach = a.radius + b.radius;
    // Strictly less, so spheres that just touch do not overlap: radii 1 and 2 with centres 3 apart
    // compare 9 < 9.
    return (a.centre - b.centre).LengthSq() < reach * reach;
}

bool SegmentReachesSphere(const Segment& s, const Sphere& sphere)
{
    // The direction must be of unit length for the projection to be a distance. The segment's own
    // radius is ignored, so a sweep has to enlarge the sphere beforehand.
    const float t = std::clamp(Vec3f::Dot(sphere.centre - s.origin, s.direction), 0.0f, s.length);
    return (s.origin + s.direction * t - sphere.centre).LengthSq() <= sphere.radius * sphere.radius;
}

Segment SegmentToObjectSpace(const Segment& world, const Mat4x4& inverse)
{
    Segment local;
    local.origin = Mat4x4::TransformPoint(world.origin, inverse);
    const Vec3f direction = Mat4x4::RotateVector(world.direction, inverse);
    const float stretch = direction.Length();
    local.direction = stretch > 0.0f ? direction / stretch : direction;
    // On a node scaled by 2 the inverse stretches by 0.5, so a length of 10 becomes 5. A zero
    // direction stays zero and yields zero length.
    local.length = world.length * stretch;
    local.radius = world.radius * stretch;
    return local;
}

Vec3f NormalToWorld(const Vec3f& normal, const Mat4x4& world)
{
    Vec3f n = Mat4x4::RotateVector(normal, world);
    const float lengthSq = n.LengthSq();
    // Renormalises only when scaling has changed the length noticeably; a zero normal is passed
    // through to avoid dividing by zero.
    if (std::fabs(lengthSq - 1.0f) > kUnitTolerance && lengthSq > 0.0f)
        n /= std::sqrt(lengthSq);
    return n;
}

// Expects args.node and args.report->nearest to be set, as the callers check. A local distance of
// 5 at scale 2 competes as 10.
bool RecordNearestHit(Object_Z& object, const ObjectTestArgs& args, const NearestObjectHit& best, bool withElement)
{
    MoveHit& record = *args.report->nearest;
    const Mat4x4& world = args.node->GetWorldMatrix();
    const float distance = best.ray.distance * ObjectScaleOf(world);
    // On equal distances the earlier record stays.
    if (record.valid != 0 && !(record.ray.distance > distance))
        return false;
    record.ray = best.ray;
    record.ray.point = Mat4x4::TransformPoint(best.ray.point, world);
    record.ray.normal = NormalToWorld(best.ray.normal, world);
    record.ray.distance = distance;
    record.ray.primitiveIndex = withElement ? best.ray.primitiveIndex : -1;
    record.surfaceLow = best.mask;
    record.surfaceHigh = best.kind;
    record.node = args.node;
    record.object = &object;
    record.valid = 1;
    args.report->hit = 1;
    return true;
}
