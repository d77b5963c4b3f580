/*
 * Computes gearing, engine torque and clutch engagement straight from the parameter block, keeping
 * no state. WheelTorqueAtSpeed joins the parts: road speed and mean driven radius give engine
 * speed, the torque curve gives torque, and the gear scales it.
 */
#include "game/vehicles/VehicleDriveLine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMostForwardGears = 7;
constexpr int32_t kTorqueCurvePoints = 11;
constexpr float kDriveTwoPi = 6.2831855f;

} // namespace

int32_t ForwardGearCount(const float* p)
{
    // Rounds to the nearest gear, 5.6 to 6, and clamps before the integer conversion.
    const float gears = std::floor(p[348] + 0.5f);
    return static_cast<int32_t>(std::clamp(gears, 0.0f, static_cast<float>(kMostForwardGears)));
}

float TotalGearRatio(const float* p, int32_t gear)
{
    if (gear == 0)
        return 1.0f;
    if (gear < 0)
        return p[350] * p[349];
    // Gear 3 reads entry 353; gears above 7 keep reading entry 357.
    return p[349] * p[350 + std::min(gear, kMostForwardGears)];
}

float GearFactor(const float* p, int32_t gear)
{
    if (gear == 0)
        return 1.0f;
    if (gear < 0)
        return p[358];
    return p[358 + std::min(gear, kMostForwardGears)];
}

float EngineTorqueAt(const float* p, float rpm)
{
    const float top = p[323];
    const float x = top > 0.0f ? 10.0f * std::clamp(rpm / top, 0.0f, 1.0f) : 0.0f;
    // With a top of 6000, 4500 rpm gives x = 7.5, halfway between entries 344 and 345. At the top
    // i is 10, and the capped neighbour index stays on entry 347.
    const int32_t i = std::min(static_cast<int32_t>(std::floor(x)), kTorqueCurvePoints - 1);
    const float f = x - static_cast<float>(i);
    return p[326] * ((1.0f - f) * p[337 + i] + f * p[337 + std::min(i + 1, kTorqueCurvePoints - 1)]);
}

float GearChangeClutch(float clock, const float phases[3])
{
    if (clock == 0.0f)
        return 1.0f;
    float c = 0.0f;
    // With phases 0.2, 0.1 and 0.2, clock 0.1 gives about 0.5, 0.25 gives 0 and 0.4 about 0.5. A
    // first phase of 0 is skipped without dividing.
    if (clock < phases[0])
        c = 1.0f - clock / phases[0];
    else if (clock < phases[0] + phases[1])
        c = 0.0f;
    else
        c = phases[2] > 0.0f ? (clock - phases[0] - phases[1]) / phases[2] : 1.0f;
    return std::clamp(c, 0.0f, 1.0f);
}

bool IsFrontWheel(int32_t wheel) { return wheel == 0 || wheel == 2; }

float AxleEntry(const float* p, int32_t wheel, int32_t front, int32_t rear)
{
    return p[IsFrontWheel(wheel) ? front : rear];
}

bool IsWheelDriven(const float* p, int32_t wheel) { return AxleEntry(p, wheel, 45, 46) > 0.5f; }

float MeanDrivenRadius(const float* p, uint32_t wheelCount)
{
    float sum = 0.0f;
    int32_t count = 0;
    for (int32_t w = 0; w < static_cast<int32_t>(wheelCount); ++w)
        if (IsWheelDriven(p, w)) {
            sum += AxleEntry(p, w, 48, 49);
            ++count;
        }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

float WheelTorqueAtSpeed(const float* p, int32_t gear, float speed, float meanDrivenRadius)
{
    // MeanDrivenRadius returns 0 when no wheel is driven; this keeps it out of the division.
    if (meanDrivenRadius <= 0.0f)
        return 0.0f;
    const float ratio = TotalGearRatio(p, gear);
    const float rpm = speed * 60.0f / (meanDrivenRadius * kDriveTwoPi) * ratio;
    return EngineTorqueAt(p, rpm) * GearFactor(p, gear) * ratio;
}
