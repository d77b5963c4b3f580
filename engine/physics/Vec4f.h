#pragma once

#include "engine/kernel/Vec3f.h"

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

/// Divides by the largest magnitude of x, y and z, then by the length of the result's x, y and
/// z, the same factors applied to w, so that x, y, z end unit length without squaring large
/// values. False, the vector unchanged, when x, y and z are all zero.
bool NormalizeVec4Robust(Vec4f& v);

/// Divides all four components by the length of x, y, z when its square is above 1e-6; false,
/// the vector unchanged, otherwise.
bool NormalizePlane(Vec4f& v);
