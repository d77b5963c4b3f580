/*
 * Turns the pedals and the parameter block into engine, gearbox and wheel rotor motion, and then
 * into the engine speed shown and heard. The gearbox step picks a gear and runs the shift clock;
 * the throttle step reads that clock and its phases; the torque pass joins throttle, boost and
 * clutch into rotor accelerations. The clamp bounds the rotor speeds and, with the clutch closed,
 * ties engine and driven wheels together. The steps share record and the rotor slots of state,
 * where the engine slot holds revolutions per minute and the wheel slots hold tyre surface speeds.
 */
#include "engine/kernel/Log_Z.h"
#include "engine/maths/ScalarMath.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleDriveLine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEnginePi = 3.14159265f;
constexpr float kEngineTwoPi = 6.2831855f;
// Revolutions per minute in one radian per second, about 9.55; dividing by it goes back to radians
// per second.
constexpr float kRpmPerRadian = 30.0f / kEnginePi;
// A floor under the engine speed that holds even if the idle entry 324 is lower: an idle of 300
// still runs at 500.
constexpr float kLowestEngineSpeed = 500.0f;
constexpr float kStandstillSpeed = 3.0f;
// From this closure on the clutch counts as closed: the throttle is no longer shaped for a shift,
// and ClampRotorSpeeds may lock the engine to the wheels.
constexpr float kLockedClutch = 0.99f;
// Kept below one so that another gear has to beat the current one by about one percent; equal
// gears would otherwise swap back and forth.
constexpr float kMostReadiness = 0.99f;
// Right after a change another gear needs more than four times the torque to win, so shifts cannot
// follow each other closely.
constexpr float kChangeReadiness = 0.25f;
constexpr float kPedalActivityDamping = 1.01f;
constexpr float kStraightLineTime = 5.0f;
constexpr float kStandingStartSpeed = 15.0f;
// A load at or below this counts as no ground contact when slip is averaged.
constexpr float kEngineTouching = 1e-6f;

float EngineUnit(float x) { return std::clamp(x, 0.0f, 1.0f); }

/// A wheel rotor speed (tyre surface speed) as revolutions per minute of a wheel of radius r.
float WheelRpm(float speed, float r) { return speed * 60.0f / (kEngineTwoPi * r); }

/// One entry that a divide or an index relies on, and the value it is held at when the block
/// gives it out of range.
struct HeldEntry {
    int32_t entry;
    // Replaces an entry that is zero, negative or not a number.
    float least;
    const char* what;
};

} // namespace

// Corrects params in place, so that the other methods can divide by these entries and look up gear
// ratios without testing them again.
void IT_Dyn_VehicleMove_G::HoldDriveLineEntries()
{
    if (params == nullptr)
        return;
    // Tests the rounded count: 7.4 reads as 7 and stays, 7.5 reads as 8 and is cut to 7.
    if (std::floor(params[348] + 0.5f) > 7.0f) {
        LogF(kLogChannel, 0, ">! vehicle: %g forward gears read as 7 (the block holds seven ratios)",
             static_cast<double>(params[348]));
        params[348] = 7.0f;
    }
    // Divisors: the engine's top speed and inertia, the driven wheels' radii and the inertias.
    const HeldEntry held[] = {{323, std::max(params[324], kLowestEngineSpeed) + 1.0f, "engine top speed"},
                              {322, 0.001f, "engine inertia"},
                              {48, 0.01f, "front wheel radius"},
                              {49, 0.01f, "rear wheel radius"},
                              {52, 0.001f, "front wheel inertia"},
                              {53, 0.001f, "rear wheel inertia"}};
    // The negated comparison also catches a NaN. The replacement top speed lies one above the
    // larger of idle and the engine floor (idle 800 gives 801, idle 300 gives 501), so the engine
    // keeps a range to run in.
    for (const HeldEntry& h : held)
        if (!(params[h.entry] > 0.0f)) {
            LogF(kLogChannel, 0, ">! vehicle: entry %d (%s) of %g held at %g", h.entry, h.what,
                 static_cast<double>(params[h.entry]), static_cast<double>(h.least));
            params[h.entry] = h.least;
        }
}

// A slot out of range or a wheel without a rotor reads as standing still.
float IT_Dyn_VehicleMove_G::GetWheelRotorSpeed(int32_t wheel) const
{
    if (wheel < 0 || wheel >= kWheelSlots || record.wheelRotor[wheel] < 0)
        return 0.0f;
    return state.extraRates[record.wheelRotor[wheel]];
}

float IT_Dyn_VehicleMove_G::GetGearClutch() const { return GearChangeClutch(record.gearClock, record.gearPhases); }

// Gives the road speed at which the driven wheels would turn in step with the engine in the
// current gear. At 3000 rpm, a ratio of 10 and a mean radius of 0.3 the wheels turn at 300 rpm, or
// 31.4 radians per second, which is a speed of about 9.4.
float IT_Dyn_VehicleMove_G::GetEngineAngularSpeed() const
{
    // Neutral leaves no ratio to divide by.
    if (record.gear == 0 || params == nullptr)
        return 0.0f;
    return GetEngineRpm() / TotalGearRatio(params, record.gear) / kRpmPerRadian *
           MeanDrivenRadius(params, record.wheelCount);
}

// The result is the wheel torque a gear gives at this speed, not a ratio; ChooseGear ranks the
// gears by it.
float IT_Dyn_VehicleMove_G::GetTotalGearRatio(int32_t gear, float speed) const
{
    if (params == nullptr)
        return 0.0f;
    return WheelTorqueAtSpeed(params, gear, speed, MeanDrivenRadius(params, record.wheelCount));
}

// Also hands back the number of driven wheels, so a caller can tell "none slides" from "none is
// driven".
int32_t IT_Dyn_VehicleMove_G::CountSlidingDriven(int32_t& driven) const
{
    int32_t sliding = 0;
    driven = 0;
    for (int32_t w = 0; w < static_cast<int32_t>(record.wheelCount); ++w)
        if (IsWheelDriven(params, w)) {
            ++driven;
            if (GetWheelSlipRatio(w) >= 1.0f)
                ++sliding;
        }
    return sliding;
}

// With clampEach a single spinning wheel cannot dominate: slips of 3 and 0 average 0.5 instead of
// 1.5.
float IT_Dyn_VehicleMove_G::MeanDrivenSlip(bool clampEach) const
{
    float sum = 0.0f;
    int32_t driven = 0;
    for (int32_t w = 0; w < static_cast<int32_t>(record.wheelCount); ++w)
        if (IsWheelDriven(params, w)) {
            // A driven wheel without load has nothing to grip, so it counts as fully sliding
            // whatever its ratio says.
            const float slip = GetWheelLoad(w) > kEngineTouching ? GetWheelSlipRatio(w) : 1.0f;
            sum += clampEach ? EngineUnit(slip) : slip;
            ++driven;
        }
    return driven > 0 ? sum / static_cast<float>(driven) : 0.0f;
}

// Returns the wanted gear; the current one means no change. Above first gear a downshift is tried
// before the stop to neutral, and that before an upshift. The call can reset standstillTime, so it
// is more than a query.
int32_t IT_Dyn_VehicleMove_G::ChooseGear()
{
    const int32_t gear = record.gear;
    if (record.engineCut != 0)
        return 0;
    int32_t driven = 0;
    const int32_t sliding = CountSlidingDriven(driven);
    const bool straight = record.noSteerTime < kStraightLineTime;
    // Spinning wheels at launch let the engine race while the car is still slow. That would look
    // like the moment for second gear, so the upshift is barred meanwhile.
    const bool standingStart = gear == 1 && straight && sliding >= std::min(driven, 2) && record.speed < kStandingStartSpeed;
    bool frontLoose = GetWheelSlipRatio(0) >= 1.0f;
    if (record.wheelCount >= 3)
        frontLoose = frontLoose && GetWheelSlipRatio(2) >= 1.0f;
    // With the front wheels sliding, the engine speed need not follow the ground, so the body's
    // own speed, scaled by entry 392, is used instead.
    const float roadSpeed =
        frontLoose && (gear > 1 || straight) ? Param(392) * record.speed : GetEngineAngularSpeed();
    const auto best = [&](int32_t from, int32_t to) {
        // The gear whose wheel torque, scaled by the readiness to shift, beats the current one's.
        float score = GetTotalGearRatio(gear, roadSpeed);
        // Zero can stand for "nothing better" because the searched ranges start at first gear or
        // above.
        int32_t chosen = 0;
        for (int32_t i = from; i <= to; ++i) {
            // Say the current gear gives 100. At a readiness of 0.99 a gear giving 101 scores
            // 99.99 and loses, while 102 scores 100.98 and wins; at 0.25 it would need more than
            // 400.
            const float t = GetTotalGearRatio(i, roadSpeed) * record.shiftReadiness;
            if (t > score) {
                score = t;
                chosen = i;
            }
        }
        return chosen;
    };
    const auto stoppedAndBraking = [this]() {
        if (!(Param(375) < record.standstillTime && pedals.brake > 0.01f && pedals.throttle < 0.01f))
            return false;
        // Spends the waiting time, so that the next step, from neutral into reverse, needs a full
        // standstill period of its own.
        record.standstillTime = 0.0f;
        return true;
    };
    if (gear > 1) {
        // Entry 373 spaces changes in the same direction and entry 374 a change after one in the
        // opposite direction; the upshift test below mirrors this.
        if (Param(373) < record.sinceDownshift && Param(374) < record.sinceUpshift)
            if (const int32_t lower = best(1, gear - 1); lower != 0)
                return lower;
        if (stoppedAndBraking())
            return 0;
    }
    if (gear >= 1) {
        if (gear < ForwardGearCount(params) && !standingStart && IsAnyWheelOnGround() && pedals.clutch > 0.5f &&
            Param(373) < record.sinceUpshift && Param(374) < record.sinceDownshift)
            if (const int32_t higher = best(gear + 1, ForwardGearCount(params)); higher != 0)
                return higher;
        if (gear == 1 && stoppedAndBraking())
            return 0;
        return gear;
    }
    if (gear == 0) {
        // With an owner in any other pilotMode a vehicle in neutral stays there, whatever the
        // pedals say.
        const bool pilotDrives = ownerAgent == nullptr || ownerAgent->pilotMode == 0 || ownerAgent->pilotMode == 4;
        if (!pilotDrives)
            return 0;
        if (Param(375) < record.standstillTime && pedals.brakeSide > 0.01f && pedals.forward < 0.01f) {
            record.standstillTime = 0.0f;
            return -1;
        }
        if (pedals.throttle > 0.01f && pedals.clutch > 0.5f)
            return 1;
        return 0;
    }
    // Only reverse gets here. It drops to neutral without waiting for a standstill, and a later
    // decision can then pick first.
    if (pedals.brake > 0.01f && pedals.throttle < 0.01f)
        return 0;
    return gear;
}

// A gearClock of zero means that no change is running. Otherwise the clock crosses three phases:
// clutch opening, clutch open, clutch closing. With phases of 0.1, 0.1 and 0.2 the gear swaps once
// the clock passes 0.1, and the change ends past 0.4.
void IT_Dyn_VehicleMove_G::UpdateGearbox(float dt)
{
    const float activity = std::max(pedals.throttle, pedals.brake);
    // Follows a harder press at once but eases off slowly.
    record.pedalActivity = activity > record.pedalActivity
                               ? activity
                               : DampFloatTowards(record.pedalActivity, activity, kPedalActivityDamping, dt);
    record.sinceUpshift += dt;
    record.sinceDownshift += dt;
    record.shiftReadiness = std::min(record.shiftReadiness + dt * Param(393), kMostReadiness);
    record.standstillTime = record.speed < kStandstillSpeed ? record.standstillTime + dt : 0.0f;
    if (params == nullptr)
        return;
    if (record.gearClock == 0.0f) {
        // Kept for the whole change: record.gear becomes the target partway through, and the
        // throttle must still be able to tell a downshift from an upshift after that.
        record.decisionGear = record.gear;
        record.targetGear = ChooseGear();
        if (record.targetGear != record.gear) {
            // The non-zero clock is what marks the change as running and stops ChooseGear from
            // being asked again.
            record.gearClock = dt;
            record.shiftReadiness = kChangeReadiness;
            record.noSteerTime = 0.0f;
        }
    }
    if (record.gearClock == 0.0f)
        return;
    // An upshift at half throttle or less takes its durations from entries 384 to 386, other
    // changes from 381 to 383. This is judged anew each step, so pressing the pedal during the
    // change switches the set.
    const bool calmUpshift = record.targetGear >= 1 && record.targetGear > record.decisionGear && pedals.throttle <= 0.5f;
    const int32_t first = calmUpshift ? 384 : 381;
    float* phases = record.gearPhases;
    for (int32_t i = 0; i < 3; ++i)
        phases[i] = Param(first + i);
    if (record.gear == 0 && record.targetGear != 0) {
        // Out of neutral nothing needs declutching: straight to the engaging phase.
        record.gearClock = std::max(record.gearClock, phases[0] + phases[1]);
        record.previousGear = 0;
        // Gear and target are now equal, so the swap below is skipped and leaving neutral does not
        // restart sinceUpshift or sinceDownshift.
        record.gear = record.targetGear;
    }
    record.gearClock += dt;
    if (record.gearClock > phases[0] && record.gear != record.targetGear) {
        record.previousGear = record.gear;
        // Compares plain gear numbers, so going from reverse to neutral counts as an upshift.
        if (record.targetGear > record.gear)
            record.sinceUpshift = 0.0f;
        else
            record.sinceDownshift = 0.0f;
        record.gear = record.targetGear;
    }
    if (record.gearClock > phases[0] + phases[1] + phases[2])
        record.gearClock = 0.0f;
}

// Scales the pedal down in turn for a gear change, for traction and for time in the air. The idle
// share is added last so that none of these can take it away.
void IT_Dyn_VehicleMove_G::UpdateEngineThrottle(float dt)
{
    float t = pedals.throttle;
    // Lifting below half throttle restarts the time that ChooseGear tests for a straight launch.
    if (t < 0.5f)
        record.noSteerTime = 0.0f;
    const float* phases = record.gearPhases;
    const float c = GetGearClutch();
    if (c < kLockedClutch && record.gear != 0) {
        // The throttle falls with the square of the clutch while it opens: half closed leaves a
        // quarter of the pedal.
        if (record.gearClock < phases[0])
            t *= c * c;
        else if (record.gearClock < phases[0] + phases[1])
            t = 0.0f;
        // Comes after the phase cuts, so a downshift keeps at least entry 387 even while the
        // clutch is open, which lifts the engine toward the lower gear's speed.
        if (record.targetGear < record.decisionGear)
            t = std::max(t, Param(387));
    }
    if (Param(400) > 0.5f) {
        // The smallest slip decides, so the throttle is cut only while every driven wheel slides.
        // If the start value survives, no wheel is driven and traction recovers.
        float least = 1e30f;
        for (int32_t w = 0; w < static_cast<int32_t>(record.wheelCount); ++w)
            if (IsWheelDriven(params, w))
                least = std::min(least, GetWheelSlipRatio(w));
        if (least > 1.0f && least < 1e30f)
            record.traction = std::max(record.traction - dt * Param(401), 0.0f);
        else
            record.traction = std::min(record.traction + dt * Param(402), 1.0f);
        t *= record.traction;
    }
    // Fades the throttle for a vehicle in the air: an airtime of 1.0 leaves half, 1.5 leaves
    // nothing.
    if (record.airtime > 0.5f)
        t *= EngineUnit(1.0f - (record.airtime - 0.5f));
    // Opens the throttle as the engine drops under idle: with an idle of 1000, a speed of 900 and
    // entry 325 at 0.5 it adds 0.5. A full holdBrake removes this share.
    const float idle = EngineUnit((Param(324) - GetEngineRpm()) * Param(325) * 0.01f);
    record.engineThrottle = EngineUnit(t + idle * (1.0f - record.holdBrake));
}

// Averages the surface factors over all wheels, so one wheel on a different surface changes the
// boost only in part. Without an owner, or with the boost pedal at zero, the multiplier is exactly
// one.
void IT_Dyn_VehicleMove_G::UpdateBoostMultiplier()
{
    const int32_t count = static_cast<int32_t>(record.wheelCount);
    float factor = 0.0f;
    float weightA = 0.0f;
    for (int32_t w = 0; w < count && ownerAgent != nullptr; ++w) {
        factor += ownerAgent->wheelSurface[w][WheelSurface::kBoostFactor];
        weightA += ownerAgent->wheelSurface[w][WheelSurface::kWeightA];
    }
    if (count > 0) {
        factor /= static_cast<float>(count);
        weightA /= static_cast<float>(count);
    }
    const float span = Param(332) - Param(331);
    // Blends entry 329 into 330 between the speeds in entries 331 and 332. Equal bounds count as
    // past the range, which avoids a divide by zero.
    const float h = span != 0.0f ? EngineUnit((record.speed - Param(331)) / span) : 1.0f;
    const float boost = pedals.boost;
    record.boostMultiplier =
        1.0f + boost * ((Param(329) + (Param(330) - Param(329)) * h) * factor + Param(333) * weightA);
}

// Each wheel has its own brake factor, which sinks while the wheel slides and recovers once it
// grips. With entry 398 at 5 and a step of 0.02 it loses 0.1 per step. ComputeRotorTorques
// multiplies the foot brake by it.
void IT_Dyn_VehicleMove_G::UpdateAntiLock(float dt)
{
    if (Param(397) <= 0.5f)
        return;
    for (int32_t w = 0; w < static_cast<int32_t>(record.wheelCount); ++w) {
        float& factor = record.antiLock[w];
        factor = GetWheelSlipRatio(w) > 1.0f ? std::max(factor - dt * Param(398), 0.0f)
                                             : std::min(factor + dt * Param(399), 1.0f);
    }
}

void IT_Dyn_VehicleMove_G::AfterAccelerations() { ComputeRotorTorques(); }

// Works in passes whose order matters: the slots are cleared, drive and coupling are added, then
// brakes and resistance, and finally ground contact overrides the wheels that roll.
void IT_Dyn_VehicleMove_G::ComputeRotorTorques()
{
    if (params == nullptr || record.engineRotor < 0)
        return;
    MotionState& m = state;
    const int32_t count = static_cast<int32_t>(record.wheelCount);
    const int32_t engine = record.engineRotor;
    m.extraAccelerations[engine] = 0.0f;
    for (int32_t w = 0; w < count; ++w) {
        m.extraAccelerations[record.wheelRotor[w]] = 0.0f;
        record.wheelDriveTorque[w] = 0.0f;
    }
    const int32_t gear = record.gear;
    const float rpm = m.extraRates[engine];
    const Vec3f forward = Quat::RotateVector(m.orientation, Vec3f(0.0f, 0.0f, 1.0f));
    float t = record.engineThrottle;
    // Gives extra drive uphill, in proportion to how far the nose points up, and only with all
    // wheels down.
    if (AreAllWheelsOnGround())
        t *= 1.0f + Param(327) * std::max(0.0f, forward.y);
    if (record.hasLocalPlayer == 0)
        t *= 1.25f;
    const float inertia = Param(322);
    // Engine braking is the second term: it grows with engine speed and vanishes at full throttle.
    const float engineTorque = EngineTorqueAt(params, rpm) * GearFactor(params, gear) * record.boostMultiplier * t / inertia -
                               (1.0f - record.engineThrottle) * rpm * Param(328);
    float engineAcceleration = engineTorque;
    const float ratio = TotalGearRatio(params, gear);
    // The more open of the two wins, so either the pedal or a running gear change can part engine
    // and wheels.
    const float clutch = std::min(GetGearClutch(), pedals.clutch);
    // How sideways the body moves: the coupling blends entries 379 and 380 by it.
    const Vec3f localVelocity = Quat::RotateVector(m.orientation.Conjugate(), m.velocity.Xyz());
    const float speed = localVelocity.Length();
    const float s = speed > 0.0f ? std::fabs(localVelocity.x) / speed : 0.0f;
    const float couple = (1.0f - s) * Param(379) + s * Param(380);
    // Neutral skips the loop, which uncouples the engine and keeps the divisions by ratio from
    // being reached.
    for (int32_t w = 0; w < count && gear != 0; ++w) {
        if (!IsWheelDriven(params, w))
            continue;
        // Entry 376 selects what is recorded as drive torque: the engine's torque through the
        // gears, or the coupling torque found below. The rotor receives the coupling torque in
        // both cases.
        if (Param(376) >= 0.5f)
            record.wheelDriveTorque[w] += ratio * clutch * Param(377) * engineTorque * 0.001f;
        const float r = AxleEntry(params, w, 48, 49);
        // The clutch acts on the speed difference. In a forward gear at 3000 rpm with a ratio of
        // 10 the engine asks for 300 wheel rpm; a wheel at 350 with a closed clutch gives 2, which
        // speeds the engine up and slows the wheel.
        const float a = clutch * (WheelRpm(m.extraRates[record.wheelRotor[w]], r) - rpm / ratio) * 0.04f;
        engineAcceleration += Param(378) * a / (std::fabs(ratio) * inertia);
        const float torque = -r * std::fabs(ratio) * a * couple / AxleEntry(params, w, 52, 53) * (kEnginePi / 30.0f);
        m.extraAccelerations[record.wheelRotor[w]] += torque;
        if (Param(376) < 0.5f)
            record.wheelDriveTorque[w] += torque;
    }
    m.extraAccelerations[engine] = engineAcceleration;

    const float boost = pedals.boost;
    for (int32_t w = 0; w < count; ++w) {
        const int32_t rotor = record.wheelRotor[w];
        const float wheelInertia = AxleEntry(params, w, 52, 53);
        float brake = AxleEntry(params, w, 394, 395);
        // In neutral the pedal is left out and the brake acts at full strength.
        if (gear != 0)
            brake *= pedals.brake;
        brake /= wheelInertia;
        // Works on the rear wheels only, and any pull applies the whole of entry 396.
        const float handbrake = !IsFrontWheel(w) && pedals.handbrake > 0.0f ? Param(396) / wheelInertia : 0.0f;
        if (Param(397) > 0.5f)
            brake *= record.antiLock[w];
        const float omega = m.extraRates[rotor];
        // Full braking needs a surface speed of 10; below that it fades in proportion, so the
        // brake dies out at standstill instead of pushing the wheel backwards.
        const float sigma = std::clamp(0.1f * omega, -1.0f, 1.0f);
        // Reaches one at a load of 0.01, so resistance fades out only for a nearly unloaded wheel.
        const float lambda = std::min(100.0f * GetWheelLoad(w), 1.0f);
        const WheelSurface kDefault;
        const WheelSurface& surface = ownerAgent != nullptr ? ownerAgent->wheelSurface[w] : kDefault;
        const float resistance = Param(152) * surface[WheelSurface::kWeightA] + Param(128) * surface[WheelSurface::kWeightB];
        const float torque = -sigma * (handbrake + brake) -
                             omega * resistance * surface[WheelSurface::kRollingResistance] * lambda -
                             ((1.0f - boost) * Param(90) + boost * Param(91)) * omega * std::fabs(omega) * lambda;
        m.extraAccelerations[rotor] += torque;
        record.wheelDriveTorque[w] += torque;
    }

    for (int32_t w = 0; w < count; ++w) {
        const int32_t rotor = record.wheelRotor[w];
        const ContactProbe* p = GetWheelContact(w);
        // A wheel in the air keeps the acceleration gathered above.
        if (p == nullptr)
            continue;
        const Vec3f heading = Quat::RotateVector(m.orientation, WheelHeadingOf(w));
        const float lambda = std::min(100.0f * GetWheelLoad(w), 1.0f);
        // Only a driven wheel that slides keeps its own spin; the ground's friction then acts back
        // on it.
        if (GetWheelSlipRatio(w) > 1.0f && IsWheelDriven(params, w)) {
            const float f = -(Vec3f::Dot(p->frictionForceSum.Xyz(), heading) * mass) * Param(67) /
                            AxleEntry(params, w, 52, 53) * lambda * 0.03f;
            // Brake and handbrake combine on the rear wheels: half of each gives 0.75, and the
            // reaction is then halved. Up to 0.5 it acts in full, and at 1 it is gone.
            const float c = IsFrontWheel(w) ? pedals.brake : 1.0f - (1.0f - pedals.brake) * (1.0f - pedals.handbrake);
            m.extraAccelerations[rotor] += c < 0.5f ? f : (2.0f - 2.0f * c) * f;
        } else {
            // A gripping wheel rolls with the ground under it.
            m.extraAccelerations[rotor] = 0.0f;
            // An undriven wheel in contact lands here too, even while it slides. The rate is set
            // directly, so the acceleration has to be zero or it would be added on top.
            m.extraRates[rotor] = Vec3f::Dot(m.PointVelocity(p->worldSphere.Xyz()), heading);
        }
    }
}

// Bounds the engine and wheel speeds. With the clutch closed and entry 376 on, it then replaces
// the speeds of engine and driven wheels by one common speed.
void IT_Dyn_VehicleMove_G::ClampRotorSpeeds()
{
    if (params == nullptr || record.engineRotor < 0)
        return;
    MotionState& m = state;
    float& rpm = m.extraRates[record.engineRotor];
    const auto clampEngine = [this, &rpm]() {
        rpm = std::max(rpm, kLowestEngineSpeed);
        rpm = std::max(rpm, Param(324));
        // Applied last, so the top speed wins if the limits cross.
        rpm = std::min(rpm, Param(323));
    };
    clampEngine();
    const int32_t count = static_cast<int32_t>(record.wheelCount);
    for (int32_t w = 0; w < count; ++w) {
        float& omega = m.extraRates[record.wheelRotor[w]];
        // rotorSpeedLimit must not be negative, or the bounds of the clamp would cross.
        omega = std::clamp(omega, -record.rotorSpeedLimit, record.rotorSpeedLimit);
    }
    const int32_t gear = record.gear;
    if (gear == 0 || std::min(GetGearClutch(), pedals.clutch) < kLockedClutch || Param(376) < 0.5f)
        return;
    float wheelRpm = 0.0f;
    float wheelInertia = 0.0f;
    int32_t driven = 0;
    for (int32_t w = 0; w < count; ++w)
        if (IsWheelDriven(params, w)) {
            wheelRpm += WheelRpm(m.extraRates[record.wheelRotor[w]], AxleEntry(params, w, 48, 49));
            wheelInertia += AxleEntry(params, w, 52, 53);
            ++driven;
        }
    if (driven == 0)
        return;
    wheelRpm /= static_cast<float>(driven);
    const float ratio = TotalGearRatio(params, gear);
    const Vec3f localVelocity = Quat::RotateVector(m.orientation.Conjugate(), m.velocity.Xyz());
    const float speed = localVelocity.Length();
    const float s = speed > 0.0f ? std::fabs(localVelocity.x) / speed : 0.0f;
    const float couple = (1.0f - s) * Param(379) + s * Param(380);
    const float wheelSide = wheelInertia * Param(378);
    const float engineSide = couple * std::fabs(ratio) * Param(322) * 100.0f;
    if (wheelSide + engineSide <= 0.0f)
        return;
    // An average in wheel rpm, weighted by inertia. An engine at 3000 with a ratio of 10 counts as
    // 300; with weights of 1 for it and 3 for wheels at 340 the common speed is 330, so the engine
    // goes to 3300.
    const float common = (engineSide * rpm / ratio + wheelSide * wheelRpm) / (wheelSide + engineSide);
    rpm = ratio * common;
    // Each driven wheel gets the same revolutions, turned back into surface speed through its own
    // axle's radius.
    for (int32_t w = 0; w < count; ++w)
        if (IsWheelDriven(params, w))
            m.extraRates[record.wheelRotor[w]] = kEngineTwoPi * AxleEntry(params, w, 48, 49) * common / 60.0f;
    // The lock would take the engine below its idle with the car at rest: the limits hold last.
    clampEngine();
}

// Builds the shown speed from the true one and the road speed, then derives the sound's speed from
// it. Nothing here writes back to the rotors.
void IT_Dyn_VehicleMove_G::UpdateShownEngineSpeed(float dt)
{
    if (params == nullptr)
        return;
    const float rpm = GetEngineRpm();
    const float idle = Param(324);
    const float top = Param(323);
    const float span = top - idle;
    const int32_t gear = record.gear;
    const float radius = MeanDrivenRadius(params, record.wheelCount);
    const float ratio = TotalGearRatio(params, gear);
    // The engine speed the road speed would call for: a speed of 10 on a radius of 0.3 is about
    // 318 wheel rpm, or 3183 through a ratio of 10. In the air the true speed stands in.
    const float fromGround = IsAnyWheelOnGround() && radius > 0.0f ? record.speed / (radius / kRpmPerRadian) * ratio : rpm;
    float target = rpm;
    if (gear == -1 && Param(676) > 0.5f) {
        target = idle;
    } else if (gear != 0) {
        const float e = EngineUnit(MeanDrivenSlip(true));
        const float f = EngineUnit((record.speed - 5.0f) * 0.1f);
        // With full grip the shown speed follows the road; with full slip it follows the engine,
        // and between speeds 5 and 15 about a third of the road's share is mixed in.
        const float l = e * (rpm * (1.0f - f) + (0.34f * fromGround + 0.66f * rpm) * f) + (1.0f - e) * fromGround;
        const float g = GetGearClutch();
        const float r = rpm * (1.0f - g) + g * l - idle;
        // Entry 366 bends the curve but leaves idle and top where they are. With idle 1000, top
        // 7000 and an exponent of 0.5, a speed of 2500 shows as 4000.
        target = span > 0.0f ? idle + span * std::pow(std::max(r, 0.0f) / span, Param(366)) : idle;
    }
    int32_t driven = 0;
    const bool sliding = CountSlidingDriven(driven) >= std::min(driven, 2) && driven > 0;
    float& shown = record.shownEngineSpeed;
    record.revLimiterCut = 0;
    // Drops at once but climbs at a limited rate, which entry 389 sets while the wheels slide and
    // entry 388 otherwise.
    if (target < shown)
        shown = target;
    else
        shown = std::min(target, shown + dt * Param(sliding ? 389 : 388));
    // Knocks the shown speed down near the top; it then climbs again, so a long wheelspin makes it
    // saw up and down.
    if (sliding && shown > Param(390) * top) {
        record.revLimiterCut = 1;
        shown -= Param(391);
    }
    const float q = MeanDrivenSlip(false);
    const float h = span > 0.0f ? EngineUnit((rpm - idle) / span) : 0.0f;
    // The slip term flattens out: a mean slip of 1 adds half of entry 370 and a slip of 3 three
    // quarters.
    float sound = shown - Param(369) * record.meanDrivenLoad + (1.0f - 1.0f / (q + 1.0f)) * Param(370) +
                  (1.0f - h) * Param(367) + h * Param(368);
    if (Param(676) > 0.5f && (gear == -1 || (gear == 0 && record.forwardSpeed < -0.5f)))
        sound = idle;
    record.soundEngineSpeed = sound;
}
