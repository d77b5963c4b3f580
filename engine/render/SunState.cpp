/*
 * Turns a sun direction into angles, then into colours and an intensity. SetSunDirection stores
 * the angles and calls UpdateSunColours, which runs SunColour twice. dayFlag is read but not
 * derived from the direction, so it must be set first.
 */
#include "engine/render/SunState.h"

#include "engine/maths/ScalarMath.h"

#include <cmath>

namespace {

constexpr float kRadToDeg = 57.295776f;
constexpr float kWavelengths[3] = {0.65f, 0.57f, 0.475f};   // micrometres: red, green, blue
constexpr float kRayleighTerm = -0.008735f;
constexpr float kAerosolTerm = -0.092390716f;
constexpr float kDarkLengthSq = 1e-6f;
constexpr float kSecondZenithScale = 0.8f;
constexpr float kMinIntensity = 0.5f;

float Length3(const Float4& c)
{
    return SqrtF(c.x * c.x + c.y * c.y + c.z * c.z);
}

} // namespace

void SunState::SetExtra(float value)
{
    factors[1] = 1.0f;
    factors[2] = 1.0f;
    extra = value;
}

SunColourResult SunColour(const SunState& sun, float zenith)
{
    // Mirrors angles below the horizon (2.0 becomes about 1.14), which keeps the power's base
    // below from turning negative past 93.885 degrees.
    if (CosF(zenith) < 0.0f)
        zenith = kPiF - zenith;
    // About 1 overhead and about 36.5 at the horizon, where the cosine vanishes and the second
    // term alone prevents a division by zero.
    const float airMass = 1.0f / (CosF(zenith) + 0.15f * PowF(93.885f - zenith * kRadToDeg, -1.253f));
    float tau[3];
    for (int i = 0; i < 3; ++i)
        tau[i] = std::exp(kRayleighTerm * airMass * PowF(kWavelengths[i], -4.08f)) *
                 std::exp(kAerosolTerm * airMass * PowF(kWavelengths[i], -1.3f));
    SunColourResult out;
    out.colour = {tau[0], tau[1], tau[2], 1.0f};
    if (sun.dayFlag == 0)
        out.colour = {0.1f * tau[0], 0.1f * tau[1], 0.5f * tau[2], 0.5f};
    out.length = Length3(out.colour);
    // Colours of length 0.001 or less skip the division but are still doubled.
    if (out.length * out.length > kDarkLengthSq) {
        const float inverse = 1.0f / out.length;
        out.colour = {out.colour.x * inverse, out.colour.y * inverse, out.colour.z * inverse, out.colour.w * inverse};
    }
    out.colour = {out.colour.x * 2.0f, out.colour.y * 2.0f, out.colour.z * 2.0f, 1.0f};
    return out;
}

void UpdateSunColours(SunState& sun)
{
    const SunColourResult main = SunColour(sun, sun.zenith);
    sun.colour = main.colour;
    sun.intensity = main.length;
    if (sun.dayFlag == 0)
        sun.intensity *= 0.5f;
    // The floor comes after the night halving, so a night length of 0.6 gives 0.5, not 0.3.
    sun.intensity = MaxF(sun.intensity, kMinIntensity);
    sun.secondColour = SunColour(sun, kSecondZenithScale * sun.zenith).colour;
    sun.colourLength = Length3(sun.colour);
    sun.secondColourLength = Length3(sun.secondColour);
}

void SetSunDirection(const Vec3f& direction, SunState& sun)
{
    sun.direction = direction;
    const float x = direction.x;
    const float z = direction.z;
    // Zenith is a right angle minus the elevation: straight up gives 0.
    sun.zenith = kPiF / 2.0f - ATan2F(direction.y, SqrtF(x * x + z * z));
    sun.azimuth = ATan2F(z, x);
    UpdateSunColours(sun);
}

void InitSunState(SunState& sun)
{
    sun.factors[0] = 1.0f;
    sun.factors[1] = 1.0f;
    sun.factors[2] = 1.0f;
    sun.dayFlag = 1;
    sun.extra = 0.0f;
    // Comes last because the colours depend on dayFlag.
    SetSunDirection({0.0f, 1.0f, 0.0f}, sun);
}
