/*
 * Compares the elevations of two vectors and returns the difference as a rotation about X or Z,
 * without keeping any state.
 */
#include "engine/anim/RigLookAt.h"

#include <algorithm>

#include <cmath>

namespace {

float SignOfRigComponent(float v)
{
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

} // namespace

std::optional<Quat> RigLookAtHinge(const Vec3f& axis, const Vec3f& direction, const Vec3f& lookAt)
{
    const float directionLength = direction.Length();
    const float lookAtLength = lookAt.Length();
    // Written as negated comparisons so that a NaN length is turned away too.
    if (!(directionLength > 0.0f) || !(lookAtLength > 0.0f))
        return std::nullopt;
    // Rounding can leave a unit component just past 1, where asin has no value.
    const float dy = std::clamp(direction.y / directionLength, -1.0f, 1.0f);
    const float ly = std::clamp(lookAt.y / lookAtLength, -1.0f, 1.0f);
    const bool aboutZ = axis.z != 0.0f;
    const float side = SignOfRigComponent(aboutZ ? direction.x : direction.z);
    if (side == 0.0f)
        return Quat();
    // About X, direction (0, 1, 1) and look-at (0, 0, 1) give side 1 and an angle of 0 - 45 = -45
    // degrees, held in radians.
    const float angle = aboutZ ? side * (std::asin(dy) - std::asin(ly)) : side * (std::asin(ly) - std::asin(dy));
    return Quat::FromAxisAngle(aboutZ ? Vec3f(0.0f, 0.0f, 1.0f) : Vec3f(1.0f, 0.0f, 0.0f), angle);
}
