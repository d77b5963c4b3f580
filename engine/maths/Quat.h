#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

struct Mat4x4;

/// Rotation quaternion x, y, z, w with w last; identity (0, 0, 0, 1). Unit quaternions stand
/// for rotations. a ⊗ b applied to a vector applies b first.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }

    constexpr Quat operator+(const Quat& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Quat operator-(const Quat& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Quat operator-() const { return {-x, -y, -z, -w}; }
    constexpr Quat operator*(float s) const { return {x * s, y * s, z * s, w * s}; }

    /// Component-wise forms of the operators, under the names that callers use.
    static constexpr Quat Add(const Quat& a, const Quat& b) { return a + b; }
    static constexpr Quat Sub(const Quat& a, const Quat& b) { return a - b; }
    static constexpr Quat Scale(const Quat& q, float s) { return q * s; }

    constexpr Vec3f Axis() const { return {x, y, z}; }
    constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }

    /// Hamilton product a ⊗ b.
    static constexpr Quat Mul(const Quat& a, const Quat& b)
    {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
    }

    /// to ⊗ conjugate(from): the rotation that carries orientation `from` to orientation `to`.
    static constexpr Quat MulConjugate(const Quat& from, const Quat& to) { return Mul(to, from.Conjugate()); }

    static constexpr float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float DotClamped(const Quat& a, const Quat& b) { return ClampF(Dot(a, b), -1.0f, 1.0f); }

    /// Divides by the length; a length below kNearZero gives the identity.
    void Normalize()
    {
        const float length = SqrtF(Dot(*this, *this));
        if (length < kNearZero) {
            *this = Quat();
            return;
        }
        const float inverse = 1.0f / length;
        x *= inverse;
        y *= inverse;
        z *= inverse;
        w *= inverse;
    }

    /// q v q*.
    static constexpr Vec3f RotateVector(const Quat& q, const Vec3f& v)
    {
        const Vec3f u = q.Axis();
        return v * (q.w * q.w - u.LengthSq()) + u * (2.0f * Vec3f::Dot(u, v)) + Vec3f::Cross(u, v) * (2.0f * q.w);
    }

    /// q* v q: the inverse rotation of a unit quaternion.
    static constexpr Vec3f InvRotateVector(const Quat& q, const Vec3f& v) { return RotateVector(q.Conjugate(), v); }

    /// Rotation by angle radians about a unit axis.
    static Quat FromAxisAngle(const Vec3f& axis, float angle)
    {
        const float s = SinF(angle * 0.5f);
        return {axis.x * s, axis.y * s, axis.z * s, CosF(angle * 0.5f)};
    }

    /// Rotation of |r| radians about r; the identity when |r| is below kNearZero.
    static Quat FromRotationVector(const Vec3f& r);

    /// Axis times angle with the angle in [0, π]; q and -q give the same vector.
    static Vec3f ToRotationVector(const Quat& q);

    /// 2 acos(w), in [0, 2π]; 0 when the axis part is near zero.
    static float GetAngle(const Quat& q);

    /// q raised to t (its angle scaled by t); q itself when it is within 1e-6 of no rotation.
    static Quat Pow(const Quat& q, float t);

    /// Limits the rotation to at most maxAngle radians about its own axis; true when it did.
    bool ClampAngle(float maxAngle);

    /// Shortest rotation that turns from's direction into to's; the identity when either is
    /// shorter than kNearZero; a half-turn about a perpendicular axis for opposite directions.
    static Quat FromTwoVectors(const Vec3f& from, const Vec3f& to);

    /// Rotation of the 3×3 part of a row-vector matrix, normalised.
    static Quat FromMatrix(const Mat4x4& m);

    /// Rotation about z by angles.z, then about y by angles.y, then about x by angles.x.
    static Quat FromEuler(const Vec3f& angles);

    /// Spherical interpolation along the shorter arc: exact copies of a at t = 0 and b at t = 1.
    static Quat Slerp(const Quat& a, const Quat& b, float t);

    /// q turned toward target along the shorter arc by the damping law (see DampFraction).
    static Quat SlerpClamped(const Quat& target, const Quat& q, float k, float dt);

    /// q turned toward target along the shorter arc by t = 15.151515 x dt x (1 - 7.5757575 x dt)
    /// (at most 1; 1 once 7.5757575 x dt exceeds 1): about 0.375 of the way at dt = 0.033 s.
    static Quat BlendTowards(const Quat& target, const Quat& q, float dt);

    /// Turns this rotation so that its rotated up axis (0, 1, 0) lies within maxAngle radians
    /// of direction, moving it the least; true when it had to turn.
    bool LimitTilt(const Vec3f& direction, float maxAngle);

    /// Packs the rotation vector into 32 bits: x in bits 22-31, y in 10-21, z in 0-9, each a
    /// two's-complement field of the component scaled by (field maximum)/π, truncated.
    static uint32_t Compress(const Quat& q);
    static Quat Decompress(uint32_t packed);
};

static_assert(sizeof(Quat) == 16);
