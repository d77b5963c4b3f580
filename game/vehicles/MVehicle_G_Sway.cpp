/*
 * Sways the pilot on a damped spring driven by the vehicle's velocity and acceleration, and
 * submits ground shadows for the body and the wheels. The sway step keeps its raw state in world
 * space and shows a clamped, smoothed copy of it. The shadow methods read the contact points and
 * compressions that the wheel code leaves behind, so they draw nothing until wheelsPlaced is set.
 * Their fade factors persist between calls, which lets a shadow grow back in after it was cut to
 * zero.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/agents/Agent_Z.h"
#include "game/vehicles/VehicleServices.h"
#include "game/weather/WeatherClasses.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSwaySpring = 50.0f;
constexpr float kSwayLiftDamping = 5.0f;
constexpr float kSwayDamping = 5.0f;
constexpr float kSwayShownRate = 1.05f;
/// The shown offset stays within this box sideways and lengthways, and the pilot rises at most
/// this much and sinks at most this much (only while moving).
constexpr float kSwaySide = 0.05f;
constexpr float kSwayRise = 0.1f;
constexpr float kSwaySink = 0.1f;
/// Shadows fade in at this rate a second.
constexpr float kShadowFadeRate = 3.0f;
constexpr float kBodyShadowReach = 200.0f;
constexpr float kWheelShadowReach = 20.0f;
constexpr float kInTheAir = 1e-6f;

/// The mission states of a race's start sequence, which show the shadows whatever the distance.
bool ShadowsForced(VehicleServices* services)
{
    const int32_t state = services != nullptr ? services->GetMissionStatus() : 0;
    return state >= 2 && state <= 4;
}

FakeShadows_G* ShadowBatch(VehicleServices* services)
{
    return services != nullptr ? services->GetFakeShadows() : nullptr;
}

} // namespace

void MVehicle_G::ResetSwayAndShadows()
{
    swayOffset = swayShown = swayVelocity = Vec3f();
    bodyShadowFade = 1.0f;
    std::fill(std::begin(wheelShadowFade), std::end(wheelShadowFade), 1.0f);
}

// The lift grows with speed and then levels off: speed 4 gives 0.02, and from 10 upwards it stays
// at 0.05.
void MVehicle_G::GetPilotLift(Vec3f& out) const
{
    out = Vec3f(0.0f, std::min(0.005f * velocity.Length(), 0.05f), 0.0f);
}

void MVehicle_G::StepBodySway(float dt)
{
    // Rejects zero, negative and NaN steps, since the acceleration below divides by dt.
    if (!(dt > 0.0f))
        return;
    Vec3f lift;
    GetPilotLift(lift);
    const Vec3f target = Quat::RotateVector(orientation, lift);
    acceleration = (velocity - prevVelocity) / dt;
    prevVelocity = velocity;
    swayVelocity += (target - swayOffset) * (dt * kSwaySpring);
    const Vec3f up = Quat::RotateVector(orientation, Vec3f(0.0f, 1.0f, 0.0f));
    const Vec3f forward = Quat::RotateVector(orientation, Vec3f(0.0f, 0.0f, 1.0f));
    const Vec3f side = Quat::RotateVector(orientation, Vec3f(1.0f, 0.0f, 0.0f));
    // Acceleration along up and forward pushes the pilot the opposite way, the upward part five
    // times as strongly, while the sideways part pushes along with it.
    swayVelocity -= up * (kSwayLiftDamping * dt * Vec3f::Dot(acceleration, up));
    swayVelocity -= forward * (dt * Vec3f::Dot(acceleration, forward));
    swayVelocity += side * (dt * Vec3f::Dot(acceleration, side));
    swayVelocity -= swayVelocity * (kSwayDamping * dt);
    swayOffset += swayVelocity * dt;
    // The limits belong to the vehicle's own axes, so the offset is turned into them and back
    // again. Only the shown copy is clamped; swayOffset keeps its full swing. At speed 0.5 the
    // downward limit is 0.05, and at standstill it is zero.
    Vec3f local = Quat::InvRotateVector(orientation, swayOffset);
    local.x = std::clamp(local.x, -kSwaySide, kSwaySide);
    local.z = std::clamp(local.z, -kSwaySide, kSwaySide);
    local.y = std::clamp(local.y, -std::min(kSwaySink * velocity.Length(), kSwaySink), kSwayRise);
    swayShown.DampTowards(Quat::RotateVector(orientation, local), kSwayShownRate, dt);
}

void MVehicle_G::UpdateBodySway(float dt)
{
    if (IsPilotEjected() || GetPilot() == nullptr)
        return;
    StepBodySway(dt);
    const Vec3f seat = position - Quat::RotateVector(orientation, Vec3f(0.0f, params[9], 0.0f));
    PlacePilot(seat + GetPilotSwayOffset(), orientation);
}

void MVehicle_G::UpdateBodyShadow(const Vec3f& d, const Vec3f& n, float s, float dt)
{
    if (isPlayerVehicle != 0 || wheelsPlaced == 0)
        return;
    VehicleServices* services = VehicleServices::Current();
    const bool forced = ShadowsForced(services);
    if (!forced) {
        // Without a mover step the fade keeps its value, whereas the distance, node and airborne
        // exits cut it to zero, so the shadow has to fade in again.
        if (moverStepped == 0)
            return;
        if (viewDistance > kBodyShadowReach) {
            bodyShadowFade = 0.0f;
            return;
        }
    }
    if (GetNode().Get() == nullptr) {
        bodyShadowFade = 0.0f;
        return;
    }
    if (wheelCount < 2)
        return;
    if (!forced && wheelCompression[0] < kInTheAir && wheelCompression[1] < kInTheAir) {
        bodyShadowFade = 0.0f;
        return;
    }
    const int32_t k = std::min(wheelCount, 4);
    Vec3f centre;
    for (int32_t w = 0; w < k; ++w)
        centre += wheelContact[w];
    centre = centre / static_cast<float>(k) + Vec3f(0.0f, 0.1f, 0.0f);
    // A fade from zero takes a third of a second: with dt 0.1 it goes 0.3, 0.6, 0.9 and is then
    // held at 1.
    bodyShadowFade = std::clamp(bodyShadowFade + kShadowFadeRate * dt, 0.0f, 1.0f);
    const bool fourWheels = wheelCount > 3;
    if (FakeShadows_G* batch = ShadowBatch(services))
        batch->AddShadow(n, centre, axleTrack * 0.8f, (fourWheels ? 0.8f : 0.5f) * wheelBase, d,
                         s * (fourWheels ? 1.0f : 0.6f) * bodyShadowFade);
}

void MVehicle_G::UpdateWheelShadow(const Vec3f& n, int32_t wheel, const Vec3f& x, float s, float dt)
{
    if (wheel < 0 || wheel >= kWheelSlots)
        return;
    VehicleServices* services = VehicleServices::Current();
    const bool forced = ShadowsForced(services);
    if (!forced && viewDistance > kWheelShadowReach) {
        wheelShadowFade[wheel] = 0.0f;
        return;
    }
    if (wheelsPlaced == 0 || (!forced && moverStepped == 0))
        return;
    // Each wheel has its own fade, so one wheel leaving the ground loses its shadow while the
    // others keep theirs.
    if (GetNode().Get() == nullptr || (!forced && wheelCompression[wheel] <= kInTheAir)) {
        wheelShadowFade[wheel] = 0.0f;
        return;
    }
    const Vec3f centre = wheelContact[wheel] + Vec3f(0.0f, 0.02f, 0.0f) + x * wheelSideOffset[wheel];
    const int32_t j = wheel % 2;
    const float width = params[50 + j];
    const float length = 2.0f * 0.8f * params[48 + j];
    wheelShadowFade[wheel] = std::clamp(wheelShadowFade[wheel] + kShadowFadeRate * dt, 0.0f, 1.0f);
    const Vec3f d = Quat::RotateVector(orientation, wheelHeading[wheel]);
    if (FakeShadows_G* batch = ShadowBatch(services))
        batch->AddShadow(n, centre, width, length, d, wheelShadowFade[wheel] * s * 0.5f);
}
