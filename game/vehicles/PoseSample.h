#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <string>

/// One pose of a vehicle as the pose capture records it: the body's world position and rotation,
/// each of four wheels' bone relative to the body (front left, back left, front right, back
/// right), the first player's engine speed (rpm), gear and speed (units per second), and the
/// network session clock (seconds). Angles are in degrees.
struct PoseSample {
    static constexpr int32_t kWheels = 4;

    Vec3f carPosition;
    Quat carRotation;
    Vec3f carAngles;
    Vec3f wheelPosition[kWheels];
    Quat wheelRotation[kWheels];
    Vec3f wheelAngles[kWheels];
    uint8_t wheelFound[kWheels] = {};
    float revs = 0.0f;
    int32_t gear = 0;
    float speed = 0.0f;
    float time = 0.0f;

    /// The pose a fraction t of the way from previous to current: positions, engine speed, speed
    /// and time straight, rotations by the power t of the relative rotation, the current gear;
    /// angles computed afresh; wheelFound left as out had it.
    static void Interpolate(PoseSample& out, const PoseSample& previous, const PoseSample& current, float t);
    /// The body's angles in the rotating X, Y, Z order, the wheels' in the rotating Y, X, Z order.
    void ComputeAngles();
    /// The sample's line of the capture file, numbered frame: 35 values, blank-separated, with
    /// four decimals (C locale) but for the frame and the gear; the wheel angles third to first;
    /// ends in "\r\n".
    std::string FormatLine(int32_t frame) const;
};
