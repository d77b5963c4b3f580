#pragma once

#include "engine/maths/ScalarMath.h"

/// Two f32 components; in the ground plane x is the world x and y the world z.
struct Vec2f {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2f() = default;
    constexpr Vec2f(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2f operator+(const Vec2f& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2f operator-(const Vec2f& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2f operator-() const { return {-x, -y}; }
    constexpr Vec2f operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2f operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2f& operator+=(const Vec2f& o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2f& operator-=(const Vec2f& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2f& operator*=(float s) { x *= s; y *= s; return *this; }

    static constexpr float Dot(const Vec2f& a, const Vec2f& b) { return a.x * b.x + a.y * b.y; }
    /// z of the 3D cross product: positive when b turns counter-clockwise from a.
    static constexpr float Cross(const Vec2f& a, const Vec2f& b) { return a.x * b.y - a.y * b.x; }

    constexpr float LengthSq() const { return x * x + y * y; }
    float Length() const { return SqrtF(LengthSq()); }
};

static_assert(sizeof(Vec2f) == 8);
