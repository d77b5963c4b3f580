/*
 * Measures how a resting sphere lies against another sphere, a wall or an oriented box, and writes
 * distance, point and normal to a RayHit. In the sphere and box tests hit.distance is also an
 * input, the limit a new contact must not exceed, so the caller has to set it first. The wall test
 * overwrites it without looking. A test that answers false leaves the hit as it was.
 */
#include "engine/collision/SphereContacts.h"

#include "engine/collision/HitStore.h"

namespace {
// Below this squared excess the centre counts as inside the box.
constexpr float kSphereBoxInsideSq = 0.00001f;
} // namespace

bool SphereSphereContact(const Sphere& sphere, const Sphere& other, RayHit& hit)
{
    const Vec3f apart = sphere.centre - other.centre;
    const float apartSq = apart.LengthSq();
    const float reach = sphere.radius + other.radius;
    // Spheres that merely touch are refused, and the zero test guards the division by length
    // below.
    if (!(reach * reach > apartSq) || apartSq == 0.0f)
        return false;
    const float length = SqrtF(apartSq);
    // Negative when the centre lies inside other: centres 2 apart and other's radius 3 give -1.
    const float distance = length - other.radius;
    if (distance > hit.distance)
        return false;
    hit.distance = distance;
    hit.normal = apart / length;
    hit.point = other.centre + hit.normal * other.radius;
    hit.pointW = 1.0f;
    return true;
}

bool SphereWallContact(const Sphere& sphere, const Vec3f& bottom, const Vec3f& top, RayHit& hit)
{
    const Vec3f rise = top - bottom;
    const float spanSq = rise.LengthSqXZ();
    if (spanSq == 0.0f)
        return false;
    const Vec3f& c = sphere.centre;
    // Position along the base as seen from above, 0 at bottom and 1 at top; it is unclamped
    // because the plane's normal needs it so.
    const float t = ((c.x - bottom.x) * rise.x + (c.z - bottom.z) * rise.z) / spanSq;
    const float height = c.y - bottom.y - rise.y * t;
    // Beside the base, a centre above it is matched at its own height. With bottom (0, 0, 0), top
    // (4, 2, 0) and centre (2, 3, 1), t is 0.5, height is 2 and the closest point is (2, 3, 0).
    const Vec3f closest = bottom + rise * ClampF(t, 0.0f, 1.0f) + Vec3f(0.0f, MaxF(height, 0.0f), 0.0f);
    const float distanceSq = (c - closest).LengthSq();
    if (distanceSq > sphere.radius * sphere.radius)
        return false;
    // The normal comes from the wall's unbounded plane, so that it stays horizontal past the
    // wall's ends.
    Vec3f away = c - (bottom + rise * t);
    away.y = 0.0f;
    // Horizontal and perpendicular to the wall, for a centre on the wall's plane, where away has
    // no direction.
    const Vec3f side = UnitOr(Vec3f(-rise.z, 0.0f, rise.x), {1.0f, 0.0f, 0.0f});
    hit.distance = SqrtF(distanceSq);
    hit.point = closest;
    hit.pointW = 1.0f;
    hit.normal = UnitOr(away, side);
    return true;
}

bool SphereBoxContact(const Sphere& sphere, const OrientedBox& box, RayHit& hit)
{
    const Vec3f fromCentre = sphere.centre - box.Centre();
    const float r = sphere.radius;
    float local[3];
    float excess[3];
    float excessSq = 0.0f;
    for (int i = 0; i < 3; ++i) {
        local[i] = Vec3f::Dot(box.Axis(i), fromCentre);
        const float e = box.Extent(i);
        // The sign is kept because the three values also form the direction from the box to the
        // centre: 5 and -5 against extent 3 give 2 and -2.
        excess[i] = local[i] < -e ? local[i] + e : (local[i] > e ? local[i] - e : 0.0f);
        excessSq += excess[i] * excess[i];
        // The sum can only grow, so the remaining axes cannot bring the sphere back into reach.
        if (excessSq > r * r)
            return false;
    }
    if (excessSq > kSphereBoxInsideSq) {
        const float outside = SqrtF(excessSq);
        if (outside > hit.distance)
            return false;
        const Vec3f normal = (box.Axis(0) * excess[0] + box.Axis(1) * excess[1] + box.Axis(2) * excess[2]) / outside;
        hit.distance = outside;
        hit.normal = normal;
        hit.point = sphere.centre - normal * outside;
        hit.pointW = 1.0f;
        return true;
    }
    int nearest = 0;
    float faceDistance = box.Extent(0) - AbsF(local[0]);
    for (int i = 1; i < 3; ++i) {
        const float d = box.Extent(i) - AbsF(local[i]);
        if (d < faceDistance) {
            faceDistance = d;
            nearest = i;
        }
    }
    // The way to the face plus the radius: 0.5 and 1 give 1.5.
    const float depth = faceDistance + r;
    if (depth > hit.distance)
        return false;
    // On the middle plane the face is either side; the + side gives a usable normal.
    const Vec3f normal = box.Axis(nearest) * (local[nearest] < 0.0f ? -1.0f : 1.0f);
    hit.distance = depth;
    hit.normal = normal;
    hit.point = sphere.centre - normal * ((depth + r) * 0.5f);
    hit.pointW = 1.0f;
    return true;
}
