/*
 * Turns one step's controls and vehicle state into pedal values, with two small helpers for the
 * hold brake and the network time factor. ComputePedals depends on its order: the combined brake
 * limits the throttle, and the finished throttle decides the boost request. No state is kept
 * between calls.
 */
#include "game/vehicles/VehiclePedals.h"

#include <algorithm>

namespace {

float PedalClamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

} // namespace

PedalValues ComputePedals(const PedalInputs& in)
{
    PedalValues out;
    const bool disabled = in.wrecked || in.drowned;
    // In reverse the accelerator brakes and the brake pedal drives backwards.
    const float drive = in.reversing ? in.brake : in.accelerator;
    const float stop = in.reversing ? in.accelerator : in.brake;
    out.brakeSide = in.wrecked ? 1.0f : std::max(stop, 0.0f);
    out.forward = disabled || in.gaugeLocked ? 0.0f : std::max(drive, 0.0f);
    out.handbrake = in.handbrakeEntry >= 0.1f && in.handbrakeDown && !disabled ? 1.0f : 0.0f;
    out.combined = 1.0f - (1.0f - out.brakeSide) * (1.0f - out.handbrake);
    // Only braking above one half counts, so doubling it below spans 0 to 1. Combined 0.7 gives
    // 0.2, hence clutch 0.6, and drive 0.8 leaves throttle 0.4 before the offset.
    const float braking = PedalClamp01(out.combined - 0.5f);
    out.clutch = in.wrecked ? 0.0f : PedalClamp01(1.0f - 2.0f * braking);
    if (in.collisionBrake || disabled || (in.localPlayer && in.missionOver))
        out.brake = 1.0f;
    else
        out.brake = std::max(in.holdBrake, stop);
    if (!in.collisionBrake && !disabled && !in.gaugeLocked && in.pilotAllows)
        out.throttle = std::max(PedalClamp01(drive - 2.0f * braking) - in.throttleOffset, 0.0f);
    out.steering = disabled ? 0.0f : in.steering;
    out.lean = disabled ? 0.0f : in.lean;
    if (in.boostEntry >= 0.5f && !disabled && in.localPlayer && in.boostDown && !in.gaugeLocked) {
        out.boost = 1.0f;
        out.boostRequest = out.throttle > 0.5f;
    }
    return out;
}

float ComputeHoldBrake(float speed, float holdSpeed, float throttle)
{
    if (speed >= holdSpeed)
        return 0.0f;
    // With holdSpeed 3, speed 2.5 and throttle 0.1 the result is 0.5 × 0.6 = 0.3.
    const float h = 1.0f - PedalClamp01(speed - (holdSpeed - 1.0f));
    return h * (1.0f - PedalClamp01(4.0f * throttle));
}

float NetworkTimeFactor(float replicated, float current)
{
    // A lead of 175 gives x = 0.5 and a factor of 1.025.
    const float x = (replicated - current - 50.0f) * 0.004f;
    if (x > 1.0f)
        return 1.05f;
    if (x >= 0.0f)
        return 1.0f + 0.05f * x;
    return 1.0f;
}
