/*
 * Moves a vector a damped fraction towards a target, landing exactly once close.
 */
#include "engine/kernel/Vec3f.h"

void Vec3f::DampTowards(const Vec3f& target, float k, float dt)
{
    const Vec3f difference = target - *this;
    if (difference.LengthSq() < kNearZero) {
        *this = target;
        return;
    }
    *this += difference * DampFraction(k, dt);
}
