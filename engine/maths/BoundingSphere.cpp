/*
 * Builds a sphere from points and merges two spheres into one, writing results through the output
 * reference.
 */
#include "engine/maths/BoundingSphere.h"

void SphereOfPoints(const Vec3f* points, int count, Sphere& out)
{
    if (count <= 0) {
        out = Sphere();
        return;
    }
    Vec3f low = points[0];
    Vec3f high = points[0];
    for (int i = 1; i < count; ++i) {
        low = {MinF(low.x, points[i].x), MinF(low.y, points[i].y), MinF(low.z, points[i].z)};
        high = {MaxF(high.x, points[i].x), MaxF(high.y, points[i].y), MaxF(high.z, points[i].z)};
    }
    const Vec3f centre = (low + high) * 0.5f;
    // The radius needs the final centre, hence a second pass over the points.
    float largestSq = 0.0f;
    for (int i = 0; i < count; ++i)
        largestSq = MaxF(largestSq, (points[i] - centre).LengthSq());
    out.centre = centre;
    out.radius = SqrtF(largestSq);
}

void MergeBoundingSphere(const Sphere& other, Sphere& into)
{
    const Vec3f offset = other.centre - into.centre;
    const float distanceSq = offset.LengthSq();
    // The square of kNearZero: closer centres count as the same point.
    if (distanceSq <= 1e-12f) {
        into.radius = MaxF(into.radius, other.radius);
        return;
    }
    const float distance = SqrtF(distanceSq);
    if (into.radius > other.radius + distance)
        return;
    if (other.radius > into.radius + distance) {
        into = other;
        return;
    }
    // The new sphere spans both far ends. Radii 1 and 1 with centres 4 apart give (4 + 1 + 1) / 2
    // = 3, and the centre moves (3 - 1) / 4, half the way to other.
    const float radius = (distance + into.radius + other.radius) * 0.5f;
    into.centre += offset * ((radius - into.radius) / distance);
    into.radius = radius;
}
