/*
 * Tests whether a field touches a sphere and works out the vortex force; both compare squared
 * lengths against the sum of the radii, so a body exactly at the reach is outside.
 */
#include "engine/collision/ForceField.h"

#include <algorithm>
#include <cmath>

bool FieldReaches(const ForceField& field, const Vec3f& point, float radius)
{
    Vec3f d = point - field.centre.Xyz();
    if ((field.flags & ForceField::kVortex) != 0)
        d.y = 0.0f;
    const float reach = field.radius + radius;
    return d.LengthSq() < reach * reach;
}

bool VortexForce(const ForceField& field, const Vec3f& p, float bodyRadius, Vec3f& force)
{
    const Vec3f c = field.centre.Xyz();
    const float dx = p.x - c.x;
    const float dz = p.z - c.z;
    const float reach = field.radius + bodyRadius;
    if (dx * dx + dz * dz >= reach * reach)
        return false;
    // With radius 10 and a height difference of 20, t = 0.5 and pushOrPull = 0.4; at the field's
    // own height t = 1 and pushOrPull = -0.2, a pull.
    const float t = std::clamp(1.0f - std::fabs(p.y - c.y) * 0.25f / field.radius, 0.0f, 1.0f);
    Vec3f d = p - c;
    const float length = d.Length();
    if (length > 0.0f)
        d = d * (1.0f / length);
    const float pushOrPull = 1.0f - 1.2f * t;
    const Vec3f up(0.0f, 1.0f, 0.0f);
    force = (d * pushOrPull + Vec3f::Cross(d, up) * 0.25f + up * 0.15f) * field.strength;
    return true;
}
