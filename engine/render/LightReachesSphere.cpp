#include "engine/render/LightReachesSphere.h"

#include <cmath>

namespace {

// Whether a sphere meets an infinite cone: the cone is pushed back along its axis by
// r / sin(angle) so that the sphere's centre lies inside the widened cone exactly when the sphere
// meets the original one, except behind the apex, where only the apex's own ball counts.
bool SphereMeetsCone(const LightRecord& light, const Sphere& sphere)
{
    const Vec3f apex(light.worldPosition.x, light.worldPosition.y, light.worldPosition.z);
    const Vec3f axis(light.worldDirection.x, light.worldDirection.y, light.worldDirection.z);
    const float r = sphere.radius;
    const Vec3f pushed = apex - axis * (r * light.spotInverseSin);
    Vec3f d = sphere.centre - pushed;
    float along = Vec3f::Dot(axis, d);
    if (along <= 0.0f || along * along < d.LengthSq() * light.spotCosSq)
        return false;
    d = sphere.centre - apex;
    along = -Vec3f::Dot(axis, d);
    if (along > 0.0f && along * along >= d.LengthSq() * light.spotSinSq)
        return d.LengthSq() <= r * r;
    return true;
}

} // namespace

bool LightReachesSphere(const LightRecord& light, const Sphere& sphere)
{
    const Vec3f position(light.worldPosition.x, light.worldPosition.y, light.worldPosition.z);
    const float reach = std::sqrt(light.rangeSq) + sphere.radius;
    if ((sphere.centre - position).LengthSq() > reach * reach)
        return false;
    if ((light.source.flags & kLightSpot) == 0 || light.spotInverseSin == 0.0f)
        return true;
    return SphereMeetsCone(light, sphere);
}
