/*
 * Runs one physics step of a vehicle body around the state kept in record. BeginStep takes speeds
 * from the motion, turns the controls into pedals and feeds gearbox, steering, throttle and
 * brakes. ApplyExternalForces adds weight, water, drag and wheel forces and notes the deepest
 * wheel water. ApplyForces probes the ground, advances timers, dirt, boost and grip, then hands
 * the pose to the owning vehicle. Boost requests and water depth are gathered in the first two
 * calls and cleared in ApplyForces, so the three rely on that order.
 */
#include "game/agents/BaseAgent_G.h"
#include "game/agents/LocalPlayer.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleServices.h"
#include "game/weather/WeatherClasses.h"

#include <algorithm>
#include <cmath>

namespace {

// Multiplied by the mass before use: a body of mass 1000 has its field force capped at 150000.
constexpr float kFieldLimitPerKg = 150.0f;
constexpr float kVehicleDegToRad = 0.017453292f;
constexpr float kDirtFloor = 0.05f;
constexpr float kRainWashes = 0.25f;
constexpr float kNormalDamping = 1.1f;
constexpr float kSlowNormalDamping = 1.05f;

float VehicleSpeedOf(const Vec4f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

/// The smoothed normal damped toward the probed one and made unit again when it can be.
void DampNormal(Vec3f& normal, const Vec3f& target, float k, float dt)
{
    normal.DampTowards(target, k, dt);
    // Two nearly opposite normals can cancel out while damping. A result of length 0.001 or less
    // is left as it is, since dividing by it would blow the components up.
    if (normal.LengthSq() > 1e-6f)
        normal = normal / normal.Length();
}

} // namespace

PedalInputs IT_Dyn_VehicleMove_G::GatherPedalInputs() const
{
    VehicleServices* services = VehicleServices::Current();
    const BoostGauge* gauge = services != nullptr ? services->GetLocalBoostGauge() : nullptr;
    PedalInputs in;
    in.accelerator = controls.slots[ControlRecord::kAccelerator].value;
    in.brake = controls.slots[ControlRecord::kBrake].value;
    in.handbrakeDown = controls.slots[ControlRecord::kHandbrake].down != 0;
    in.boostDown = controls.slots[ControlRecord::kBoost].down != 0;
    in.steering = controls.directionA.x;
    in.lean = controls.directionA.z;
    in.wrecked = record.wreckState != kIntact;
    in.drowned = record.drowned != 0;
    in.reversing = record.gear == -1;
    // Without a gauge the boost counts as unlocked.
    in.gaugeLocked = gauge != nullptr && gauge->locked != 0;
    // The pilot may drive in mode 0 or 4 while the action lies outside 37 to 40: action 36 passes,
    // 37 and 40 do not. Without an owner the field keeps its default.
    if (ownerAgent != nullptr)
        in.pilotAllows = (ownerAgent->pilotMode == 0 || ownerAgent->pilotMode == 4) &&
                         (ownerAgent->pilotAction < 37 || ownerAgent->pilotAction > 40);
    in.collisionBrake = record.collisionBrakeTimer > 0.0f;
    in.localPlayer = record.hasLocalPlayer != 0;
    if (services != nullptr && in.localPlayer) {
        const int32_t status = services->GetMissionStatus();
        in.missionOver = status == VehicleServices::kMissionFinished || status == VehicleServices::kMissionFailed;
    }
    in.holdBrake = record.holdBrake;
    in.throttleOffset = record.throttleOffset;
    in.handbrakeEntry = Param(396);
    in.boostEntry = Param(632);
    return in;
}

// Fills controls for the step. A held vehicle is cleared and returns before the owner is asked, so
// ControlsForStep cannot put input back. With an owner but no local player the old controls are
// left standing for ControlsForStep to work on.
void IT_Dyn_VehicleMove_G::ReadControls(float dt)
{
    // A vehicle its player has just put down is not driven until the player lets it go.
    if (held != 0) {
        ResetPadState(controls);
        return;
    }
    VehicleServices* services = VehicleServices::Current();
    if (record.hasLocalPlayer != 0) {
        // A movement object that is gone or frozen leaves the driver without controls.
        if (services == nullptr || !services->CopyPlayerControls(playerMove, controls))
            ResetPadState(controls);
    } else if (ownerAgent == nullptr) {
        ResetPadState(controls);
    }
    if (ownerAgent != nullptr)
        ownerAgent->ControlsForStep(controls, record.hasLocalPlayer != 0, dt, this);
}

void IT_Dyn_VehicleMove_G::BeginStep(MotionState& motion, float dt)
{
    // The block gives the wheels' springs, dampers and grip per unit of the vehicle's mass (the
    // ground reaction on a wheel multiplies its friction by the mass again): the body's soft
    // contacts are scaled by it.
    contactForceScale = mass;
    record.speed = VehicleSpeedOf(motion.velocity);
    // Speed along the body's own z axis, with a sign: sliding sideways at 20 gives speed 20 but
    // forwardSpeed 0, and rolling backwards gives a negative value.
    record.forwardSpeed = Vec3f::Dot(motion.velocity.Xyz(), Quat::RotateVector(motion.orientation, Vec3f(0, 0, 1)));
    float spin = 0.0f;
    int32_t driven = 0;
    for (uint32_t w = 0; w < record.wheelCount; ++w) {
        const bool front = w == 0 || w == 2;
        // A wheel counts as driven when its axle's entry, 45 for wheels 0 and 2 and 46 for the
        // others, is above zero and it has a rotor.
        if (Param(front ? 45 : 46) <= 0.0f || record.wheelRotor[w] < 0)
            continue;
        const int32_t r = record.wheelRotor[w];
        const float rate = motion.extraRates[r];
        // A rate under the rotor's threshold adds zero but still counts in the mean: rates 40 and
        // 0 over two driven wheels give 20.
        spin += std::fabs(rate) < motion.extraThresholds[r] ? 0.0f : rate;
        ++driven;
    }
    record.drivenWheelSpin = driven > 0 ? spin / static_cast<float>(driven) : 0.0f;

    // The clamp keeps acos within its domain when rounding pushes the normal's y past 1. A y below
    // zero is treated as a vertical slope.
    const float slope = std::acos(std::clamp(record.smoothedNormal.y, 0.0f, 1.0f));
    const float limit = Param(106) * kVehicleDegToRad;
    const float d = limit > 0.0f ? std::clamp(slope / limit, 0.0f, 1.0f) : 1.0f;
    // Grip stays at 1 up to 90% of the slope limit, then falls in a straight line to 0.2. With a
    // limit of 40 degrees, 36 gives 1, 38 gives 0.6, and 40 or more gives 0.2. A limit of zero or
    // less also gives 0.2.
    record.slopeGrip = std::clamp((1.0f - d) * 10.0f, 0.0f, 1.0f) * 0.8f + 0.2f;

    // The hold brake reads the throttle the driver gave last step.
    record.holdBrake = ComputeHoldBrake(record.speed, Param(662), pedals.throttle);
    // Controls come before pedals, and pedals before the gearbox, steering and throttle updates
    // below, so that those work from this step's input.
    ReadControls(dt);
    pedals = ComputePedals(GatherPedalInputs());
    // The request is only raised here. UpdateBoostGauge consumes and clears it, so it holds until
    // then even if the pedal state changes.
    if (pedals.boostRequest)
        record.boostRequested = 1;
    UpdateGearbox(dt);

    VehicleServices* services = VehicleServices::Current();
    float replicated = 0.0f;
    float current = 0.0f;
    velocityTimeFactor = 1.0f;
    if (record.hasLocalPlayer != 0 && services != nullptr && services->GetNetworkTimes(*this, replicated, current))
        velocityTimeFactor = NetworkTimeFactor(replicated, current);

    UpdateSteering(motion, dt);
    UpdateEngineThrottle(dt);
    UpdateBoostMultiplier();
    // Clears bit 0 of the wheel's probe flags and keeps the other bits. UpdateWheelStepData later
    // copies the whole word to the owner.
    for (int32_t w = 0; w < static_cast<int32_t>(record.wheelCount); ++w)
        if (ContactProbe* probe = WheelProbe(w))
            probe->flags &= ~1u;
    UpdateAntiLock(dt);
    UpdateBodyShake(motion, dt);
    UpdateWind();
    record.firstReference = Vec4f(0.0f, -Param(9), 0.0f, 1.0f);

    // A remote vehicle keeps the drowned state it already has. Otherwise the state is worked out
    // afresh: every wheel must be deeper than entry 580, so one shallow wheel, no wheels or no
    // owner gives 0.
    if (ownerAgent == nullptr || ownerAgent->isRemote == 0) {
        bool under = record.wheelCount > 0;
        for (uint32_t w = 0; w < record.wheelCount && ownerAgent != nullptr; ++w)
            under = under && ownerAgent->wheelWaterDepth[w] > Param(580);
        record.drowned = under && ownerAgent != nullptr ? 1 : 0;
    }
}

void IT_Dyn_VehicleMove_G::ApplyExternalForces()
{
    // A tornado wreck gets a downward push in place of buoyancy and the field force. With mass
    // 1000 and entry 287 at 10, the push is 40000.
    if (record.wreckState == kWreckedByTornado) {
        AddForce(Vec3f(0.0f, -1.0f, 0.0f) * (4.0f * mass * Param(287)));
    } else {
        // The water contact: buoyancy when immersed, the field force at most 150 g.
        ApplyBuoyancyIfImmersed(1.0f, 1.0f, 1.0f, 0.0f);
        uint32_t fieldFlags = 0;
        ApplyFieldClamped(fieldFlags, kFieldLimitPerKg * mass);
    }
    // The body's weight; the extra gravity and down-force of the parameter block add to it.
    AddForce(gravity * mass);
    ApplyExtraGravity();
    ApplyBodyDrag();
    ApplyAntiRoll();
    ApplySteeringForces();
    ApplyWheelDrag();
    ApplyNetCorrection();
    // Keeps the largest depth met since ApplyForces last zeroed it, for UpdateDirt to read.
    if (ownerAgent != nullptr)
        for (uint32_t w = 0; w < record.wheelCount; ++w)
            record.deepestWaterDepth = std::max(record.deepestWaterDepth, ownerAgent->wheelWaterDepth[w]);
}

// Changes the owner's dirt values. Water on the wheels washes and ends the update, so no dirt is
// gathered in that step. Rain of at least 0.25 washes too, but dirt can still be added after it.
void IT_Dyn_VehicleMove_G::UpdateDirt(float dt)
{
    if (ownerAgent == nullptr)
        return;
    ZoneValueSet& dirt = ownerAgent->damage[MVehicle_G::kDirtSet];
    if (record.deepestWaterDepth > 0.0f) {
        ReduceDamageValues(dirt, Param(596) * dt, kDirtFloor);
        return;
    }
    VehicleServices* services = VehicleServices::Current();
    const WeatherManager_G* weather = services != nullptr ? services->GetWeather() : nullptr;
    const float rain = weather != nullptr ? weather->rainAmount : 0.0f;
    if (rain >= kRainWashes)
        ReduceDamageValues(dirt, dt * rain * Param(597), kDirtFloor);
    if (!IsAnyWheelOnGround() || record.speed <= Param(593))
        return;
    float weight = 0.0f;
    for (uint32_t w = 0; w < record.wheelCount; ++w)
        weight += ownerAgent->wheelSurface[w][WheelSurface::kDirtWeight];
    weight /= static_cast<float>(record.wheelCount);
    // Gain grows with the speed above entry 593 and the mean dirt weight of the wheels' surfaces.
    // Speed 20, threshold 5, weight 0.5, entry 594 at 0.01 and dt 0.02 add 0.0015.
    AddDamageValues(dirt, dt * (record.speed - Param(593)) * weight * Param(594));
    ReduceDamageValues(dirt, Param(595) * dt, kDirtFloor);
}

// Heats the local player's gauge while boost is requested and cools it otherwise. A vehicle
// without that gauge keeps its boostActive value.
void IT_Dyn_VehicleMove_G::UpdateBoostGauge(float dt)
{
    VehicleServices* services = VehicleServices::Current();
    BoostGauge* gauge = services != nullptr && record.hasLocalPlayer != 0 ? services->GetLocalBoostGauge() : nullptr;
    if (gauge != nullptr) {
        if (record.boostRequested != 0) {
            record.boostActive = 1;
            gauge->boostTime += dt;
            HeatBoostGauge(*gauge, dt * Param(334));
        } else {
            record.boostActive = 0;
            const float rate = gauge->locked != 0 ? Param(336) : Param(335);
            // A fuller gauge cools faster: level 1 loses heat at 1.5 times the rate of level 0. A
            // locked gauge takes its rate from entry 336 instead of 335.
            CoolBoostGauge(*gauge, dt * (gauge->level * 0.5f + 1.0f) * rate);
        }
    }
    // Cleared even when there is no gauge, so that an old request cannot start a boost later.
    record.boostRequested = 0;
}

void IT_Dyn_VehicleMove_G::ApplyForces(MotionState& motion, float dt)
{
    record.speed = VehicleSpeedOf(motion.velocity);
    record.forwardSpeed = Vec3f::Dot(motion.velocity.Xyz(), Quat::RotateVector(motion.orientation, Vec3f(0, 0, 1)));
    const Vec3f position = motion.position.Xyz();

    record.probedThisStep = 0;
    // The local player's vehicle probes the ground on each call, the others once their countdown
    // drops below zero. In between, groundHeight and probedNormal keep the last probe's values
    // while the position moves on.
    bool probe = record.hasLocalPlayer != 0;
    if (!probe) {
        record.probeCountdown -= dt;
        if (record.probeCountdown < 0.0f) {
            probe = true;
            record.probeCountdown = kProbePeriod;
        }
    }
    if (probe) {
        ProbeVehicleGround(position, record.groundHeight, record.probedNormal);
        groundPoint = Vec3f(position.x, record.groundHeight, position.z);
        groundNormal = record.probedNormal;
        hasGround = 1;
        record.probedThisStep = 1;
    }
    SetBodyMaterial();
    // Held at zero, because GatherPedalInputs brakes for as long as the first timer is above zero.
    record.collisionBrakeTimer = std::max(record.collisionBrakeTimer - dt, 0.0f);
    record.collisionBrakeTimerB = std::max(record.collisionBrakeTimerB - dt, 0.0f);

    record.heightAboveGround = position.y - record.groundHeight;
    record.fallTimer -= dt;
    // Re-arms the timer while no wheel touches and the body is over 30 above the ground, or over
    // 20 and rising. At 25 a rising body arms it and a falling one does not. It then stays
    // positive for up to half a second more.
    if (!IsAnyWheelOnGround() && ((record.heightAboveGround > 20.0f && motion.velocity.y > 0.0f) ||
                                  record.heightAboveGround > 30.0f))
        record.fallTimer = 0.5f;

    UpdateDirt(dt);
    UpdateAirtime(dt);
    UpdateBoostGauge(dt);
    CheckState(dt);
    // Both normals follow the same probed normal with different damping factors. BeginStep takes
    // the slope from smoothedNormal.
    DampNormal(record.smoothedNormal, record.probedNormal, kNormalDamping, dt);
    DampNormal(record.slowNormal, record.probedNormal, kSlowNormalDamping, dt);
    UpdateUpsideDown(dt);
    // Runs before UpdateWheelStepData, so the grip and bump terms use the ground contact times as
    // the previous step left them.
    UpdateWheelCoefficients();

    UpdateWheelStepData(dt);
    UpdateShownEngineSpeed(dt);
    UpdateAttitude(motion, dt);
    UpdateBreadcrumbs(dt);
    // The in-game HUD's edge check has no HUD to run it yet: the player's vehicle runs it.
    if (record.hasLocalPlayer != 0)
        CheckWorldEdge();
    HandOver(dt, motion);
    if (ownerAgent != nullptr)
        ownerAgent->WriteTraceRow(*this, dt);
    record.detachCooldown -= dt;
    VehicleServices* services = VehicleServices::Current();
    if (record.hasLocalPlayer != 0 && services != nullptr)
        services->SetPlayerBodyPosition(0, motion.position.Xyz());
    // Zeroed last, after UpdateDirt has read it, so that ApplyExternalForces starts a new maximum.
    record.deepestWaterDepth = 0.0f;
}

// Publishes the body's pose. The player's rider is moved even when the vehicle has no owner; the
// rest needs one.
void IT_Dyn_VehicleMove_G::HandOver(float dt, const MotionState& motion)
{
    const Vec3f position = motion.position.Xyz();
    // The motion's position is the centre of mass, so the rotated offset is taken off to reach the
    // model's reference point. Upright at height 2 with an offset of 0.5 up, the reference is at
    // 1.5.
    const Vec3f reference = position - Quat::RotateVector(motion.orientation, comOffset);
    VehicleServices* services = VehicleServices::Current();
    if (record.hasLocalPlayer != 0 && services != nullptr)
        if (BaseAgent_G* rider = services->GetPlayerAgent(playerMove))
            rider->FollowVehicle(motion.orientation, reference);
    MVehicle_G* owner = ownerAgent;
    if (owner == nullptr)
        return;
    owner->moverStepped = 1;

    const bool disabled = record.wreckState != kIntact || record.drowned != 0;
    Quat display = motion.orientation;
    // Only the copy is made unit length; the physics orientation stays as it was.
    display.Normalize();
    owner->bodyPosition = position;
    owner->placed = 1;
    owner->position = reference;
    owner->orientation = display;
    owner->velocity = motion.velocity.Xyz();
    owner->angularVelocity = motion.angularVelocity.Xyz();
    // A wrecked or drowned vehicle shows centred steering and no lean. Otherwise the sign is
    // turned round: a pedal steering of 0.5 is shown as -0.5.
    owner->steering = disabled ? 0.0f : -pedals.steering;
    owner->lean = disabled ? 0.0f : pedals.lean;
    owner->moverEngineSpeed = 1;
    owner->engineSpeed = record.soundEngineSpeed;
    owner->engineLoad = record.engineThrottle;
    UpdateDisplayLean(motion, dt);
    owner->UpdateDisplay(dt);
}
