#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// 4×4 f32 matrix, row-major, for row vectors: a point p transforms as p · M. Rows 0 to 2
/// hold the rotated and scaled axes, row 3 the translation; column 3 is (0, 0, 0, 1) for
/// affine matrices. A · B applied to a point applies A first.
struct Mat4x4 {
    float m[4][4] = {};

    static constexpr Mat4x4 Identity()
    {
        Mat4x4 result;
        result.m[0][0] = result.m[1][1] = result.m[2][2] = result.m[3][3] = 1.0f;
        return result;
    }

    constexpr Vec3f Row(int row) const { return {m[row][0], m[row][1], m[row][2]}; }
    constexpr void SetRow(int row, const Vec3f& v)
    {
        m[row][0] = v.x;
        m[row][1] = v.y;
        m[row][2] = v.z;
    }
    constexpr Vec3f Translation() const { return Row(3); }
    constexpr void SetTranslation(const Vec3f& t) { SetRow(3, t); }

    /// Writes the rotation of a unit quaternion into the 3×3 part only; column 3 and row 3
    /// keep what they held.
    constexpr void FromQuat(const Quat& q)
    {
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
        m[0][0] = 1.0f - 2.0f * (yy + zz);
        m[0][1] = 2.0f * (xy + zw);
        m[0][2] = 2.0f * (xz - yw);
        m[1][0] = 2.0f * (xy - zw);
        m[1][1] = 1.0f - 2.0f * (xx + zz);
        m[1][2] = 2.0f * (yz + xw);
        m[2][0] = 2.0f * (xz + yw);
        m[2][1] = 2.0f * (yz - xw);
        m[2][2] = 1.0f - 2.0f * (xx + yy);
    }

    /// v · (3×3 part of M): a direction, no translation.
    static constexpr Vec3f RotateVector(const Vec3f& v, const Mat4x4& M)
    {
        return {v.x * M.m[0][0] + v.y * M.m[1][0] + v.z * M.m[2][0],
                v.x * M.m[0][1] + v.y * M.m[1][1] + v.z * M.m[2][1],
                v.x * M.m[0][2] + v.y * M.m[1][2] + v.z * M.m[2][2]};
    }

    /// p · M with w = 1 (affine: the rotated point plus the translation).
    static constexpr Vec3f TransformPoint(const Vec3f& p, const Mat4x4& M) { return RotateVector(p, M) + M.Translation(); }

    /// a · b.
    static constexpr Mat4x4 Mul(const Mat4x4& a, const Mat4x4& b)
    {
        Mat4x4 result;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                result.m[row][column] = a.m[row][0] * b.m[0][column] + a.m[row][1] * b.m[1][column] +
                                        a.m[row][2] * b.m[2][column] + a.m[row][3] * b.m[3][column];
        return result;
    }

    /// out = a · b, computed aside first so that out may be a or b.
    static constexpr void MulTo(Mat4x4& out, const Mat4x4& a, const Mat4x4& b) { out = Mul(a, b); }

    /// Inverse of an affine matrix: the 3×3 part by cofactors over the determinant, then the
    /// translation. A singular 3×3 part gives non-finite values.
    static Mat4x4 Invert(const Mat4x4& M);
    /// A 32-bit hash of the sixteen values' bits (FNV-1a): caches stamp what they built from a
    /// matrix with it and rebuild when it changes.
    static uint32_t Hash(const Mat4x4& M);
};

/// Rows 0 to 2 of the rotation of q scaled by scale.x, scale.y and scale.z; row 3 = (t, 1).
Mat4x4 BuildMat4x4FromQuatScaleTrans(const Quat& q, const Vec3f& scale, const Vec3f& t);
