/*
 * Intersects a ray with a finite cylinder by testing two cap discs and the curved side separately,
 * and finds the nearest point of the solid. The three ray tests share one hit record, whose stored
 * distance lets the nearest contact win whatever their order. Axis and ray directions must be unit
 * vectors, since dot products with them are used as distances.
 */
#include "engine/collision/RayCylinder.h"

#include "engine/collision/HitStore.h"

namespace {

// A cap disc of the cylinder, entered only from the side its normal faces.
bool IntersectRayCap(const Segment& ray, const Vec3f& centre, const Vec3f& normal, float radius, RayHit& hit)
{
    const float approach = Vec3f::Dot(normal, ray.direction);
    // Rejects rays that leave through the cap or run along its plane, which also keeps the
    // division below away from zero.
    if (approach > -kNearZero)
        return false;
    const float t = Vec3f::Dot(normal, centre - ray.origin) / approach;
    const Vec3f point = ray.origin + ray.direction * t;
    if ((point - centre).LengthSq() > radius * radius)
        return false;
    return StoreHitAlong(hit, t, ray.length, point, normal);
}

} // namespace

// Removes the axis part of the ray, leaving a circle problem qa t² + 2 qb t + qc = 0 whose smaller
// root is the entry. A ray starting 3 from the axis, heading straight at it with radius 1, has qa
// = 1, qb = -3, qc = 8 and enters at t = 2.
bool IntersectRayCylinderSide(const Segment& ray, const Segment& axis, float radius, RayHit& hit)
{
    const Vec3f& a = axis.direction;
    const Vec3f from = ray.origin - axis.origin;
    const Vec3f acrossDirection = ray.direction - a * Vec3f::Dot(ray.direction, a);
    const Vec3f acrossFrom = from - a * Vec3f::Dot(from, a);
    const float qa = acrossDirection.LengthSq();
    // A ray parallel to the axis never crosses the side; the caps handle it.
    if (qa < kNearZero)
        return false;
    const float qb = Vec3f::Dot(acrossFrom, acrossDirection);
    const float qc = acrossFrom.LengthSq() - radius * radius;
    const float discriminant = qb * qb - qa * qc;
    if (discriminant < 0.0f)
        return false;
    const float t = (-qb - SqrtF(discriminant)) / qa;
    const float along = Vec3f::Dot(from + ray.direction * t, a);
    if (along < 0.0f || along > axis.length)
        return false;
    return StoreHitAlong(hit, t, ray.length, ray.origin + ray.direction * t,
                         UnitOr(acrossFrom + acrossDirection * t, -ray.direction));
}

bool IntersectRayCylinder(const Segment& ray, const Segment& axis, float radius, RayHit& hit)
{
    const Vec3f end = axis.origin + axis.direction * axis.length;
    bool stored = IntersectRayCap(ray, axis.origin, -axis.direction, radius, hit);
    // The |= does not short-circuit, so a later, nearer contact can still replace an earlier one.
    stored |= IntersectRayCap(ray, end, axis.direction, radius, hit);
    stored |= IntersectRayCylinderSide(ray, axis, radius, hit);
    return stored;
}

// Clamps the radial and axial parts independently. For an axis from the origin up Y with length 2
// and radius 1, the point (3, 5, 0) gives (1, 2, 0).
Vec3f NearestPointOnCylinder(const Segment& axis, float radius, const Vec3f& point)
{
    const Vec3f from = point - axis.origin;
    const float along = Vec3f::Dot(from, axis.direction);
    Vec3f across = from - axis.direction * along;
    across.ClampLength(radius);
    return axis.origin + axis.direction * ClampF(along, 0.0f, axis.length) + across;
}
