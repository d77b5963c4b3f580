#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// Four f32 components, for the geometry records that keep a fourth word beside x, y and z (a
/// plane offset, a length, a radius or a homogeneous 1). Plain value, 16 bytes.
struct Vec4f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4f() = default;
    constexpr Vec4f(float xValue, float yValue, float zValue, float wValue) : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }
    constexpr Vec4f(const Vec3f& v, float wValue) : x(v.x), y(v.y), z(v.z), w(wValue) {}

    constexpr Vec3f Xyz() const { return {x, y, z}; }
    constexpr Vec4f operator+(const Vec4f& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vec4f operator-(const Vec4f& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vec4f operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
};

static_assert(sizeof(Vec4f) == 16);

/// Scales x, y and z to unit length without squaring large or tiny values: the two smaller
/// components are divided by the dominant magnitude (ties go to the later component), the
/// dominant one becomes its sign, then all four, w included, are multiplied by
/// 1 / sqrt(1 + a^2 + b^2); w is thus not divided by the dominant magnitude. False, the vector
/// unchanged, when x, y and z are all zero.
bool NormalizeRobust(Vec4f& v);

/// Divides all four components by the length of x, y, z when its square is above 1e-6; false,
/// the vector unchanged, otherwise.
bool NormalizePlane(Vec4f& v);

/// (a + b) / 2, all four components.
Vec4f MidpointVec4(const Vec4f& a, const Vec4f& b);

/// (a.z b.y + a.y b.z, a.z b.x + a.x b.z, a.y b.x + a.x b.y, 1): the cross product's terms all
/// added, as the symmetric part of two edges.
Vec4f SymmetricProductVec4(const Vec4f& a, const Vec4f& b);

/// (x, y, z, 1) times the full 4×4 matrix (column 3 included); stored with w 1.
Vec4f TransformPointProjective(const Vec4f& p, const Mat4x4& matrix);

/// The four components in fixed point of 1/4096, each multiplied by 4096 and truncated; values
/// beyond ±8 units stop at the i16 range.
void PackVec4Fixed4096(const Vec4f& v, int16_t out[4]);

/// Keeps the horizontal direction: x and z divided by their length, y and w set to 0. False,
/// the vector unchanged, when x and z are both zero.
bool NormalizeHorizontal(Vec4f& v);
