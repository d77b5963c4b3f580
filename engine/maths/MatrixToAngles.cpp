/*
 * Reads y from one matrix element, then x and z from quotients that need cos y to be away from
 * zero.
 */
#include "engine/maths/MatrixToAngles.h"

#include "engine/maths/ScalarMath.h"

#include <cmath>

namespace {

constexpr float kGimbalCosine = 1e-6f;

} // namespace

void MatrixToAngles(const Mat4x4& matrix, Vec3f& angles)
{
    const auto& m = matrix.m;
    const float s = -m[0][2];
    // Rounding can push s just past ±1, where asin gives NaN.
    if (s >= 1.0f)
        angles.y = kPiF * 0.5f;
    else if (s <= -1.0f)
        angles.y = -kPiF * 0.5f;
    else
        angles.y = std::asin(s);
    const float c = CosF(angles.y);
    if (c > kGimbalCosine) {
        angles.x = ATan2F(m[1][2] / c, m[2][2] / c);
        angles.z = ATan2F(m[0][1] / c, m[0][0] / c);
        return;
    }
    angles.z = 0.0f;
    angles.x = angles.y > 0.0f ? ATan2F(m[1][0], m[1][1]) : ATan2F(-m[1][0], m[1][1]);
}
