#pragma once

#include <cmath>
#include <cstdint>

/// Near-zero bound of the maths helpers: lengths, squared lengths and differences below it
/// count as zero.
inline constexpr float kNearZero = 1e-6f;

/// Frame rate of the damping law: a factor k moves a value by 1 - 1/k of the remaining way
/// in one frame of 1/30.30303 s (0.033 s), whatever the real frame time.
inline constexpr float kDampFrameRate = 30.30303f;

/// Pi in single precision, as the stored angles and the daylight model use it.
inline constexpr float kPiF = 3.14159265f;

inline float SqrtF(float x) { return std::sqrt(x); }
inline float SinF(float x) { return std::sin(x); }
inline float CosF(float x) { return std::cos(x); }
inline float ACosF(float x) { return std::acos(x); }
inline float ATan2F(float y, float x) { return std::atan2(y, x); }
inline float PowF(float a, float b) { return std::pow(a, b); }
inline float AbsF(float x) { return std::fabs(x); }
inline float MinF(float a, float b) { return a < b ? a : b; }
inline float MaxF(float a, float b) { return a > b ? a : b; }

/// low when x <= low, high when x >= high, else x.
inline float ClampF(float x, float low, float high)
{
    if (x <= low)
        return low;
    if (x >= high)
        return high;
    return x;
}

inline float SaturateF(float x) { return ClampF(x, 0.0f, 1.0f); }

inline float DegToRad(float degrees) { return degrees * 0.017453292f; }

/// Decelerating curve over [0, 1]: x (2 - |x|).
inline float EaseOutF(float x) { return x * (2.0f - AbsF(x)); }

/// Accelerating then decelerating curve over [0, 1], 0.5 at the middle.
inline float EaseInOutF(float x)
{
    const float a = 2.0f * x - 1.0f;
    return a * (2.0f - AbsF(a)) * 0.5f + 0.5f;
}

/// The program's float-to-integer conversion. The design ran the floating-point unit in
/// round-down mode, so every plain conversion is a floor. x must lie within the int32 range.
inline int32_t FloorToInt(float x) { return static_cast<int32_t>(std::floor(x)); }

/// Conversion toward zero, for counts, indices and the fields that are stated as truncated.
inline int32_t TruncToInt(float x) { return static_cast<int32_t>(std::trunc(x)); }

/// Conversion toward zero of a number read from outside input: beyond the int32 range it
/// saturates, and a value that is not a number gives 0.
inline int32_t SaturatingTruncToInt(float x)
{
    const float t = std::trunc(x);
    if (!(t > -2147483648.0f))
        return t < 0.0f ? INT32_MIN : 0;
    return t >= 2147483648.0f ? INT32_MAX : static_cast<int32_t>(t);
}

/// Nearest integer with halves rounded up: floor(x + 0.5).
inline int32_t RoundToInt(float x) { return static_cast<int32_t>(std::floor(x + 0.5f)); }

/// Fraction of the remaining way that the damping law moves over dt seconds with factor k.
inline float DampFraction(float k, float dt) { return 1.0f - 1.0f / PowF(k, dt * kDampFrameRate); }

/// value moved toward target by the damping law; snaps to target when closer than kNearZero.
inline float DampFloatTowards(float value, float target, float k, float dt)
{
    const float difference = target - value;
    if (AbsF(difference) < kNearZero)
        return target;
    return value + difference * DampFraction(k, dt);
}

/// value moved toward target by the damping law, never past it (the fraction kept within 0..1).
inline float DampFloatTowardsClamped(float value, float target, float k, float dt)
{
    return value + (target - value) * ClampF(DampFraction(k, dt), 0.0f, 1.0f);
}
