/*
 * Builds quaternions from rotation vectors, vector pairs, matrices and angles, and blends, limits
 * and packs them. SlerpClamped, BlendTowards and LimitTilt share a pattern: express the change as
 * a delta rotation, shorten it with Pow or ClampAngle, and multiply it back onto the current
 * rotation. Packing goes through the rotation vector, whose length ToRotationVector keeps within
 * about π so that it fits the fields. The formulas expect unit quaternions.
 */
#include "engine/maths/Quat.h"

#include "engine/maths/Mat4x4.h"

#include <algorithm>

namespace {

// Field scales of the compressed form: the field maximum over π, so ±π fills the field.
constexpr float kCompressScaleXZ = 162.65634f;   // 511 / π
constexpr float kCompressScaleY = 651.5803f;     // 2047 / π
constexpr float kDecompressScaleXZ = 0.006147931f;
constexpr float kDecompressScaleY = 0.0015347302f;

// Truncates to a signed field and keeps its low bits. For x = -1, -162.66 becomes -162, stored in
// ten bits as 862.
uint32_t QuantizeField(float value, float scale, int32_t limit, uint32_t mask)
{
    float field = std::trunc(value * scale);
    // Only NaN differs from itself; it must go before the integer cast, which is undefined for it.
    if (field != field)
        field = 0.0f;
    field = std::clamp(field, static_cast<float>(-limit), static_cast<float>(limit));
    return static_cast<uint32_t>(static_cast<int32_t>(field)) & mask;
}

// The opposite-direction case of FromTwoVectors: any axis perpendicular to a will do. The
// swizzled helper vector fails when it happens to equal a (a.x = a.z with a small y), so the
// world axis least aligned with a takes over then.
Vec3f PerpendicularAxis(const Vec3f& a)
{
    // For a near (0, 1, 0) swapping x and z gives almost a itself, so a steep a uses the other
    // swizzle.
    const Vec3f helper = (a.y > -0.707106f && a.y < 0.707106f) ? Vec3f(a.z, a.y, a.x) : Vec3f(a.z, a.x, a.y);
    Vec3f axis = Vec3f::Cross(a, helper);
    if (axis.LengthSq() < kNearZero) {
        const float ax = AbsF(a.x), ay = AbsF(a.y), az = AbsF(a.z);
        const Vec3f least = (ax <= ay && ax <= az) ? Vec3f(1.0f, 0.0f, 0.0f)
                          : (ay <= az)             ? Vec3f(0.0f, 1.0f, 0.0f)
                                                   : Vec3f(0.0f, 0.0f, 1.0f);
        axis = Vec3f::Cross(a, least);
    }
    axis.Normalize();
    return axis;
}

} // namespace

Quat Quat::FromRotationVector(const Vec3f& r)
{
    const float angle = r.Length();
    if (angle < kNearZero)
        return Quat();
    return FromAxisAngle(r / angle, angle);
}

Vec3f Quat::ToRotationVector(const Quat& q)
{
    const float w = ClampF(q.w, -1.0f, 1.0f);
    const float s = SqrtF(1.0f - w * w);
    if (s <= kNearZero)
        return Vec3f();
    Vec3f axis = q.Axis() / s;
    float angle = 2.0f * ACosF(w);
    if (angle < 0.0f) {
        axis = -axis;
        angle = -angle;
    }
    // Turns beyond half a circle are taken the other way round: w = -0.5 gives 4.1888, which
    // becomes 2.0944 about the opposite axis.
    if (angle > 3.141592f) {
        axis = -axis;
        angle = 6.283184f - angle;
    }
    return axis * angle;
}

float Quat::GetAngle(const Quat& q)
{
    const float w = ClampF(q.w, -1.0f, 1.0f);
    if (SqrtF(1.0f - w * w) <= kNearZero)
        return 0.0f;
    // Unlike ToRotationVector this does not fold: a negative w gives more than π.
    return 2.0f * ACosF(w);
}

Quat Quat::Pow(const Quat& q, float t)
{
    // Near the identity the sine below is almost 0, so q comes back unchanged whatever t is.
    if (q.w * q.w >= 0.999999f)
        return q;
    const float theta = ACosF(q.w);
    const float scale = SinF(theta * t) / SqrtF(1.0f - q.w * q.w);
    return {q.x * scale, q.y * scale, q.z * scale, CosF(theta * t)};
}

bool Quat::ClampAngle(float maxAngle)
{
    const float clampedW = ClampF(w, -1.0f, 1.0f);
    if (SqrtF(1.0f - clampedW * clampedW) <= kNearZero)
        return false;
    const float halfAngle = ACosF(clampedW);
    const float halfLimit = maxAngle * 0.5f;
    float newHalfAngle;
    if (halfAngle < -halfLimit)
        newHalfAngle = -halfLimit;
    else if (halfAngle > halfLimit)
        newHalfAngle = halfLimit;
    else
        return false;
    // Keeps the axis and sets a new half angle: 90° limited to 60° scales x, y and z by sin 30° /
    // sin 45° = 0.707, and w becomes 0.866.
    const float scale = SinF(newHalfAngle) / SinF(halfAngle);
    x *= scale;
    y *= scale;
    z *= scale;
    w = CosF(newHalfAngle);
    return true;
}

Quat Quat::FromTwoVectors(const Vec3f& from, const Vec3f& to)
{
    const float fromLength = from.Length();
    const float toLength = to.Length();
    if (fromLength < kNearZero || toLength < kNearZero)
        return Quat();
    const Vec3f a = from / fromLength;
    const Vec3f b = to / toLength;

    Quat q;
    if (Vec3f::Dot(a, b) >= 0.0f) {
        Vec3f h = a + b;
        h.Normalize();
        // h lies halfway, so a × h has the length sin(θ/2) and points along the axis.
        const Vec3f c = Vec3f::Cross(a, h);
        q = {c.x, c.y, c.z, SqrtF(ClampF(1.0f - c.LengthSq(), 0.0f, 1.0f))};
    } else {
        // Towards opposite vectors a + b shrinks to nothing, so the difference is used. It stands
        // 90° + θ/2 from a, which makes |a × h| the cosine, not the sine: for 120°, w is 0.5 and
        // the axis part is 0.866 long.
        Vec3f h = b - a;
        h.Normalize();
        const Vec3f c = Vec3f::Cross(a, h);
        const float cLengthSq = c.LengthSq();
        if (cLengthSq < kNearZero) {
            const Vec3f axis = PerpendicularAxis(a);
            q = {axis.x, axis.y, axis.z, 0.0f};
        } else {
            const float cLength = SqrtF(cLengthSq);
            const Vec3f xyz = c * (SqrtF(MaxF(1.0f - cLengthSq, 0.0f)) / cLength);
            q = {xyz.x, xyz.y, xyz.z, cLength};
        }
    }
    q.Normalize();
    return q;
}

Quat Quat::FromMatrix(const Mat4x4& m)
{
    const float trace = m.m[0][0] + m.m[1][1] + m.m[2][2];
    Quat q;
    if (trace > 0.0f) {
        // trace + 1 is 4w², so s is 2w, and the off-diagonal differences are 4w times x, y and z.
        float s = SqrtF(trace + 1.0f);
        q.w = s * 0.5f;
        s = 0.5f / s;
        q.x = (m.m[1][2] - m.m[2][1]) * s;
        q.y = (m.m[2][0] - m.m[0][2]) * s;
        q.z = (m.m[0][1] - m.m[1][0]) * s;
    } else {
        // w may be near 0 here, so the largest diagonal element picks the largest component to
        // divide by. A half turn about x gives s = 2 and x = 1.
        int i = 0;
        if (m.m[1][1] > m.m[0][0])
            i = 1;
        if (m.m[2][2] > m.m[i][i])
            i = 2;
        const int j = (i + 1) % 3;
        const int k = (j + 1) % 3;
        float s = SqrtF(m.m[i][i] - m.m[j][j] - m.m[k][k] + 1.0f);
        float xyz[3];
        xyz[i] = s * 0.5f;
        if (s != 0.0f)
            s = 0.5f / s;
        q.w = (m.m[j][k] - m.m[k][j]) * s;
        xyz[j] = (m.m[i][j] + m.m[j][i]) * s;
        xyz[k] = (m.m[i][k] + m.m[k][i]) * s;
        q.x = xyz[0];
        q.y = xyz[1];
        q.z = xyz[2];
    }
    q.Normalize();
    return q;
}

Quat Quat::FromEuler(const Vec3f& angles)
{
    const Quat aboutZ = FromAxisAngle({0.0f, 0.0f, 1.0f}, angles.z);
    const Quat aboutY = FromAxisAngle({0.0f, 1.0f, 0.0f}, angles.y);
    const Quat aboutX = FromAxisAngle({1.0f, 0.0f, 0.0f}, angles.x);
    // Quaternion products do not commute, so this nesting is part of the angle convention.
    return Mul(aboutX, Mul(aboutY, aboutZ));
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t)
{
    if (t == 0.0f)
        return a;
    if (t == 1.0f)
        return b;
    float d = Dot(a, b);
    Quat end = b;
    // q and -q are the same rotation; flipping b takes the shorter arc.
    if (d < 0.0f) {
        end = -b;
        d = -d;
    }
    if (d < 1.0f) {
        const float theta = ACosF(d);
        return (a * SinF((1.0f - t) * theta) + end * SinF(t * theta)) * (1.0f / SinF(theta));
    }
    // With d at 1 or just above, sin θ cannot serve as a divisor, so the ends are blended
    // linearly.
    Quat result = a * (1.0f - t) + end * t;
    result.Normalize();
    return result;
}

Quat Quat::SlerpClamped(const Quat& target, const Quat& q, float k, float dt)
{
    const Quat shortTarget = DotClamped(target, q) < 0.0f ? -target : target;
    const Quat delta = Mul(shortTarget, q.Conjugate());
    return Mul(Pow(delta, DampFraction(k, dt)), q);
}

Quat Quat::BlendTowards(const Quat& target, const Quat& q, float dt)
{
    // A frame-rate-aware ease with the constants of a 33 ms frame: rises to 1 over 0.132 s.
    const float half = 7.5757575f * dt;
    // A dt of 0.033 s gives half = 0.25 and t = 0.5 × 0.75 = 0.375.
    const float t = half > 1.0f ? 1.0f : std::min(1.0f, 15.151515f * dt * (1.0f - half));
    const Quat shortTarget = DotClamped(target, q) < 0.0f ? -target : target;
    const Quat delta = Mul(shortTarget, q.Conjugate());
    return Mul(Pow(delta, t), q);
}

bool Quat::LimitTilt(const Vec3f& direction, float maxAngle)
{
    const Vec3f up = RotateVector(*this, {0.0f, 1.0f, 0.0f});
    const Quat tilt = FromTwoVectors(direction, up);
    Quat limited = tilt;
    // False means the tilt is within the limit and nothing changes. A 50° tilt with a limit of 30°
    // brings up back by 20°.
    if (!limited.ClampAngle(maxAngle))
        return false;
    // Undo the full tilt, then redo the limited one: up goes back toward direction along the
    // same great circle.
    *this = Mul(Mul(limited, tilt.Conjugate()), *this);
    Normalize();
    return true;
}

uint32_t Quat::Compress(const Quat& q)
{
    const Vec3f r = ToRotationVector(q);
    // x takes bits 22 to 31, y bits 10 to 21 and z bits 0 to 9.
    return QuantizeField(r.x, kCompressScaleXZ, 511, 0x3FFu) << 22 |
           QuantizeField(r.y, kCompressScaleY, 2047, 0xFFFu) << 10 |
           QuantizeField(r.z, kCompressScaleXZ, 511, 0x3FFu);
}

Quat Quat::Decompress(uint32_t packed)
{
    // Shifting each field to the top and back sign-extends it.
    const int32_t fieldX = static_cast<int32_t>(packed) >> 22;
    const int32_t fieldY = static_cast<int32_t>(packed << 10) >> 20;
    const int32_t fieldZ = static_cast<int32_t>(packed << 22) >> 22;
    // Truncation loses up to one field step: a stored -1 in x reads back as -162 × 0.006147931 =
    // -0.996.
    const Vec3f r(static_cast<float>(fieldX) * kDecompressScaleXZ, static_cast<float>(fieldY) * kDecompressScaleY,
                  static_cast<float>(fieldZ) * kDecompressScaleXZ);
    return FromRotationVector(r);
}
