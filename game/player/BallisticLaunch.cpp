#include "game/player/BallisticLaunch.h"

#include <cmath>

namespace {

constexpr float kDrag = 0.2f;
/// Gravity over drag: the fall speed that the drag settles to.
constexpr float kSettledFall = 49.05f;

} // namespace

bool ComputeBallisticLaunchVelocity(const Vec3f& target, const Vec3f& origin, float u, Vec3f& velocity)
{
    const float dx = target.x - origin.x;
    const float dz = target.z - origin.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // The drag stops the object u / 0.2 away: a target at or past that is never reached.
    if (d < 1e-6f || !(d < u / kDrag))
        return false;
    const float t = -5.0f * std::log(1.0f - kDrag * d / u);
    velocity.x = u * dx / d;
    velocity.z = u * dz / d;
    velocity.y = u * ((target.y - origin.y) + kSettledFall * t) / d - kSettledFall;
    return true;
}
