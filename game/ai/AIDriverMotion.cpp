/*
 * Works out a driver's velocity and body lean without a physics simulation. Accelerate settles the
 * speed for the frame and passes it to UpdateVelocity, which turns it into a vector toward the aim
 * point; the position itself is not advanced here. CurveSpeedLimit offers a cap from the curves
 * ahead and leaves its use to the caller. The lifted, airborne and reversing flags persist between
 * frames and can override the speed that was asked for. The lean follows the separate motion
 * estimate and affects the shown pose, not the movement.
 */
#include "game/ai/AIDriver.h"

#include "game/agents/ZoneValueSet.h"
#include "game/ai/AIPlanar.h"
#include "game/vehicles/MVehicle_G.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSpeedTableKmh[20] = {15.0f,  45.0f,  45.0f,  60.0f,  75.0f,  100.0f, 120.0f,
                                      130.0f, 140.0f, 160.0f, 170.0f, 175.0f, 180.0f, 185.0f,
                                      190.0f, 195.0f, 200.0f, 205.0f, 210.0f, 220.0f};
constexpr float kCurveReach = 35.0f;
constexpr float kDegrees = 0.017453292f;
constexpr float kFinishedFloor = 4.0f;
constexpr float kGravity = 9.81f;
constexpr float kReverseSpeed = 15.0f;
// In the air the car keeps its heading (20 parts of its velocity to one of the aim) and its
// horizontal speed.
constexpr float kAirHeading = 20.0f;
constexpr float kAirDamping = 1.015f;
constexpr float kTornadoLift = 15.0f;
constexpr float kTornadoSpin = 5.0f;

} // namespace

void FillSpeedTable(float (&table)[20])
{
    // Entry i serves radii from 5i up to 5i + 5 m; entry 3 turns 60 km/h into about 16.7 m/s.
    for (int i = 0; i < 20; ++i)
        table[i] = kSpeedTableKmh[i] / 3.6f;
}

// The angle is pulled against the input and settles where 10 * angle = -gain * input: a gain of 20
// and an input of 1 lead to -2 degrees. The damping exponent follows dt, so a frame of 1/30 s
// divides the rate by the factor squared.
void LeanSpring(float dt, float input, float gain, float damping, float limit, float& angle, float& rate)
{
    rate -= (gain * input + 10.0f * angle) * dt;
    // The damping factor divides the rate once per 60th of a second.
    rate /= std::pow(damping, dt * 60.0f);
    angle = std::clamp(angle + rate * dt, -limit, limit);
}

// Several of these conditions can hold at once, so the order of the tests decides which one is
// reported.
int32_t AIDriver::RecoveryState() const
{
    if (recovering != 0)
        return 4;
    if (checkpointResetWait != 0)
        return 3;
    if (recoveryTimer >= 0.0f)
        return 2;
    return reversing != 0 ? 1 : 0;
}

// Treats the listed curves as one arc whose radius is the summed length over the summed signed
// angle. A 40 m curve of 90 degrees gives 40 / 1.571, about 25.5 m, hence entry 5: 100 km/h or
// 27.8 m/s.
float AIDriver::CurveSpeedLimit()
{
    if (curveCount <= 0) {
        curveCount = 0;
        return -1.0f;
    }
    float length = 0.0f;
    float angle = 0.0f;
    for (int32_t i = 0; i < curveCount; ++i) {
        length += curves[i].length;
        angle += curves[i].angle * kDegrees;
    }
    // Turns that cancel out leave no radius: no limit rather than a division by zero.
    if (angle == 0.0f)
        return -1.0f;
    const float radius = std::fabs(length / angle);
    // The range test comes before the cast because a tiny angle gives a huge radius, and
    // converting that to an integer could overflow.
    const auto index = radius >= 100.0f ? 19 : static_cast<int32_t>(std::trunc(radius / 5.0f));
    const Vec2f at{position.x, position.z};
    // Distant curves set no limit yet. A second curve 20 m long counts from within 55 m.
    const bool nearFirst = (Vec2f{curves[0].x, curves[0].z} - at).Length() < kCurveReach;
    const bool nearSecond =
        curveCount >= 2 && (Vec2f{curves[1].x, curves[1].z} - at).Length() < curves[1].length + kCurveReach;
    return nearFirst || nearSecond ? speedTable[std::clamp(index, 0, 19)] : -1.0f;
}

void AIDriver::Accelerate(float dt, float target, const AIMotionWorld& world)
{
    float s = kinematicVelocity.LengthXZ();
    // A finished driver ignores the target. It brakes in proportion to its speed, losing 1 m/s at
    // 20 m/s over 0.1 s, and the floor of 4 m/s keeps it rolling until it reaches its parking
    // place.
    if (progress.state == RacerProgress::kFinished) {
        if (MVehicle_G* car = Vehicle())
            car->ResetPilot();
        // Returning here skips UpdateVelocity, which would give the zeroed velocity a heading and
        // gravity again.
        if (mainPath.finishReached != 0) {
            previousKinematicPosition = position;
            kinematicVelocity = Vec3f();
            progress.state = kParkedState;
            return;
        }
        s = std::max(s - 0.5f * s * dt, kFinishedFloor);
    } else if (s < target) {
        // Resistance grows with forward speed: an acceleration of 5 leaves 3 at 20 m/s and nothing
        // at 50 m/s, so the target may never be reached.
        const float along = Vec3f::Dot(kinematicVelocity, forward);
        const float a = along > 0.0f ? profile.acceleration - 0.1f * along : profile.acceleration;
        s = std::min(s + dt * a, target);
    } else {
        // 0.9985 per started millisecond, step by step, never below the target.
        const auto steps = static_cast<int32_t>(std::ceil(dt * 1000.0f));
        // A dt of 0.0165 s gives 17 steps and keeps about 97.5 % of the speed.
        for (int32_t i = 0; i < steps && s > target; ++i)
            s *= 0.9985f;
        s = std::max(s, target);
    }
    UpdateVelocity(dt, s, world);
}

void AIDriver::UpdateVelocity(float dt, float speed, const AIMotionWorld& world)
{
    float s = speed;
    const Vec3f a = PlanarUnit(aimPoint - position);
    Vec3f c = PlanarUnit(kinematicVelocity);
    // A car at rest has no direction of travel, so its facing stands in.
    if (c.LengthSq() == 0.0f)
        c = PlanarUnit(forward);
    Vec3f direction;
    if (airborne != 0) {
        direction = c * kAirHeading + a;
        // The horizontal speed of the jump is kept, only slowly given up.
        const float previous = kinematicVelocity.LengthXZ();
        s = previous + (s - previous) / kAirDamping;
    } else {
        // The sum of two unit vectors halves the angle between them: an aim 40 degrees off turns
        // the car by 20 in this call, whatever dt is.
        direction = c + a;
        const float length = kinematicVelocity.Length();
        if (world.hasVehicle && length > 1e-6f) {
            // g is the sine of the slope being driven and M that of the steepest climb. Downhill
            // adds speed. Uphill, a minimum speed keeps the car from stalling: at the default
            // climbing angle, M is about 0.57, so 10 m/s applies above roughly 10 degrees and 20
            // m/s above roughly 29.
            const float g = kinematicVelocity.y / length;
            const float M = std::sin(world.climbAngle);
            if (g < 0.0f && M > 1e-6f)
                s += 2.0f * std::fabs(g) * profile.acceleration / M * dt;
            else if (g > 0.3f * M)
                s = g > 0.85f * M ? std::max(s, 20.0f) : std::max(s, 10.0f);
        }
    }
    // Lift and spin replace steering and gravity for this frame, hence the early return. The
    // default radius of 0 keeps this branch off when there is no tornado.
    if (world.tornadoDistance < world.tornadoRadius) {
        kinematicVelocity.y += kTornadoLift * dt;
        lifted = 1;
        orientation = Quat::Mul(Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, kTornadoSpin * dt), orientation);
        if (world.damageSets != nullptr) {
            // Adding 1 takes a zone from 0 to its top in one call, while the other set needs two
            // seconds at 0.5 a second. Index 2 is used, so damageSets must lead to at least three
            // sets.
            AddDamageValues(world.damageSets[MVehicle_G::kDamageSet], 1.0f);
            AddDamageValues(world.damageSets[2], 0.5f * dt);
        }
        return;
    }
    // The flag outlasts the tornado and holds the horizontal speed at 0 during the fall; the first
    // call on the ground clears it and marks the car as stuck.
    if (lifted != 0) {
        s = 0.0f;
        if (airborne == 0) {
            lifted = 0;
            stuck = 1;
        }
    }
    // Coming after the lift handling, this also overrides a speed just set to 0.
    if (reversing != 0) {
        direction = -forward;
        s = kReverseSpeed;
    }
    // A heading and an aim that are exactly opposite cancel out, and dividing by that length would
    // give no valid direction.
    const float length = direction.Length();
    const Vec3f unit = length > 1e-6f ? direction / length : PlanarUnit(forward);
    // The assignment below replaces the whole vector, so the vertical speed is saved first;
    // otherwise a fall would start afresh in each frame.
    const float previousHeight = kinematicVelocity.y;
    kinematicVelocity = unit * s;
    kinematicVelocity.y = previousHeight - kGravity * dt;
}

void AIDriver::ResetLean()
{
    for (int i = 0; i < 3; ++i)
        leanAngles[i] = leanRates[i] = 0.0f;
    lean = Quat();
}

void AIDriver::UpdateLean(float dt, bool twoWheeler)
{
    if (Vehicle() == nullptr) {
        ResetLean();
        return;
    }
    const Vec3f f = Quat::RotateVector(orientation, {0.0f, 0.0f, 1.0f});
    const Vec3f side = Quat::RotateVector(orientation, {1.0f, 0.0f, 0.0f});
    const float along = Vec3f::Dot(acceleration, f);
    const float across = Vec3f::Dot(acceleration, side);
    LeanSpring(dt, along, 20.0f, 1.04f, twoWheeler ? 3.5f : 2.0f, leanAngles[0], leanRates[0]);
    // The sideways input has the opposite sign for a two-wheeler, which therefore leans the other
    // way from a car, and up to 45 degrees instead of 6.
    if (twoWheeler)
        LeanSpring(dt, across, 20.0f, 1.05f, 45.0f, leanAngles[1], leanRates[1]);
    else
        LeanSpring(dt, -across, 18.0f, 1.05f, 6.0f, leanAngles[1], leanRates[1]);
    LeanSpring(dt, -across, 10.0f, 1.06f, 45.0f, leanAngles[2], leanRates[2]);
    // The lean is kept in the body's own frame: the shown rotation applies it before the
    // orientation.
    const Quat pitch = Quat::FromAxisAngle({1.0f, 0.0f, 0.0f}, leanAngles[0] * kDegrees);
    const Quat roll = Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, leanAngles[1] * kDegrees);
    const Quat yaw = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, leanAngles[2] * kDegrees);
    // Rotations do not commute: here the pitch acts first, then the roll, then the yaw, and
    // another order would show another pose.
    lean = Quat::Mul(yaw, Quat::Mul(roll, pitch));
}
