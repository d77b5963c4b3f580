#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The pure pieces of the vehicle mover's steering, lean and body forces, kept apart so that the
/// rules can be checked one by one. Body frame: x the side axis, y up, z forward.

/// One steering channel's step toward target t: the change is limited to ±rate × dt, the rate
/// being `opposite` when x and t have opposite signs, `back` when |x| > |t| and `grow` otherwise;
/// then x is damped toward x + change with factor `damping`.
float StepSteerChannel(float x, float t, float grow, float back, float opposite, float damping, float dt);

/// The steering target of a stick value s: s × |s|.
inline float SteerTarget(float s) { return s * (s < 0.0f ? -s : s); }

/// The two front wheels' headings of a steered direction (body frame). With fewer than 3 wheels,
/// or a direction within 0.001 of straight ahead, both take it unchanged; otherwise each wheel
/// heads across the line from the turning centre (where the front axle's perpendicular to the
/// steered direction meets the rear axle's line) to its own point.
void SplitFrontDirections(const Vec3f& steered, uint32_t wheelCount, const Vec3f& leftWheel, const Vec3f& rightWheel,
                          const Vec3f& leftRear, const Vec3f& rightRear, Vec3f& left, Vec3f& right);

/// The axis (times the angle) that turns unit vector from onto unit vector to; zero when they
/// are parallel.
Vec3f RotationAxisBetween(const Vec3f& from, const Vec3f& to);

/// The limit that the steering tilt keeps, in radians per degree of the parameter (kept as the
/// vehicles' tuning was made with it, not π/180).
inline constexpr float kTiltDegree = 0.017452778f;

/// The largest display lean of a two-wheeler, radians.
inline constexpr float kMaxDisplayLean = 1.04f;

/// The display orientation of a leaning two-wheeler: the body rolled about its forward axis by
/// the lean (kept within ±1.04 rad), blended back to the body as it turns upside down.
Quat DisplayLeanOrientation(const Quat& body, float lean);

/// The water drag factor of a wheel at water depth d: 0.2 × shallow when from < d ≤ deep, 0.2 ×
/// deepFactor when d > deep, else 0.
float WaterDragFactor(float depth, float from, float deep, float shallow, float deepFactor);

/// The drag force of a body-space-scaled velocity u: −min(|u|, cap)² × gain × u / |u|; zero
/// below 0.0001.
Vec3f CappedDrag(const Vec3f& u, float cap, float gain);

/// The turning of one front wheel of the body shake: the sine phase of its bump timer.
struct ShakeWheel {
    float kick = 0.0f;     ///< the angular kick's size along the wheel's axis
    float offset = 0.0f;   ///< the bump offset shown in the suspension
    float value = 0.0f;    ///< the contact's height offset
};
/// One wheel's shake from the speed, compression, bump amplitude, roughness and the phase φ.
ShakeWheel ComputeShakeWheel(float speed, float compression, float amplitude, float roughness, float phase,
                             float kickGain, float offsetGain, float valueGain);
