#include "engine/collision/SpotCone.h"

bool SphereInSpotCone(const Sphere& sphere, const SpotCone& cone)
{
    const float r = sphere.radius;
    const Vec3f d = sphere.centre - cone.apex;
    const float distanceSq = d.LengthSq();
    const float reach = cone.range + r;
    if (reach * reach < distanceSq)
        return false;
    if (cone.inverseSine == 0.0f)
        return true;
    // The apex moved back along the axis by r / sin: the cone widened by the sphere's radius.
    const Vec3f e = d - cone.axis * (r * cone.inverseSine);
    const float t = -Vec3f::Dot(cone.axis, e);
    if (!(t > 0.0f && e.LengthSq() * cone.cosineSq <= t * t))
        return false;
    const float s = Vec3f::Dot(cone.axis, d);
    if (s > 0.0f && s * s >= cone.sineSq * distanceSq)
        return distanceSq <= r * r;
    return true;
}
