/*
 * Turns a time of day and a weather factor into light levels and a light direction. The time
 * becomes a phase on the sun's circle, the phase a unit vector, and the vector's height drives the
 * levels. The levels take the signed height, while the directions use it mirrored above the
 * horizon, so the mirroring must come after them.
 */
#include "engine/render/DaylightState.h"

#include "engine/maths/Quat.h"
#include "engine/maths/ScalarMath.h"

#include <cmath>

namespace {

constexpr float kInverseDay = 1.1574074e-05f;
constexpr float kDayStart = 0.25f;
constexpr float kDayEnd = 0.9166667f;
constexpr float kNightOffset = 0.083333336f;
// The plane of the sun's circle leans by this angle (radians) from the vertical.
constexpr float kOrbitTilt = 0.75f;
constexpr float kSunLightScale = 3.00077f;
constexpr float kMinDirectionHeight = 0.05f;
constexpr float kLightLift = 0.25f;

float ElevationTerm(float height)
{
    return 10.0f - 9.5f * PowF(1.0f - SaturateF(4.0f * height), 64.0f);
}

float DaylightLevel(float height, float weather)
{
    const float top = height > 0.0f ? 0.5f : 0.1f;
    const float c = SaturateF(height);
    // The curve is 0 at the horizon, so the change of top there makes no jump: the level is 0.1 on
    // both sides.
    const float rise = 1.0f - PowF(1.0f - c, 4.0f);
    const float level = top * rise + 0.1f * (1.0f - rise);
    return level * (1.0f - rise * SaturateF(weather) * (2.0f - rise) * 0.25f);
}

Vec3f Unit(Vec3f v)
{
    v.SetLength(1.0f);
    return v;
}

} // namespace

float SunPhase(float seconds)
{
    const float t = seconds * kInverseDay;
    // Floor also wraps negative times: -3600 seconds gives about 0.958, which is 23:00.
    const float f = t - std::floor(t);
    if (f >= kDayStart && f <= kDayEnd)
        return kDayStart + (f - kDayStart) * 0.75f;
    // r is the part of a day since 22:00, counted across midnight: at 00:00 it is 0.083 and s is
    // 0.875; just before 06:00 s nears 1.25 and wraps to 0.25, where the day half starts.
    const float r = f > kDayEnd ? f - kDayEnd : f + kNightOffset;
    const float s = 0.75f + 1.5f * r;
    return s > 1.0f ? s - 1.0f : s;
}

Vec3f SunVector(float phase)
{
    const Vec3f down(0.0f, -CosF(kOrbitTilt), -SinF(kOrbitTilt));
    const Vec3f axis = Vec3f::Cross(down, Vec3f(1.0f, 0.0f, 0.0f));
    // Half of the turn 2 pi x phase, as a quaternion needs: phase 0 gives down and 0.5 the highest
    // point, y = cos 0.75, about 0.73.
    const float half = kPiF * phase;
    const float s = SinF(half);
    return Quat::RotateVector(Quat{axis.x * s, axis.y * s, axis.z * s, CosF(half)}, down);
}

void UpdateDaylight(DaylightState& state, float seconds, float weather)
{
    const Vec3f sun = SunVector(SunPhase(seconds));
    state.constantFactors[0] = 0.4f;
    state.constantFactors[1] = 0.5f;
    state.constantFactors[2] = 1.0f;
    float height = sun.y;
    state.elevationTerm = ElevationTerm(height);
    state.level = DaylightLevel(height, weather);
    state.sunLightIntensity = state.level * kSunLightScale;

    state.sun.dayFlag = height > 0.0f ? 1 : 0;
    if (height <= 0.0f)
        height = -height;
    // Raising y changes the vector's length, so it is made unit again.
    const Vec3f direction = Unit({sun.x, MaxF(height, kMinDirectionHeight), sun.z});
    SetSunDirection(direction, state.sun);
    state.lightDirection = Unit(direction + Vec3f(0.0f, kLightLift, 0.0f));
    state.levelThird = state.level * 0.33f;
    state.levelBright = state.level * 20.0f;
}
