#pragma once

#include "engine/maths/ScalarMath.h"

/// Three f32 components; Y is up in world space. Plain value, 12 bytes, no padding.
struct Vec3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3f() = default;
    constexpr Vec3f(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    constexpr Vec3f operator+(const Vec3f& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3f operator-(const Vec3f& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3f operator-() const { return {-x, -y, -z}; }
    constexpr Vec3f operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3f operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3f& operator+=(const Vec3f& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3f& operator-=(const Vec3f& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    static constexpr float Dot(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3f Cross(const Vec3f& a, const Vec3f& b)
    {
        return {a.y * b.z - b.y * a.z, b.x * a.z - a.x * b.z, b.y * a.x - a.y * b.x};
    }

    constexpr float LengthSq() const { return x * x + y * y + z * z; }
    float Length() const { return SqrtF(LengthSq()); }
    constexpr float LengthSqXZ() const { return x * x + z * z; }
    float LengthXZ() const { return SqrtF(LengthSqXZ()); }

    /// Every component within kNearZero of o's.
    bool NearlyEquals(const Vec3f& o) const
    {
        return AbsF(x - o.x) < kNearZero && AbsF(y - o.y) < kNearZero && AbsF(z - o.z) < kNearZero;
    }

    /// Divides by the length; the caller knows it is not zero.
    void Normalize() { *this /= Length(); }

    /// Scales to length L when the squared length is above kNearZero; false leaves the vector.
    bool SetLength(float length)
    {
        const float lengthSq = LengthSq();
        if (lengthSq <= kNearZero)
            return false;
        *this *= length / SqrtF(lengthSq);
        return true;
    }

    /// Shortens to length L when longer; true when it did.
    bool ClampLength(float length)
    {
        const float lengthSq = LengthSq();
        if (lengthSq <= length * length)
            return false;
        *this *= length / SqrtF(lengthSq);
        return true;
    }

    /// Lengthens to L when shorter (and not near zero); true when it did.
    bool ExtendLength(float length)
    {
        const float lengthSq = LengthSq();
        if (lengthSq <= kNearZero || lengthSq >= length * length)
            return false;
        *this *= length / SqrtF(lengthSq);
        return true;
    }

    /// Drops y and normalises (x, z) when x² + z² is above kNearZero; false leaves the vector.
    bool NormalizeXZ()
    {
        const float lengthSq = LengthSqXZ();
        if (lengthSq <= kNearZero)
            return false;
        const float inverse = 1.0f / SqrtF(lengthSq);
        x *= inverse;
        y = 0.0f;
        z *= inverse;
        return true;
    }

    /// Moves toward target by the damping law over dt seconds (see DampFraction); snaps to
    /// target when the squared distance is below kNearZero.
    void DampTowards(const Vec3f& target, float k, float dt);

    /// Unit length without squaring large components: the two smaller components are first
    /// divided by the largest magnitude. False leaves the zero vector as it was.
    bool NormalizeByLargest();

    /// p + (q - p) · t, componentwise.
    static constexpr Vec3f Lerp(const Vec3f& p, const Vec3f& q, float t) { return p + (q - p) * t; }

    /// Componentwise product, minimum and maximum.
    static constexpr Vec3f MulComponents(const Vec3f& a, const Vec3f& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3f Min(const Vec3f& a, const Vec3f& b)
    {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vec3f Max(const Vec3f& a, const Vec3f& b)
    {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
};

static_assert(sizeof(Vec3f) == 12);
