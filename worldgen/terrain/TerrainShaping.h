#pragma once

#include <cmath>

/// The easing curves of the terrain and ground terms.
namespace terrainshaping {

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

/// x (2 - |x|) / 2 + 1/2: [-1, 1] onto [0, 1], flat at both ends.
inline float EaseQ(float x) { return x * (2.0f - std::fabs(x)) / 2.0f + 0.5f; }

/// 1 - (1 - x)^4 on [0, 1].
inline float EaseOut4(float x) { return x * (4.0f - 6.0f * x + x * x * (4.0f - x)); }

/// 0.5 + 0.5 sign(2t - 1) (1 - (1 - |2t - 1|)^4) on [0, 1].
inline float CurveS(float t)
{
    const float u = 2.0f * t - 1.0f;
    const float r = 1.0f - std::fabs(u);
    const float e = 1.0f - r * r * r * r;
    return 0.5f + 0.5f * (u < 0.0f ? -e : e);
}

/// sign(t) (1 - (1 - |t|)^4) on [-1, 1].
inline float CurveT(float t)
{
    const float r = 1.0f - std::fabs(t);
    const float e = 1.0f - r * r * r * r;
    return t < 0.0f ? -e : e;
}

/// The eighth-power S curve on [-1, 1]: 0 at -1, 1/2 at 0, 1 at 1.
inline float SCurve8(float v)
{
    if (v > 0.0f) {
        const float r = 1.0f - v;
        const float r2 = r * r;
        const float r4 = r2 * r2;
        return 0.5f + 0.5f * (1.0f - r4 * r4);
    }
    const float r = 1.0f + v;
    const float r2 = r * r;
    const float r4 = r2 * r2;
    return 0.5f + 0.5f * (r4 * r4 - 1.0f);
}

/// x (2 - x).
inline float EaseOut2(float x) { return x * (2.0f - x); }

/// 0.5 + 0.5 v (2 - |v|) with v = 2 clamp01(x) - 1.
inline float SCurve2(float x)
{
    const float v = 2.0f * Clamp01(x) - 1.0f;
    return 0.5f + 0.5f * v * (2.0f - std::fabs(v));
}

/// The fourth-power S curve on [-1, 1]: 0.5 + 0.5 v ((4 - |v|) v^2 + 4 - 6 |v|).
inline float SCurve4(float v)
{
    const float a = std::fabs(v);
    return 0.5f + 0.5f * v * ((4.0f - a) * v * v + 4.0f - 6.0f * a);
}

/// 0 below lo - ramp, rising linearly to 1 at lo, 1 up to hi, falling linearly to 0 at hi + ramp.
inline float Window(float a, float lo, float hi, float ramp)
{
    if (a < lo)
        return Clamp01(1.0f - (lo - a) / ramp);
    if (a > hi)
        return Clamp01(1.0f - (a - hi) / ramp);
    return 1.0f;
}

} // namespace terrainshaping
