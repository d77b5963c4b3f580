/*
 * Treats the pair as two circles seen from above: heights are never compared, and the depth is the
 * sum of the radii less the horizontal distance.
 */
#include "engine/collision/CylinderBody.h"

#include <cmath>

bool CollideCylinderBody(const Vec4f& cylinder, const BodyShape& body, Vec4f& normal, float& depth)
{
    const Vec3f c = body.Centre();
    const float dx = cylinder.x - c.x;
    const float dz = cylinder.z - c.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    const float overlap = cylinder.w + body.Radius() - d;
    // The negated test also refuses a NaN overlap.
    if (!(overlap > 0.0f))
        return false;
    normal = d > 0.0f ? Vec4f(dx / d, 0.0f, dz / d, 0.0f) : Vec4f(1.0f, 0.0f, 0.0f, 0.0f);
    depth = overlap;
    return true;
}
