/*
 * Derives the grip terms of a step from speed, braking and the parameter block, without state. Two
 * pairs of speed curves are blended by the braking share, one pair for each axle.
 */
#include "game/vehicles/VehicleGrip.h"

#include <algorithm>

namespace {

constexpr int32_t kSpeedCurvePoints = 10;
constexpr float kCurveSpeeds[kSpeedCurvePoints] = {0, 10, 20, 30, 40, 50, 75, 100, 150, 200};
constexpr int32_t kCurveA = 163;
constexpr int32_t kCurveB = 173;
constexpr int32_t kCurveC = 183;
constexpr int32_t kCurveD = 193;

float GripUnit(float x) { return std::clamp(x, 0.0f, 1.0f); }

/// 1 below 75 % of the limit, 0 above it, linear between.
float GripLoss(float speed, float limit)
{
    // A limit of 0 would divide by zero: the grip is lost from the start.
    if (limit <= 0.0f)
        return speed > 0.0f ? 0.0f : 1.0f;
    // With a limit of 40, speed 30 gives 1, 35 gives 0.5 and 40 gives 0.
    return GripUnit(1.0f - (speed - 0.75f * limit) / (0.25f * limit));
}

} // namespace

float SpeedCurveAt(const float* p, int32_t first, float kmh)
{
    if (kmh <= kCurveSpeeds[0])
        return p[first];
    for (int32_t i = 1; i < kSpeedCurvePoints; ++i)
        if (kmh <= kCurveSpeeds[i]) {
            // The points are unevenly spaced, so each interval divides by its own width: 60 km/h
            // lies 0.4 of the way from 50 to 75.
            const float f = (kmh - kCurveSpeeds[i - 1]) / (kCurveSpeeds[i] - kCurveSpeeds[i - 1]);
            return (1.0f - f) * p[first + i - 1] + f * p[first + i];
        }
    return p[first + kSpeedCurvePoints - 1];
}

GripInputs ComputeGripInputs(const float* p, float speed, float brake, float handbrake, float tarmacShare)
{
    GripInputs g;
    const float kmh = 3.6f * speed;
    g.s = GripUnit(0.05f * speed);
    g.q = GripUnit(1.0f - 0.05f * speed);
    // The loss limits are compared with speed in metres per second, whereas entry 278 and the
    // curves work in km/h.
    g.u = GripLoss(speed, p[151]);
    g.w = GripLoss(speed, p[127]);
    const float b = p[278] > 1e-6f ? GripUnit(1.0f - kmh / p[278]) : 1.0f;
    g.beta = b * b;
    // The three add up before clamping, so full brake alone already selects curves C and D
    // entirely.
    g.brakeShare = GripUnit(brake + handbrake + tarmacShare);
    const float e = g.brakeShare;
    g.frontGrip = (1.0f - e) * SpeedCurveAt(p, kCurveA, kmh) + e * SpeedCurveAt(p, kCurveC, kmh);
    g.rearGrip = (1.0f - e) * SpeedCurveAt(p, kCurveB, kmh) + e * SpeedCurveAt(p, kCurveD, kmh);
    return g;
}
