#include "engine/scene/DefaultDaylight.h"

#include "engine/kernel/Quat.h"
#include "engine/kernel/ScalarMath.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kInverseDay = 1.1574074e-05f;
constexpr float kDayStart = 0.25f;
constexpr float kDayEnd = 0.9166667f;
// Angle of the sun's circle against the vertical, radians.
constexpr float kOrbitTilt = 0.75f;
// The daylight model's constant factors, taken as the colour of the sky.
constexpr float kSkyFactors[3] = {0.4f, 0.5f, 1.0f};
constexpr float kSkyHorizontalScale = 0.3f;

struct SunColourResult {
    float rgb[3];
    float length;
};

// Colour of the sun seen through the air mass of a zenith angle (relative to white at 1 each).
SunColourResult SunColour(bool day, float zenith)
{
    if (CosF(zenith) < 0.0f)
        zenith = kPi - zenith;
    const float airMass = 1.0f / (CosF(zenith) + 0.15f * PowF(93.885f - zenith * 57.295776f, -1.253f));
    const float wavelengths[3] = {0.65f, 0.57f, 0.475f};
    float c[4];
    for (int i = 0; i < 3; ++i)
        c[i] = std::exp(-0.008735f * airMass * PowF(wavelengths[i], -4.08f)) *
               std::exp(-0.092390716f * airMass * PowF(wavelengths[i], -1.3f));
    c[3] = 1.0f;
    if (!day) {
        c[0] *= 0.1f;
        c[1] *= 0.1f;
        c[2] *= 0.5f;
        c[3] = 0.5f;
    }
    SunColourResult out{};
    out.length = SqrtF(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (out.length * out.length > kNearZero)
        for (float& v : c)
            v /= out.length;
    for (int i = 0; i < 3; ++i)
        out.rgb[i] = c[i] * 2.0f;
    return out;
}

float SunPhase(float seconds)
{
    const float t = seconds * kInverseDay;
    const float f = t - std::floor(t);
    if (f >= kDayStart && f <= kDayEnd)
        return kDayStart + (f - kDayStart) * 0.75f;
    const float r = f > kDayEnd ? f - kDayEnd : f + 0.083333336f;
    float s = 0.75f + 1.5f * r;
    if (s > 1.0f)
        s -= 1.0f;
    return s;
}

} // namespace

DefaultDaylight EvaluateDefaultDaylight(float seconds, float)
{
    const float phase = SunPhase(seconds);
    const Vec3f down(0.0f, -CosF(kOrbitTilt), -SinF(kOrbitTilt));
    const Vec3f axis(0.0f, -SinF(kOrbitTilt), CosF(kOrbitTilt));
    const float half = kPi * phase;
    const Quat turn{axis.x * SinF(half), axis.y * SinF(half), axis.z * SinF(half), CosF(half)};
    const Vec3f sun = Quat::RotateVector(turn, down);

    const bool day = sun.y > 0.0f;
    const float height = day ? sun.y : -sun.y;
    Vec3f direction(sun.x, MaxF(height, 0.05f), sun.z);
    direction.SetLength(1.0f);
    const float zenith = kPi / 2.0f - ATan2F(direction.y, SqrtF(direction.x * direction.x + direction.z * direction.z));

    const SunColourResult colour = SunColour(day, zenith);
    float intensity = colour.length;
    if (!day)
        intensity *= 0.5f;
    intensity = MaxF(intensity, 0.5f);
    const SunColourResult ambient = SunColour(day, 0.8f * zenith);

    DefaultDaylight out;
    out.sunDirection = direction;
    out.sunIntensity = intensity;
    out.sunColour = Vec3f(colour.rgb[0], colour.rgb[1], colour.rgb[2]) * intensity;
    out.sunAmbient = Vec3f(ambient.rgb[0], ambient.rgb[1], ambient.rgb[2]);
    out.skyColour = Vec3f(kSkyFactors[0], kSkyFactors[1], kSkyFactors[2]);
    out.skyDirection = Vec3f(direction.x * kSkyHorizontalScale, 1.0f, direction.z * kSkyHorizontalScale);
    out.skyDirection.SetLength(1.0f);
    return out;
}
