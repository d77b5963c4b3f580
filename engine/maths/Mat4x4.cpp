/*
 * Inverts affine matrices, composes them from rotation, scale and translation, and hashes their
 * contents.
 */
#include "engine/maths/Mat4x4.h"

#include <cstring>

Mat4x4 Mat4x4::Invert(const Mat4x4& M)
{
    const float (*a)[4] = M.m;
    // These three cofactors of row 0 give the determinant and become column 0 of the inverse.
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float inverseDeterminant = 1.0f / (a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02);

    Mat4x4 result;
    result.m[0][0] = c00 * inverseDeterminant;
    result.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inverseDeterminant;
    result.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inverseDeterminant;
    result.m[1][0] = c01 * inverseDeterminant;
    result.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inverseDeterminant;
    result.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inverseDeterminant;
    result.m[2][0] = c02 * inverseDeterminant;
    result.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inverseDeterminant;
    result.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inverseDeterminant;
    // p' = p · R + T solves to p = p' · R⁻¹ - T · R⁻¹, so the inverted 3×3 part must be complete
    // first. Scale 2 with T = (4, 0, 0) gives 0.5 and (-2, 0, 0).
    result.SetTranslation(-RotateVector(M.Translation(), result));
    result.m[3][3] = 1.0f;
    return result;
}

Mat4x4 BuildMat4x4FromQuatScaleTrans(const Quat& q, const Vec3f& scale, const Vec3f& t)
{
    Mat4x4 result;
    result.FromQuat(q);
    // Scaling rows scales a point along its own axes before the rotation. FromQuat has to run
    // first because it overwrites these rows.
    result.SetRow(0, result.Row(0) * scale.x);
    result.SetRow(1, result.Row(1) * scale.y);
    result.SetRow(2, result.Row(2) * scale.z);
    result.SetTranslation(t);
    result.m[3][3] = 1.0f;
    return result;
}

uint32_t Mat4x4::Hash(const Mat4x4& M)
{
    uint32_t hash = 2166136261u;
    for (const auto& row : M.m)
        for (const float value : row) {
            uint32_t bits;
            // Bits are hashed, not values: 0 and -0 compare equal but hash differently.
            std::memcpy(&bits, &value, sizeof(bits));
            for (int byte = 0; byte < 4; ++byte) {
                hash ^= (bits >> (8 * byte)) & 0xFFu;
                hash *= 16777619u;
            }
        }
    return hash;
}
