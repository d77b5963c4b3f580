/*
 * Normalises, combines, transforms and packs four-float vectors; the three normalisers work in
 * place and return false before writing anything when the length they would divide by is zero or
 * too small.
 */
#include "engine/maths/Vec4f.h"

bool NormalizeRobust(Vec4f& v)
{
    float* c[3] = {&v.x, &v.y, &v.z};
    const float m[3] = {AbsF(v.x), AbsF(v.y), AbsF(v.z)};
    const int dominant = (m[0] > m[1] && m[0] > m[2]) ? 0 : (m[1] > m[2] ? 1 : 2);
    if (m[dominant] == 0.0f)
        return false;
    // For (3, 0, -4, 2) z is dominant: x becomes 0.75, sum 1.5625 and z -1, and the final scaling
    // by 0.8 gives (0.6, 0, -0.8, 1.6).
    const float inverse = 1.0f / m[dominant];
    float sum = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (i == dominant)
            continue;
        *c[i] *= inverse;
        sum += *c[i] * *c[i];
    }
    *c[dominant] = *c[dominant] < 0.0f ? -1.0f : 1.0f;
    v = v * (1.0f / SqrtF(sum));
    return true;
}

bool NormalizePlane(Vec4f& v)
{
    const float lengthSq = v.Xyz().LengthSq();
    if (lengthSq <= 1e-6f)
        return false;
    // w is scaled along with the normal so that the plane stays where it was: (0, 2, 0, 6) becomes
    // (0, 1, 0, 3).
    v = v * (1.0f / SqrtF(lengthSq));
    return true;
}

Vec4f MidpointVec4(const Vec4f& a, const Vec4f& b)
{
    return (a + b) * 0.5f;
}

Vec4f SymmetricProductVec4(const Vec4f& a, const Vec4f& b)
{
    return {a.z * b.y + a.y * b.z, a.z * b.x + a.x * b.z, a.y * b.x + a.x * b.y, 1.0f};
}

Vec4f TransformPointProjective(const Vec4f& p, const Mat4x4& matrix)
{
    // The projective w (column 3) is not kept: the stored point has w 1.
    float result[3];
    for (int column = 0; column < 3; ++column)
        result[column] = p.x * matrix.m[0][column] + p.y * matrix.m[1][column] + p.z * matrix.m[2][column] +
                         matrix.m[3][column];
    return {result[0], result[1], result[2], 1.0f};
}

void PackVec4Fixed4096(const Vec4f& v, int16_t out[4])
{
    const float components[4] = {v.x, v.y, v.z, v.w};
    // The clamp comes before the narrowing cast so that large values saturate instead of wrapping:
    // 8.0 gives 32768 and is stored as 32767.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<int16_t>(TruncToInt(ClampF(components[i] * 4096.0f, -32768.0f, 32767.0f)));
}

bool NormalizeHorizontal(Vec4f& v)
{
    const float length = SqrtF(v.x * v.x + v.z * v.z);
    if (length == 0.0f)
        return false;
    v = {v.x / length, 0.0f, v.z / length, 0.0f};
    return true;
}
