// The body forces of the vehicle mover: air drag on the body and its rotation, extra gravity and
// down-force, water and ground drag at the wheels, the body shake and the wind value.

#include "engine/geometry/WindVector.h"
#include "engine/maths/FastRandom.h"
#include "engine/play/PhysicWorld_Z.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleServices.h"
#include "game/vehicles/VehicleSteering.h"

#include <algorithm>
#include <cmath>

// Works per body axis: velocity and spin are turned into the body frame, scaled by one factor for
// each axis, then turned back to world space. This lets the car resist sideways motion differently
// from forward motion.
void IT_Dyn_VehicleMove_G::ApplyBodyDrag()
{
    // The blend runs from Param(99) at rest to Param(97) at speed Param(98) and above. A Param(98)
    // of zero or less skips the division and takes Param(97) straight away.
    const float f = Param(98) > 0.0f ? std::clamp(record.speed / Param(98), 0.0f, 1.0f) : 1.0f;
    float linearGain = AreAllWheelsOnGround() ? Param(92) : Param(93);
    float angularGain = (1.0f - f) * Param(99) + f * Param(97);
    if (record.wreckState != kIntact) {
        linearGain *= 0.01f;
        angularGain *= 0.01f;
    }
    const Quat& q = state.orientation;
    const float air = dragDensity * dragArea;
    const Vec3f v = Quat::InvRotateVector(q, state.velocity.Xyz());
    const Vec3f u = Quat::RotateVector(q, Vec3f::MulComponents(v, Vec3f(Param(94), Param(95), Param(96))));
    AddForce(CappedDrag(u, 100.0f, air * linearGain));
    const float b = std::fabs(record.steerChannels[1]);
    const Vec3f w = Quat::InvRotateVector(q, state.angularVelocity.Xyz());
    // The middle factor slides from Param(101) to Param(102) as the steering channel nears full,
    // so turning about the body's up axis can be damped differently while steering.
    const Vec3f spin = Quat::RotateVector(
        q, Vec3f::MulComponents(w, Vec3f(Param(100), (1.0f - b) * Param(101) + b * Param(102), Param(103))));
    AddTorque(CappedDrag(spin, 10.0f, air * angularGain));
}

// Airtime picks between two sets of gains, the first holding until Param(286) is reached. With a
// gravity of length 9.81, a factor of 9.81 adds the car's own weight once more.
void IT_Dyn_VehicleMove_G::ApplyExtraGravity()
{
    const bool early = record.airtime < Param(286);
    const float factor = early ? Param(287) : Param(288);
    const float gain = early ? Param(290) : Param(291);
    // The extra weight pulls along the world's gravity, whatever its sign convention.
    AddForce(gravity * (mass * factor / 9.81f));
    const Vec3f up = Quat::RotateVector(state.orientation, Vec3f(0.0f, 1.0f, 0.0f));
    // Down-force follows the car's own up axis, not the world's, and grows with forward speed.
    // Reversing gives none because the speed is floored at zero.
    AddForce(up * (-std::max(record.forwardSpeed, 0.0f) * mass * gain));
}

void IT_Dyn_VehicleMove_G::ApplyWheelDrag()
{
    if (record.wreckState != kIntact || ownerAgent == nullptr || world == nullptr ||
        world->GetGeneratedWorld() == nullptr || record.wheelCount == 0)
        return;
    // Without a local player, wheel 0 stands in for the whole set: one pass at the body's centre,
    // with forces multiplied by the wheel count. With four wheels that is one force of four times
    // the size.
    const bool everyWheel = record.hasLocalPlayer != 0;
    const uint32_t count = everyWheel ? record.wheelCount : 1;
    const float multiplier = everyWheel ? 1.0f : static_cast<float>(record.wheelCount);
    const Quat& q = state.orientation;
    const Vec3f centre = state.position.Xyz();
    const Vec3f side = Quat::RotateVector(q, Vec3f(1.0f, 0.0f, 0.0f));
    const float steerB = std::fabs(record.steerChannels[1]);
    // Starts as true and is cleared by the first wheel shallower than Param(580), so it stays set
    // when every wheel tested is deep. The test precedes the speed check below, so a car standing
    // still updates it too.
    record.deepWater = 1;
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t w = static_cast<int32_t>(i);
        const float depth = ownerAgent->wheelWaterDepth[w];
        if (depth < Param(580))
            record.deepWater = 0;
        const Vec3f point = everyWheel ? centre + Quat::RotateVector(q, WheelPoint(w)) : centre;
        const Vec3f v = state.velocity.Xyz() + Vec3f::Cross(state.angularVelocity.Xyz(), point - centre);
        const float speed = v.Length();
        // Skipping near-zero speed avoids dividing by it when the direction is formed.
        if (speed <= 0.001f)
            continue;
        const Vec3f dir = v / speed;
        if (depth != 0.0f) {
            record.deepestWaterDepth = std::max(record.deepestWaterDepth, depth);
            const float k = WaterDragFactor(depth, Param(579), Param(580), Param(576), Param(578));
            if (k != 0.0f)
                AddForceAtPoint(dir * (-k * mass * multiplier * std::sqrt(speed)), point);
        }
        const WheelSurface& ground = ownerAgent->wheelSurface[w];
        const float a = ground[WheelSurface::kWeightA];
        const float b = ground[WheelSurface::kWeightB];
        const float s = std::fabs(Vec3f::Dot(side, dir));
        // The load counts in full from about 3.03 upward, as 0.33 times that reaches 1. A wheel
        // with no load gets no ground drag.
        const float tau = std::clamp(0.33f * GetWheelLoad(w), 0.0f, 1.0f);
        // The first term grows with sliding, from 0 when moving along the car's length to 1 when
        // moving straight sideways. The second needs steering input.
        const float drag = s * ground[WheelSurface::kSideDrag] * (a * Param(153) + b * Param(129)) +
                           ground[WheelSurface::kRollingResistance] * steerB * (a * Param(154) + b * Param(130));
        if (drag != 0.0f && tau != 0.0f)
            AddForceAtPoint(dir * (-multiplier * speed * 0.03f * tau * mass * drag), point);
    }
}

void IT_Dyn_VehicleMove_G::UpdateBodyShake(MotionState& motion, float dt)
{
    const float b = std::clamp(0.1f * record.speed, 0.0f, 1.0f);
    const float e = std::clamp(0.2f * record.speed, 0.0f, 1.0f);
    const Vec3f up = Quat::RotateVector(motion.orientation, Vec3f(0.0f, 1.0f, 0.0f));
    Vec3f omega = motion.angularVelocity.Xyz();
    float sum = 0.0f;
    for (uint32_t i = 0; i < record.wheelCount; ++i) {
        const int32_t w = static_cast<int32_t>(i);
        const float compression = GetWheelLoad(w);
        const float amplitude = ownerAgent != nullptr ? ownerAgent->wheelSurface[w][WheelSurface::kBumpAmplitude] : 0.0f;
        const float roughness = ownerAgent != nullptr ? ownerAgent->wheelSurface[w][WheelSurface::kRoughness] : 0.0f;
        float& timer = record.bumpTimer[w];
        float& period = record.bumpPeriod[w];
        timer += dt;
        // The leftover time carries into the new period, which is redrawn until it is at least
        // that long. Its base shrinks with speed, from 1.1 at rest to 0.2 at speed 9, before the
        // random stretch.
        while (timer > period) {
            timer -= period;
            do
                period = (1.0f / (record.speed + 1.0f) + 0.1f) * (record.shakeRandom.Next() + 1.0f);
            while (period < timer);
        }
        const float phase = period > 0.0f ? std::sin(timer / period * 6.28f) : 0.0f;
        const ShakeWheel shake =
            ComputeShakeWheel(record.speed, compression, amplitude, roughness, phase, Param(663), Param(664), Param(665));
        record.bumpOffset[w] = shake.offset;
        record.bumpValue[w] = shake.value;
        Vec3f axis = Vec3f::Cross(Quat::RotateVector(motion.orientation, WheelPoint(w)), up);
        // A wheel point in line with the up axis gives a near-zero cross product, which is left
        // unscaled to avoid dividing by zero.
        if (axis.LengthSq() > 1e-6f)
            axis = axis / axis.Length();
        omega = omega + axis * shake.kick;
        sum += amplitude * std::clamp(20.0f * compression, 0.0f, 1.0f);
    }
    motion.angularVelocity = Vec4f(omega, motion.angularVelocity.w);
    // The countdown stops at rest and reaches its full rate at speed 5, where the 2.0 loaded below
    // lasts 0.4 time units. The jolt is set for the one step in which it runs out.
    record.joltTimer -= e * dt * 5.0f;
    if (record.joltTimer < 0.0f) {
        record.joltTimer = 2.0f;
        record.joltMagnitude =
            record.shakeRandom.Next() * (sum / static_cast<float>(std::max<uint32_t>(record.wheelCount, 1))) * b;
    } else {
        record.joltMagnitude = 0.0f;
    }
}

void IT_Dyn_VehicleMove_G::UpdateWind()
{
    VehicleServices* services = VehicleServices::Current();
    record.wind = services != nullptr && services->GetWeather() != nullptr ? WindVector * (dragArea * 7.2f) : Vec3f();
}
