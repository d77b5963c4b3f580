#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec4f.h"

#include <cstdint>

/// The whole motion of a rigid body at one instant, one record so that the integrators can save,
/// restore and average states: orientation, centre-of-mass position with the running
/// compensation of its summation, velocities, accelerations, and up to seven extra coordinates
/// of the owner (wheel angles and the like) with their rates. Plain value; world units, seconds.
struct MotionState {
    static constexpr int32_t kMaxExtras = 7;

    Quat orientation;
    Vec4f position;
    Vec4f compensation;
    Vec4f velocity;
    Vec4f angularVelocity;
    Vec4f acceleration;
    Vec4f angularAcceleration;
    float extras[kMaxExtras] = {};
    int32_t extraCount = 0;
    float extraRates[8] = {};
    float extraThresholds[8] = {};
    float extraAccelerations[8] = {};

    /// Moves positions by velocity × h with compensated summation (only while |v|² exceeds
    /// speedThreshold), turns the orientation by ω × h in the world frame (only while |ω|²
    /// exceeds angularThreshold) and advances every extra coordinate whose rate passes its threshold.
    void AdvancePositions(float h, float speedThreshold, float angularThreshold);
    /// Velocities and extra rates from the accelerations over h.
    void AdvanceVelocities(float h);
    /// Velocity of a world point carried by the body: v + ω × (point − position).
    Vec3f PointVelocity(const Vec3f& point) const;

    /// Componentwise (a + b) / 2 of the velocities (linear, angular, extra rates in use).
    void AverageVelocities(const MotionState& other);
    /// Componentwise (a + b) / 2 of the accelerations (linear, angular, extra accelerations in use).
    void AverageAccelerations(const MotionState& other);
    /// Takes over the velocities (linear, angular, extra rates) of another state.
    void CopyVelocities(const MotionState& other);
    /// Takes over the positions, orientation and extra coordinates of another state.
    void CopyPositions(const MotionState& other);
};

/// Scales v and w down to length limit when they are longer; nothing for a limit of 0 or less.
void ClampMotionSpeeds(MotionState& state, float limit);
