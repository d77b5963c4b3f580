/*
 * Turns a light record's daylight state into sun, ambient and sky colours, and brings that state
 * to a given time of day. The colour functions only read the record and weigh night against day
 * values by the cosine of the sun's zenith angle. ApplyTimeOfDay refreshes the state and the light
 * direction, so it has to run before the colours or SetSkyWind can reflect a new time.
 */
#include "worldgen/terrain/GenWorldDaylight.h"

#include "engine/maths/ScalarMath.h"
#include "engine/render/Renderer_Z.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cmath>

namespace {

constexpr float kInverseDaySeconds = 1.0f / 86400.0f;
constexpr float kDaySeconds = 86400.0f;
constexpr float kMorning = 23400.0f;    // 06:30
constexpr float kEvening = 77400.0f;    // 21:30
constexpr float kDaylightEpsilon = 1e-6f;
/// How far the sky's sun point stands from the eye per unit of the wind offset.
constexpr float kSunPointReach = 10000.0f;

// The absolute value mirrors the sun at the horizon: 30 degrees above and 30 degrees below both
// give 0.5.
float SunCosine(const GenLightRecord& record)
{
    return std::fabs(CosF(record.daylight.state.sun.zenith));
}

float Pow4(float x)
{
    const float x2 = x * x;
    return x2 * x2;
}

} // namespace

Float4 SunColour(const GenLightRecord& record)
{
    const GenLightRecord::Daylight& d = record.daylight;
    const float c = SunCosine(record);
    // The fourth power lets the day colour take over soon after the horizon: c = 0.5 gives 1 -
    // 0.0625 = 0.9375 day. Alpha is not blended but uses the sum of both.
    const float blend = 1.0f - Pow4(1.0f - c);
    const Vec3f& m = d.colourMultipliers;
    return {((1.0f - blend) * d.nightColour.x + blend * d.dayColour.x) * 2.0f * m.x,
            ((1.0f - blend) * d.nightColour.y + blend * d.dayColour.y) * 2.0f * m.y,
            ((1.0f - blend) * d.nightColour.z + blend * d.dayColour.z) * 2.0f * m.z,
            (d.nightColour.w + d.dayColour.w) * d.alphaMultiplier};
}

Float4 SunColourScaled(const GenLightRecord& record)
{
    Float4 colour = SunColour(record);
    const float k = record.daylight.state.sunLightIntensity * record.daylight.sunScale;
    colour.x *= k;
    colour.y *= k;
    colour.z *= k;
    return colour;
}

float SunIntensity(const GenLightRecord& record)
{
    const Float4 colour = SunColour(record);
    const float length = SqrtF(colour.x * colour.x + colour.y * colour.y + colour.z * colour.z);
    // The last factor falls from 1 with the sun at the horizon to 0.2 with it overhead.
    return length * record.daylight.state.sunLightIntensity * record.daylight.intensityScale *
           (1.0f - 0.8f * SunCosine(record));
}

Float4 AmbientColour(const GenLightRecord& record)
{
    const GenLightRecord::Daylight& d = record.daylight;
    Float4 base = d.ambientColour;
    // A denominator near zero or below leaves the base colour unscaled, which avoids dividing by
    // zero; alpha is not scaled in either case.
    if (d.ambientDenominator > kDaylightEpsilon) {
        const float k = d.ambientNumerator / d.ambientDenominator;
        base.x *= k;
        base.y *= k;
        base.z *= k;
    }
    const float c = SunCosine(record);
    const float g = 1.0f - c;
    return {(d.nightAmbient.x * g + d.dayAmbient.x * c) * 2.0f * base.x,
            (d.nightAmbient.y * g + d.dayAmbient.y * c) * 2.0f * base.y,
            (d.nightAmbient.z * g + d.dayAmbient.z * c) * 2.0f * base.z,
            (d.nightAmbient.w + d.dayAmbient.w) * base.w};
}

Float4 SkyColour(const GenLightRecord& record)
{
    const GenLightRecord::Daylight& d = record.daylight;
    Float4 sky = AmbientColour(record);
    const float c = SunCosine(record);
    const float o = 1.0f - c;
    const float r = 2.5f * o;
    // The r term lifts the level towards the horizon: with a night level of 0, a day level of 1
    // and c = 0.5, the sum is 0 + 0.5 + 1.25 = 1.75.
    const float level = o * d.nightSky + c * d.daySky + r;
    const float brightness = 0.3f * d.skyBrightness + 1.2f;
    sky.x *= level * 0.9f * brightness;
    sky.y *= level * 0.9f * brightness;
    sky.z *= level * brightness;
    sky.w = 0.0f;
    return sky;
}

SunAngleResult SunAngles(const GenLightRecord& record)
{
    const Vec3f& d = record.daylight.state.sun.direction;
    SunAngleResult angles;
    // A quarter turn minus the elevation; the direction need not be of unit length, as (1, 0, 0)
    // and (2, 0, 0) both give half pi.
    angles.zenith = kPiF * 0.5f - ATan2F(d.y, SqrtF(d.x * d.x + d.z * d.z));
    angles.azimuth = ATan2F(d.z, d.x);
    return angles;
}

bool IsNight(float seconds)
{
    float f = seconds * kInverseDaySeconds;
    // Subtracting the floor wraps negative times too: -3600 s becomes 82800 s, which is night.
    f -= std::floor(f);
    const float s = f * kDaySeconds;
    // A fraction just below 1 can round up to a whole day: that is still the night's end.
    return (s >= 0.0f && s < kMorning) || (s >= kEvening && s <= kDaySeconds + 1.0f);
}

void ApplyTimeOfDay(GenWorldTerrain_Z& world, Renderer_Z* renderer, float seconds, float weather)
{
    if (renderer != nullptr) {
        const bool night = IsNight(seconds);
        // Clearing the opposite flag before setting the new one keeps the two from being on
        // together.
        renderer->ChangeFlags(night ? kDayLightingFlag : kNightLightingFlag, false);
        renderer->ChangeFlags(night ? kNightLightingFlag : kDayLightingFlag, true);
    }
    GenLightRecord& record = world.MainContext().light;
    UpdateDaylight(record.daylight.state, seconds, weather);
    // The record's light direction is the way the light travels, from the sun: the decor shades by
    // it and the sky dome turns its sun quad back along it, so the disc stands where the sun light
    // of SetupLights comes from.
    const Vec3f& sun = record.daylight.state.sun.direction;
    record.lightDirection = Vec3f(-sun.x, -sun.y, -sun.z);
}

void SetSkyWind(GenLightRecord& record, const Vec3f& wind)
{
    // A wind of (5, 0, 0) adds 0.0005 to x, which the reach of 10000 turns back into 5 world
    // units.
    record.daylight.windOffset = record.daylight.state.sun.direction + wind * (1.0f / kSunPointReach);
}
