#pragma once

#include "engine/maths/Vec3f.h"

/// The launch velocity that carries a thrown object from origin to target at the horizontal
/// speed u, under gravity 9.81 with a linear drag of 0.2 per second. False (velocity untouched)
/// when the target is straight above or below the origin or out of reach (5u or farther).
bool ComputeBallisticLaunchVelocity(const Vec3f& target, const Vec3f& origin, float u, Vec3f& velocity);
