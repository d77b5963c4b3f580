/*
 * Gives a driver its speed limit and acceleration for one step, so that it holds to a planned race
 * time yet can close up near the player. Pace turns the remaining distance into a fraction of the
 * route, takes that fraction of the planned duration as the time left and divides distance by
 * time. CorrectSchedule shortens or stretches the plan now and then, and UpdateAcceleration runs
 * last because it may raise the limit just set. Plan, lateness, strength and timers live on in the
 * profile between calls.
 */
#include "game/ai/AIDriver.h"

#include <algorithm>
#include <cmath>

namespace {

// Pacing looks at the player within these distances: the straight distance replaces the route
// gap when it is 50 shorter, the catch-up runs 100 behind and 35 ahead of the player.
constexpr float kShortcut = 50.0f;
constexpr float kNearAhead = 100.0f;
constexpr float kNearBehind = 35.0f;
constexpr float kScheduleStep = 5.0f;
constexpr float kLateStrength = 1.1f;
constexpr float kLateCorrection = 1.25f;
// 100 km/h in m/s: a 0-100 time gives the acceleration.
constexpr float kHundredKmh = 27.777779f;
constexpr float kKmhToMsPacing = 0.2777778f;
constexpr float kStartOnly = 2.0f;
constexpr float kStartBlendEnd = 5.0f;

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

/// A value on roads and away from roads mixed by the road share m.
float Mix(const float (&values)[2], float m)
{
    return m * values[0] + (1.0f - m) * values[1];
}

} // namespace

void AIDriverProfile::CorrectSchedule(const AIPaceInput& in, float f, bool correctEarly, float& r)
{
    if (scheduleTimer < kScheduleStep) {
        scheduleTimer += in.dt;
        return;
    }
    // Projected finish minus target: 60 s on the clock with 50 s left against a target of 100 s is
    // 10 s late.
    lateness = in.raceClock + r - targetTime;
    if (lateness > 0.0f) {
        strength = kLateStrength;
    } else {
        strength = 1.0f;
        // This return leaves the timer full, so lateness is measured again on the next call
        // instead of 5 s later.
        if (!correctEarly)
            return;
    }
    // Dividing by f takes the whole correction off the time left: 10 s late at f = 0.5 cuts the
    // plan by 25 s and r by 12.5 s.
    const float correction = kLateCorrection * lateness;
    if (f > 1e-6f) {
        plannedDuration = std::max(plannedDuration - correction / f, 1.0f);
        r = std::max(plannedDuration * f, 1.0f);
    }
    scheduleTimer = 0.0f;
}

float AIDriverProfile::Pace(const AIPaceInput& in, int32_t& routeChoice)
{
    acceleration = 0.0f;
    accelerationWork = 0.0f;
    routeChoice = 0;
    const float R = in.remaining;
    // A driver on no chain yet (no remaining distance) keeps its scale unknown.
    if (chainScale <= 0.0f && R > 0.0f)
        chainScale = 1.0f / R;
    if (!in.hasVehicle)
        return speedLimit;
    const float f = R * chainScale;
    float r = std::max(plannedDuration * f, 1.0f);
    const float gap = in.gap;
    const float dp = in.playerDistance;
    // With a gap of 200, a straight distance of 120 replaces it, while 160 does not.
    const float E = dp - std::fabs(gap) < -kShortcut ? dp : std::fabs(gap);
    switch (tier) {
    case 0:
    case 4:
        CorrectSchedule(in, f, true, r);
        break;
    case 2:
        // A positive gap allows up to 10% more time, reached at E = 100, which lowers the limit.
        if (gap > 0.0f) {
            r *= 1.0f + 0.1f * std::min(0.01f * E, 1.0f);
            strength = 1.0f;
        } else if (dp > kNearBehind) {
            if (in.rank < 3) {
                CorrectSchedule(in, f, true, r);
            } else {
                CorrectSchedule(in, f, false, r);
                r *= 1.0f - 0.15f * Clamp01(0.02f * E);
            }
        }
        routeChoice = gap < 0.0f && dp < kNearBehind ? 0 : 1;
        break;
    default:
        routeChoice = gap >= 0.0f || dp >= kNearBehind ? 1 : 0;
        CorrectSchedule(in, f, true, r);
        break;
    }
    // r cannot be zero: it is floored at 1 and loses at most 15% after that.
    float T = R * strength / r;
    // Near the end R shrinks while r stays at its floor, so the limit would sink towards zero
    // without this.
    if (R < 100.0f)
        T = std::max(T, in.planarSpeed);
    speedLimit = T;
    UpdateAcceleration(in, f);
    return speedLimit;
}

void AIDriverProfile::UpdateAcceleration(const AIPaceInput& in, float f)
{
    const float m = in.roadMix;
    const float own = Mix(in.ownZeroTo100, m);
    const float normal = own > 0.0f ? kHundredKmh / own : 0.0f;
    const bool near = tier != 4 && ((in.gap > 0.0f && in.playerDistance < kNearAhead)
                                    || (in.gap < 0.0f && in.playerDistance < kNearBehind));
    float computed = normal;
    catchUp = 1.0f;
    if (near) {
        const float D = 1.0f - f;
        float fade = 1.0f;
        bool plain = false;
        // An early driver loses the catch-up over the last fifth of the route: D = 0.85 halves e,
        // and beyond 0.9 it is skipped.
        if (lateness < 0.0f && D >= 0.8f) {
            if (D > 0.9f)
                plain = true;
            else
                fade = 1.0f - (D - 0.8f) * 10.0f;
        }
        if (!plain) {
            float e = 1.0f;
            if (tier >= 0 && tier <= 2)
                e = (1.0f - Clamp01(D * slowdownGain) * slowdownFloor) * fade;
            else if (tier == 3)
                e = 0.6f;
            catchUp = e;
            // The old limit is among the candidates, so the catch-up can raise it but never lower
            // it.
            speedLimit = std::max({e * Mix(in.playerTopSpeed, m) * kKmhToMsPacing, e * in.playerSpeed, speedLimit});
            // A player's vehicle without a 0-100 time leaves the driver its own.
            float playerTime = Mix(in.playerZeroTo100, m);
            if (playerTime <= 0.0f)
                playerTime = own;
            computed = playerTime > 0.0f ? kHundredKmh / (e * playerTime) : normal;
        }
    }
    if (startTimer < kStartBlendEnd)
        startTimer += in.dt;
    if (startTimer < kStartOnly) {
        acceleration = startAcceleration;
    } else if (startTimer < kStartBlendEnd) {
        // The weight falls from 1 at 2 s to 0 at 5 s, so 3.5 s mixes both halves equally and the
        // acceleration does not jump.
        const float w = (kStartBlendEnd - startTimer) / (kStartBlendEnd - kStartOnly);
        acceleration = w * startAcceleration + (1.0f - w) * computed;
    } else {
        acceleration = computed;
    }
}
