/*
 * Computes steering, lean, drag and shake values from the arguments alone, so the functions need
 * no order of calls. SplitFrontDirections builds on the local HeadingAround, once per front wheel.
 * Vectors of almost no length get a fixed fallback instead of a division.
 */
#include "game/vehicles/VehicleSteering.h"

#include "engine/maths/ScalarMath.h"

#include <algorithm>
#include <cmath>

float StepSteerChannel(float x, float t, float grow, float back, float opposite, float damping, float dt)
{
    float rate = grow;
    if (x * t < 0.0f)
        rate = opposite;
    else if (std::fabs(x) > std::fabs(t))
        rate = back;
    // A negative rate would turn the clamp's bounds round, so it counts as 0. Rate 2 and dt 0.1
    // allow a change of 0.2.
    const float limit = std::max(rate, 0.0f) * dt;
    const float change = std::clamp(t - x, -limit, limit);
    return DampFloatTowards(x, x + change, damping, dt);
}

namespace {

/// The wheel's heading across the line from the turning centre c to the wheel, pointing forward.
Vec3f HeadingAround(const Vec3f& c, const Vec3f& wheel, const Vec3f& fallback)
{
    const float rx = wheel.x - c.x;
    const float rz = wheel.z - c.z;
    Vec3f h(-rz, 0.0f, rx);
    if (h.z < 0.0f)
        h = h * -1.0f;
    const float length = h.Length();
    return length > 1e-6f ? h / length : fallback;
}

} // namespace

void SplitFrontDirections(const Vec3f& steered, uint32_t wheelCount, const Vec3f& leftWheel, const Vec3f& rightWheel,
                          const Vec3f& leftRear, const Vec3f& rightRear, Vec3f& left, Vec3f& right)
{
    left = right = steered;
    if (wheelCount < 3 || std::fabs(steered.x) <= 0.001f)
        return;
    // The front axle's perpendicular to the steered direction: F + t (d.z, −d.x) in (x, z).
    const Vec3f front = (leftWheel + rightWheel) * 0.5f;
    const float rearZ = (leftRear.z + rightRear.z) * 0.5f;
    // The guard above keeps the divisor away from 0. Front z 1.5, rear z −1.5 and steered (0.6, 0,
    // 0.8) give t = 5, so the centre lies 4 to the +x side of the axle's middle, and the wheel on
    // that side turns more sharply.
    const float t = (rearZ - front.z) / -steered.x;
    const Vec3f centre(front.x + t * steered.z, 0.0f, rearZ);
    left = HeadingAround(centre, leftWheel, steered);
    right = HeadingAround(centre, rightWheel, steered);
}

Vec3f RotationAxisBetween(const Vec3f& from, const Vec3f& to)
{
    Vec3f axis = Vec3f::Cross(from, to);
    const float sine = axis.Length();
    // Opposite vectors have no cross product either, so they also give zero.
    if (sine < 1e-6f)
        return Vec3f();
    const float angle = std::atan2(sine, Vec3f::Dot(from, to));
    return axis * (angle / sine);
}

Quat DisplayLeanOrientation(const Quat& body, float lean)
{
    const float roll = std::clamp(lean, -kMaxDisplayLean, kMaxDisplayLean);
    const Quat rolled = Quat::Mul(body, Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), roll));
    // The lean shows in full while the body's up axis has a y of 1/3 or more and is gone at 0; y =
    // 0.2 blends in 0.6 of it.
    const float upright = std::clamp(3.0f * Quat::RotateVector(body, Vec3f(0.0f, 1.0f, 0.0f)).y, 0.0f, 1.0f);
    return Quat::Slerp(body, rolled, upright);
}

float WaterDragFactor(float depth, float from, float deep, float shallow, float deepFactor)
{
    if (depth > deep)
        return 0.2f * deepFactor;
    if (depth > from)
        return 0.2f * shallow;
    return 0.0f;
}

Vec3f CappedDrag(const Vec3f& u, float cap, float gain)
{
    const float m = u.Length();
    if (m <= 0.0001f)
        return Vec3f();
    const float c = std::min(m, cap);
    // Length 10, cap 4 and gain 0.5 give a factor of −0.8, a force of 8.
    return u * (-c * c * gain / m);
}

ShakeWheel ComputeShakeWheel(float speed, float compression, float amplitude, float roughness, float phase,
                             float kickGain, float offsetGain, float valueGain)
{
    const float b = std::clamp(0.1f * speed, 0.0f, 1.0f);
    const float h = std::clamp(20.0f * compression, 0.0f, 1.0f);
    const float a = b * h * amplitude;
    const float r = b * h * roughness;
    // Maps phase −1 to 1 onto 0 to 1: at 1 the kick is full and value is 0, at −1 it is the other
    // way round.
    const float rise = (phase + 1.0f) * 0.5f;
    ShakeWheel out;
    out.offset = phase * offsetGain * 0.5f * r;
    out.kick = rise * a * kickGain;
    out.value = -a * (1.0f - rise) * valueGain;
    return out;
}
