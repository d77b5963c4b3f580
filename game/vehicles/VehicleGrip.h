#pragma once

#include <cstdint>

/// What every wheel's grip terms of a step are made from (the vehicle's wheel coefficients):
/// the speed blends s and q, the two grip-loss blends u (entry 151) and w (entry 127), the
/// speed-blend weight β, the braking share and the grip of the front and the rear wheels.
struct GripInputs {
    float s = 0.0f;            ///< clamp(0.05 v, 0, 1)
    float q = 0.0f;            ///< clamp(1 − 0.05 v, 0, 1)
    float u = 0.0f;            ///< 1 below 75 % of entry 151, 0 above it
    float w = 0.0f;            ///< the same with entry 127
    float beta = 0.0f;         ///< b² with b = clamp(1 − km/h / entry 278, 0, 1)
    float brakeShare = 0.0f;   ///< E = clamp(brake + handbrake + tarmac share, 0, 1)
    float frontGrip = 0.0f;    ///< (1 − E) × curve A + E × curve C
    float rearGrip = 0.0f;     ///< (1 − E) × curve B + E × curve D
};

/// A speed curve of the block: the ten entries from first, at 0, 10, 20, 30, 40, 50, 75, 100,
/// 150 and 200 km/h, read linearly between neighbours and held past both ends.
float SpeedCurveAt(const float* params, int32_t first, float kmh);

/// The grip inputs at speed v (metres per second) with the brake, the handbrake and the mean
/// tarmac share of the wheels.
GripInputs ComputeGripInputs(const float* params, float speed, float brake, float handbrake, float tarmacShare);
