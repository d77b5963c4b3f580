// The steering, lean and air control of the vehicle mover: the steering channels, the front
// wheels' angles and the steering effort in the begin step, the steering forces among the
// external forces, and the lean, tilt limit, air control, centre-of-mass shift and display lean
// at the end of the step.

#include "engine/maths/ScalarMath.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleSteering.h"

#include <algorithm>
#include <cmath>

namespace {

// Body axes used throughout: +x side, +y up, +z forward. A positive steering value is subtracted
// along the side axis, so it points the wheels toward -x.
const Vec3f kSteerSide(1.0f, 0.0f, 0.0f);
const Vec3f kSteerUp(0.0f, 1.0f, 0.0f);
const Vec3f kSteerForward(0.0f, 0.0f, 1.0f);

/// One group of four grid entries (no throttle, throttle, brake, handbrake) blended by the pedals.
float BlendPedals(const IT_Dyn_VehicleMove_G& m, int32_t first, float t, float bk, float hb)
{
    // Each later pedal overrides the blend before it: with t = 1 and bk = 0.5 the result is half
    // entry first + 1 and half entry first + 2, while hb = 1 leaves entry first + 3 alone.
    const float x0 = m.Param(first);
    const float x1 = m.Param(first + 1);
    return (((1.0f - t) * x0 + t * x1) * (1.0f - bk) + m.Param(first + 2) * bk) * (1.0f - hb) + m.Param(first + 3) * hb;
}

/// v projected on the plane of unit normal n, normalised; false when shorter than 0.001.
bool ProjectOnPlane(const Vec3f& v, const Vec3f& n, Vec3f& out)
{
    // The output is written even on failure, where it holds the short, unnormalised remainder, so
    // callers must test the result before using it.
    out = v - n * Vec3f::Dot(v, n);
    const float length = out.Length();
    if (length < 0.001f)
        return false;
    out = out / length;
    return true;
}

bool PilotDrives(const MVehicle_G* owner)
{
    return owner != nullptr && (owner->pilotMode == 0 || owner->pilotMode == 4);
}

} // namespace

// Only stores the target and raises both correction flags; the forces come from
// ApplyNetCorrection, which tests the flags separately. SetNetVelocity raises neither.
void IT_Dyn_VehicleMove_G::SetNetTarget(const Vec3f& position, const Quat& orientation)
{
    record.netPosition = Vec4f(position, 1.0f);
    record.netOrientation = orientation;
    record.positionCorrection = record.orientationCorrection = 1;
}

void IT_Dyn_VehicleMove_G::SetNetVelocity(const Vec3f& velocity)
{
    record.netVelocity = Vec4f(velocity, 1.0f);
}

bool IT_Dyn_VehicleMove_G::WheelSlides(int32_t wheel) const
{
    // An index at or past the wheel count reports no sliding, so wheel 2 can be asked about on a
    // two-wheeler.
    return wheel < static_cast<int32_t>(record.wheelCount) && GetWheelSlipRatio(wheel) >= 1.0f;
}

Vec3f IT_Dyn_VehicleMove_G::WheelPoint(int32_t wheel) const
{
    const ContactProbe* probe = GetWheelContact(wheel);
    return probe != nullptr ? probe->localSphere.Xyz() : Vec3f();
}

// The order matters: the damping term and the four channels must be stepped first, because
// UpdateFrontAngles and UpdateSteeringEffort both read them.
void IT_Dyn_VehicleMove_G::UpdateSteering(const MotionState& motion, float dt)
{
    const float s = pedals.steering;
    const float target = SteerTarget(s);
    const Vec3f omega = motion.angularVelocity.Xyz();
    // Yaw damping works only near centred steering: at s = 0.02 a factor of 0.6 remains, and from
    // |s| = 0.05 it is zero. Param(105) must not be negative, or the clamp bounds would cross.
    record.yawDamping = std::clamp(Vec3f::Dot(record.smoothedNormal, omega) * Param(104) *
                                       (1.0f - std::min(20.0f * std::fabs(s), 1.0f)),
                                   -Param(105), Param(105));
    record.noSteerTime = std::fabs(s) <= 0.25f ? record.noSteerTime + dt : 0.0f;
    // Channels A, B, C, D: (grow, back, opposite) rates.
    static constexpr int32_t kRates[4][3] = {{308, 309, 310}, {305, 306, 307}, {315, 317, 319}, {314, 316, 318}};
    // All channels chase the same target at their own rates. Indices 1 and 3 feed the wheel angles
    // as driver steering and counter-steer; 0 and 2 feed the steering effort.
    for (int32_t c = 0; c < 4; ++c)
        record.steerChannels[c] = StepSteerChannel(record.steerChannels[c], target, Param(kRates[c][0]),
                                                   Param(kRates[c][1]), Param(kRates[c][2]), 1.0f + Param(320), dt);
    UpdateFrontAngles(dt);
    UpdateSteeringEffort(motion, dt);
}

void IT_Dyn_VehicleMove_G::UpdateFrontAngles(float dt)
{
    // After more than 0.5 of airtime the speed counts as zero, so the speed-dependent limit opens
    // up to its pedal cap.
    const float v = record.airtime > 0.5f ? 0.0f : record.speed;
    // The allowed angle shrinks with speed to the power 1.5: q is 0.125 at speed 4 and 0.008 at
    // speed 25. The 0.01 floor keeps q finite at rest, at about 1000.
    const float q = 1.0f / std::pow(std::max(v, 0.01f), 1.5f);
    // With three or more wheels both front wheels, 0 and 2, must slide; with fewer, wheel 0
    // decides alone.
    const bool frontSlides = WheelSlides(0) && (record.wheelCount < 3 || WheelSlides(2));
    float limit = 0.0f;
    float rest = 0.0f;
    if (!frontSlides) {
        const float t = pedals.throttle;
        // A wreck is treated as if the brake were fully pressed.
        const float b = record.wreckState != kIntact ? 1.0f : pedals.brakeSide;
        const float h = pedals.handbrake;
        const auto pedal = [&](int32_t thr, int32_t idle, int32_t brk) {
            return ((t * Param(thr) + (1.0f - t) * Param(idle)) * (1.0f - b) + b * Param(brk)) * (1.0f - h) + Param(brk) * h;
        };
        const float pa = pedal(299, 297, 298);
        const float pb = pedal(303, 301, 302);
        // The cap pb is divided in two: the driver gets the speed-limited part and
        // counter-steering may use what is left. With q = 0.125, pa = 2 and pb = 0.6, limit is
        // 0.25 and rest is 0.35.
        limit = std::min(q * pa, pb);
        rest = pb - limit;
    } else {
        limit = std::min(Param(304), q * Param(300));
        rest = Param(304) - limit;
    }
    // Smoothing the limit avoids a jump in wheel angle when the front wheels start or stop sliding
    // and the other set of entries takes over.
    record.steerLimitFollower = DampFloatTowards(record.steerLimitFollower, limit, 1.1f, dt);
    const float counter = record.steerChannels[3] * std::min(rest, std::sqrt(std::max(v, 0.01f)) * Param(313));
    const float driver = record.steerLimitFollower * record.steerChannels[1] + counter;
    // Blends from the standstill scale, Param(294), to the moving scale, Param(295), which is
    // reached at speed Param(296). A zero or negative Param(296) selects the moving scale outright
    // and avoids the division.
    const float w = Param(296) > 0.0f ? std::clamp(v / Param(296), 0.0f, 1.0f) : 1.0f;
    const float m = PilotDrives(ownerAgent) ? Param(294) : 0.0f;
    // The steering value is a sideways slope, not radians: 1 gives 45 degrees after normalising.
    // This direction carries the display scales and no yaw damping; it later feeds ApplyLean and
    // UpdateShownHeadings.
    Vec3f steered = kSteerForward - kSteerSide * ((m * (1.0f - w) + w * Param(295)) * driver);
    record.frontSteered = steered / steered.Length();
    // This second value leaves out the scales and adds yaw damping to the driver channel, clamped
    // so that damping cannot push past full lock.
    const float physical =
        record.steerLimitFollower * std::clamp(record.yawDamping + record.steerChannels[1], -1.0f, 1.0f) + counter;
    record.frontSteerAngle = physical;
    steered = kSteerForward - kSteerSide * physical;
    record.secondSteered = steered / steered.Length();
    SplitFrontDirections(record.secondSteered, record.wheelCount, WheelPoint(0), WheelPoint(2), WheelPoint(1),
                         WheelPoint(3), record.leftFront, record.rightFront);
}

// Builds a signed effort in two halves: a smoothed strength, from speed, surface, pedals and
// sliding, and a command from the steering channels. ApplySteeringForces turns the product into
// forces at the wheels.
void IT_Dyn_VehicleMove_G::UpdateSteeringEffort(const MotionState& motion, float dt)
{
    const Vec3f up = Quat::RotateVector(motion.orientation, kSteerUp);
    const Vec3f omega = motion.angularVelocity.Xyz();
    const float turningTarget =
        record.speed > 0.001f && pedals.steering * Vec3f::Dot(up, omega) > 0.01f ? 1.0f : 0.0f;
    record.turning = DampFloatTowards(record.turning, turningTarget, turningTarget > record.turning ? 2.0f : 1.5f, dt);
    const float g = record.turning;
    const float h = 1.0f - g;
    // At least 1, so the per-wheel averages below never divide by zero.
    const uint32_t n = std::max<uint32_t>(record.wheelCount, 1);
    float f = 0.0f;
    for (uint32_t w = 0; w < record.wheelCount && ownerAgent != nullptr; ++w)
        f += ownerAgent->wheelSurface[w][WheelSurface::kWeightA];
    f /= static_cast<float>(n);
    const float e = 1.0f - f;
    const float t = pedals.throttle;
    const float bk = pedals.brake;
    const float hb = pedals.handbrake;
    // Blends four pedal groups two ways: by how far the vehicle counts as turning (h to g) and by
    // the averaged surface weight (e to f). Without an owner f is 0, so only the e groups count.
    const auto grid = [&](int32_t he, int32_t hf, int32_t ge, int32_t gf) {
        return h * (e * BlendPedals(*this, he, t, bk, hb) + f * BlendPedals(*this, hf, t, bk, hb)) +
               g * (e * BlendPedals(*this, ge, t, bk, hb) + f * BlendPedals(*this, gf, t, bk, hb));
    };
    float high = grid(227, 231, 236, 240);
    float low = grid(203, 207, 212, 216);
    // Partial airtime fades both values toward single entries that ignore pedals and surface,
    // fully so once it reaches Param(264), taken as at least 0.5.
    if (record.partialAirtime > 0.0f) {
        const float k = std::clamp(record.partialAirtime / std::max(Param(264), 0.5f), 0.0f, 1.0f);
        high += (h * Param(235) + g * Param(244) - high) * k;
        low += (h * Param(211) + g * Param(220) - low) * k;
    }
    const float reach = e * Param(223) + f * Param(226);
    // The share of the high-speed value grows with the square of speed: at half of reach it is 25
    // percent. A reach near zero goes straight to the high value instead of dividing by it.
    const float rho = reach < 1e-6f ? 1.0f : std::clamp(record.speed / reach, 0.0f, 1.0f);
    const float value = low * (1.0f - rho * rho) + rho * rho * high;
    // With Param(321) set, spinning driven wheels can raise the ramp even while the vehicle itself
    // is slow.
    const float rampSpeed = Param(321) > 0.5f ? std::max(record.speed, record.drivenWheelSpin) : record.speed;
    const float ramp = std::clamp(rampSpeed * (e * ((1.0f - t) * Param(222) + t * Param(221)) +
                                               f * ((1.0f - t) * Param(225) + t * Param(224))),
                                  0.0f, 1.0f);
    // The up.y factor takes the strength away as the body tips over; at 90 degrees or beyond
    // nothing is left.
    const float strength = ramp * value * record.slopeGrip * std::clamp(up.y, 0.0f, 1.0f);

    const bool airborne = record.partialAirtime > 0.0f;
    const auto slidesLoaded = [this](int32_t w) { return WheelSlides(w) && GetWheelLoad(w) > 1e-6f; };
    int32_t sliding = 0;
    for (uint32_t w = 0; w < record.wheelCount; ++w)
        sliding += WheelSlides(static_cast<int32_t>(w)) ? 1 : 0;
    // Strength is wanted only when grip is lost or the vehicle is partly airborne; with gripping
    // tyres i and j are both 0 and the target is zero. Off the brakes a loaded, sliding front
    // wheel is enough, while under full braking the count of sliding wheels decides.
    const float i = slidesLoaded(0) || (record.wheelCount >= 3 && slidesLoaded(2)) || airborne ? 1.0f : 0.0f;
    const float j = sliding >= (record.wheelCount < 3 ? 1 : 2) || airborne ? 1.0f : 0.0f;
    const float c = std::clamp(pedals.brake + pedals.handbrake, 0.0f, 1.0f);
    float target = ((1.0f - c) * i + c * j) * strength;
    // Scales the target by the surface kinds under the wheels, averaged over all wheels, and
    // divides by a term that grows with speed. The floor of 1 stops low speed from amplifying the
    // target.
    if (target > 0.001f && ownerAgent != nullptr) {
        float materials = 0.0f;
        for (int32_t k = 0; k < kSurfaceKinds; ++k) {
            float share = 0.0f;
            for (uint32_t w = 0; w < record.wheelCount; ++w)
                share += ownerAgent->wheelSurfaceShares[w][k];
            materials += share / static_cast<float>(n) * Param(245 + k);
        }
        target *= materials / std::max(Param(263) * record.speed, 1.0f);
    }
    // The same pedal blend as BlendPedals, but these entries are stored in another order (idle,
    // brake, handbrake, throttle), so that helper cannot be used here.
    const float factor = (((1.0f - t) * Param(270) + t * Param(273)) * (1.0f - bk) + Param(271) * bk) * (1.0f - hb) +
                         Param(272) * hb;
    record.steerStrength = std::fabs(record.steerStrength - target) <= 1e-6f
                               ? target
                               : DampFloatTowards(record.steerStrength, target, factor, dt);
    const float command = record.steerChannels[2] * Param(312) +
                          std::clamp(record.yawDamping + record.steerChannels[0], -1.0f, 1.0f) * Param(311);
    // Tapers the command as the yaw rate it builds nears Param(269). With a limit of 2 and a
    // positive command, omegaUp = -1.5 leaves half and -2 leaves nothing; yaw the other way is not
    // restricted.
    float yawLimit = 1.0f;
    if (Param(269) > 0.001f) {
        const float omegaUp = Vec3f::Dot(omega, up);
        yawLimit = std::clamp(command > 0.0f ? Param(269) + omegaUp : Param(269) - omegaUp, 0.0f, 1.0f);
    }
    record.steerEffort = command * yawLimit * record.steerStrength;
}

void IT_Dyn_VehicleMove_G::ApplySteeringForces()
{
    if (record.drowned != 0 || std::fabs(record.steerEffort) <= 0.0001f)
        return;
    const Quat& q = state.orientation;
    const Vec3f centre = state.position.Xyz();
    Vec3f along;
    // When the body's side axis is almost parallel to the ground normal there is no usable
    // sideways direction, so no force is applied.
    if (!ProjectOnPlane(Quat::RotateVector(q, kSteerSide), record.smoothedNormal, along))
        return;
    // Wheel weights move from the low-speed to the high-speed entries, complete at a speed of
    // about 33.
    const float k = std::clamp(0.03f * record.speed, 0.0f, 1.0f);
    const float reverse = record.gear == -1 ? -1.0f : 1.0f;
    for (uint32_t w = 0; w < record.wheelCount; ++w) {
        const bool front = w == 0 || w == 2;
        const float weight = front ? (1.0f - k) * Param(265) + k * Param(267) : (1.0f - k) * Param(266) + k * Param(268);
        if (weight < 0.001f)
            continue;
        const Vec3f local = WheelPoint(static_cast<int32_t>(w));
        // The force is applied at ground height, by dropping the wheel point onto the ground plane
        // when there is one.
        Vec3f point = centre + Quat::RotateVector(q, local);
        if (hasGround != 0)
            point = point - groundNormal * Vec3f::Dot(point - groundPoint, groundNormal);
        // The sign of local.z makes front and rear push opposite ways, which yaws the body. With
        // mass 1000, effort 0.5 and weight 1, a wheel at z = 1.2 gets -600 along the side axis and
        // one at z = -1.2 gets +600. Reverse gear flips both.
        AddForceAtPoint(along * (-local.z * mass * record.steerEffort * reverse * weight), point);
    }
}

// Banks the body by setting its roll rate directly rather than by adding a torque: it derives a
// target up direction from cornering and steering, then turns toward it at a capped rate.
void IT_Dyn_VehicleMove_G::ApplyLean(MotionState& motion)
{
    const Quat& q = motion.orientation;
    const Vec3f up = Quat::RotateVector(q, kSteerUp);
    const Vec3f side = Quat::RotateVector(q, kSteerSide);
    const float delta = std::acos(std::clamp(record.frontSteered.z, 0.0f, 1.0f));
    const float length = (WheelPoint(0) - WheelPoint(1)).Length();
    float lateral = 0.0f;
    const float tangent = std::tan(delta);
    if (tangent != 0.0f && length > 1e-6f) {
        // Cornering acceleration expected from speed, wheel angle and the distance between wheels
        // 0 and 1: speed 10, tangent 0.1 and length 2 give 5. The arc cosine above loses the sign,
        // so it is restored from frontSteerAngle.
        float a = record.forwardSpeed * record.forwardSpeed * tangent / length;
        a = record.frontSteerAngle < 0.0f ? -a : a;
        Vec3f flatSide(side.x, 0.0f, side.z);
        if (flatSide.LengthSq() > 1e-12f)
            flatSide = flatSide / flatSide.Length();
        const float measured = -Vec3f::Dot(flatSide, measuredAcceleration);
        // The measured acceleration counts only between zero and the expected value: with a = 5, a
        // measured 7 becomes 5 and -2 becomes 0. A knock or slide therefore cannot cause a bank
        // that steering does not justify.
        lateral = a > 0.0f ? std::max(std::min(measured, a), 0.0f) : std::min(std::max(measured, a), 0.0f);
    }
    lateral *= Param(21);
    const float bank = std::clamp(std::clamp(Param(23) * record.speed, 0.0f, 1.0f) *
                                      (lateral + record.steerChannels[1] * Param(22)),
                                  -Param(20), Param(20));
    Vec3f targetUp = up - side * bank;
    targetUp = targetUp / targetUp.Length();
    Vec3f forward;
    if (!ProjectOnPlane(Quat::RotateVector(q, kSteerForward), record.smoothedNormal, forward))
        return;
    const Vec3f axis = RotationAxisBetween(up, targetUp);
    Vec3f flatSide(side.x, 0.0f, side.z);
    if (flatSide.LengthSq() > 1e-12f)
        flatSide = flatSide / flatSide.Length();
    const float targetSide = Vec3f::Dot(flatSide, targetUp);
    const float bodySide = Vec3f::Dot(flatSide, up);
    // Three gain and cap pairs: 18 and 19 when leaning further over, 16 and 17 when crossing to
    // the other side by more than 0.1, and 14 and 15 otherwise.
    float gain = Param(14);
    float cap = Param(15);
    if (targetUp.y < up.y) {
        gain = Param(18);
        cap = Param(19);
    } else if (std::fabs(targetSide) > 0.1f && targetSide * bodySide < 0.0f) {
        gain = Param(16);
        cap = Param(17);
    }
    const float roll = std::clamp(gain * Vec3f::Dot(axis, forward), -cap, cap);
    Vec3f omega = motion.angularVelocity.Xyz();
    // Only the rate about the forward axis is replaced; pitch and yaw rates are kept.
    omega = omega - forward * Vec3f::Dot(omega, forward) + forward * roll;
    motion.angularVelocity = Vec4f(omega, motion.angularVelocity.w);
}

void IT_Dyn_VehicleMove_G::ApplyTiltLimit(MotionState& motion)
{
    // An angle between two directions never exceeds 180 degrees, so such a setting switches the
    // limit off.
    if (Param(31) >= 180.0f)
        return;
    const Vec3f up = Quat::RotateVector(motion.orientation, kSteerUp);
    const float limit = Param(31) * kTiltDegree;
    const float angle = std::acos(std::clamp(Vec3f::Dot(up, record.smoothedNormal), -1.0f, 1.0f));
    if (angle <= limit)
        return;
    Vec3f axis = Vec3f::Cross(up, record.smoothedNormal);
    const float length = axis.Length();
    // With the body exactly upside down relative to the normal, the cross product vanishes and
    // gives no axis to turn back about.
    if (length < 1e-6f)
        return;
    axis = axis / length;
    // Turns back only the excess, so 60 degrees against a limit of 50 is rotated by 10 and ends on
    // the limit. The axis is in world space, hence the multiplication from the left.
    Quat back = Quat::Mul(Quat::FromAxisAngle(axis, angle - limit), motion.orientation);
    back.Normalize();
    motion.orientation = back;
    // What turns the body about −axis tilts it further from the ground normal.
    Vec3f omega = motion.angularVelocity.Xyz();
    const float away = Vec3f::Dot(omega, axis);
    if (away < 0.0f)
        omega = omega - axis * away;
    motion.angularVelocity = Vec4f(omega, motion.angularVelocity.w);
}

void IT_Dyn_VehicleMove_G::ApplyAirControl(MotionState& motion, float dt)
{
    record.airControlClock += dt;
    // UpdateAttitude zeroes the clock on ground contact, so hops no longer than Param(32) get no
    // air control.
    if (record.airControlClock <= Param(32))
        return;
    const Quat& q = motion.orientation;
    const Vec3f up = Quat::RotateVector(q, kSteerUp);
    Vec3f omega = motion.angularVelocity.Xyz();
    if (Param(35) > 0.0f)
        omega = omega + RotationAxisBetween(up, record.smoothedNormal) * (dt * Param(35));
    omega = omega + Quat::RotateVector(q, kSteerForward) * (Param(40) * 10.0f * dt * pedals.steering);
    omega = omega + Quat::RotateVector(q, kSteerSide) * (Param(42) * 10.0f * dt * pedals.lean);
    omega = omega - up * (Param(41) * 10.0f * dt * pedals.steering);
    // Removes at most 90 percent of the spin per step, so a long step cannot reverse it.
    omega = omega - omega * std::min(2.0f * dt * Param(43), 0.9f);
    motion.angularVelocity = Vec4f(omega, motion.angularVelocity.w);
}

Vec3f IT_Dyn_VehicleMove_G::LeanComOffset() const
{
    float fade = record.engineCut != 0 ? 0.0f : 1.0f;
    // With Param(39) above 1, speed alone sets the fade: for 40 it is 1 up to speed 20, 0.5 at 30
    // and 0 from 40 on.
    if (Param(39) > 1.0f)
        fade = 1.0f - std::clamp((record.speed / Param(39) - 0.5f) * 2.0f, 0.0f, 1.0f);
    const bool drives = PilotDrives(ownerAgent);
    const float gl = drives ? Param(36) : 0.0f;
    const float gs = drives ? Param(37) : 0.0f;
    const float gx = drives ? Param(38) : 0.0f;
    const float m = std::clamp(0.2f * record.speed, 0.0f, 1.0f);
    const bool disabled = record.wreckState != kIntact || record.drowned != 0;
    float lean = 0.0f;
    float k = 0.0f;
    float pedal = pedals.throttle;
    if (!disabled) {
        lean = pedals.lean;
        // Pedal-driven shift starts at three quarters of full lean: 0.875 forward gives k = 0.5
        // with the brake, and -0.875 gives k = -0.5 with the throttle.
        if (lean > 0.0f) {
            k = lean < 0.75f ? 0.0f : (lean - 0.75f) * 4.0f;
            pedal = pedals.brake;
        } else if (lean <= -0.75f) {
            k = (lean + 0.75f) * 4.0f;
        }
    }
    if (record.wreckState != kIntact && record.wheelCount < 3)
        return kSteerUp * 0.1f;
    // The lean input alone acts at rest and gives way to the pedal-driven part by speed 5.
    // Steering shifts the centre sideways at any speed, subject to the fade.
    return kSteerForward * ((pedal * k * gl * m + lean * gs * (1.0f - m)) * fade) - kSteerSide * (fade * gx * pedals.steering);
}

void IT_Dyn_VehicleMove_G::ShiftCentreOfMass(MotionState& motion)
{
    record.leanOffset = LeanComOffset();
    const Vec3f wanted = Vec3f(0.0f, Param(10), Param(11)) + record.leanOffset;
    referenceOffset = Vec3f(0.0f, Param(12), Param(13));
    record.secondReference = Vec4f(referenceOffset, 1.0f);
    // Compared with the offset last applied, not last wanted, so small changes add up until they
    // pass 0.01 instead of being lost.
    const Vec3f change = wanted - record.appliedComOffset;
    if (change.Length() <= 0.01f)
        return;
    record.appliedComOffset = wanted;
    comOffset = wanted;
    // The position follows the centre of mass, so it moves by the rotated change; with the
    // opposite shift of the wheel points below, the wheels stay where they are in the world.
    motion.position = Vec4f(motion.position.Xyz() + Quat::RotateVector(motion.orientation, change), motion.position.w);
    // The wheel points are measured from the centre of mass: they move the other way.
    for (ContactProbe& p : probes)
        p.localSphere = Vec4f(p.localSphere.Xyz() - change, p.localSphere.w);
    ComputeBoxAndMass();
}

// Affects only the orientation given to the owner; the motion state is read and not changed.
void IT_Dyn_VehicleMove_G::UpdateDisplayLean(const MotionState& motion, float dt)
{
    if (ownerAgent == nullptr || Param(28) <= 1.0f || record.wreckState != kIntact)
        return;
    const Quat& q = motion.orientation;
    const Vec3f side = Quat::RotateVector(q, kSteerSide);
    const Vec3f up = Quat::RotateVector(q, kSteerUp);
    const bool touching = IsAnyWheelOnGround();
    float lambda = touching ? std::clamp(Vec3f::Dot(motion.velocity.Xyz(), side) * Param(657), -Param(658), Param(658))
                            : 0.0f;
    lambda += std::clamp(record.speed * Param(656), 0.0f, 1.0f) * record.steerChannels[1] * Param(655);
    if (touching) {
        const float slope = std::acos(std::clamp(record.smoothedNormal.y, 0.0f, 1.0f));
        // Leaves Param(659) of clearance between the leaning vehicle and the slope: a slope of 0.3
        // and a margin of 0.4 allow about 0.87 radians on the limited side.
        const float most = std::max(1.5707964f - slope - Param(659), 0.0f);
        lambda = Vec3f::Dot(record.smoothedNormal, side) > 0.0f ? std::min(lambda, most) : std::max(lambda, -most);
    }
    const float share = Param(660);
    const float roll = std::atan2(side.y, up.y);
    const float target = roll * (1.0f - share) + lambda * share;
    // The value -1000 marks a lean not yet set; the first update then takes the target at once
    // instead of swinging in from there.
    if (record.displayLean == -1000.0f)
        record.displayLean = target;
    else
        record.displayLean = DampFloatTowards(record.displayLean, target,
                                              std::fabs(record.displayLean) > std::fabs(target) ? Param(29) : Param(28), dt);
    ownerAgent->orientation = DisplayLeanOrientation(q, record.displayLean * (share + (1.0f - share) * Param(30)));
}

void IT_Dyn_VehicleMove_G::UpdateShownHeadings(const MotionState& motion, float dt)
{
    Vec3f left;
    Vec3f right;
    SplitFrontDirections(record.frontSteered, record.wheelCount, WheelPoint(0), WheelPoint(2), WheelPoint(1),
                         WheelPoint(3), left, right);
    // Front wheels lean toward the direction of travel at speed, unless the driver steers hard.
    Vec3f travel = Quat::InvRotateVector(motion.orientation, motion.velocity.Xyz());
    travel.y = 0.0f;
    float weight = 0.0f;
    if (travel.LengthSq() > 1e-8f) {
        travel = travel / travel.Length();
        // Bounds the travel direction to about 35 degrees either side of forward, before the yaw
        // term, so sliding sideways or rolling back cannot flip the wheels round.
        travel.z = std::max(travel.z, 0.707f);
        travel.x = std::clamp(travel.x, -0.5f, 0.5f);
        travel = travel / travel.Length();
        const float yaw = Vec3f::Dot(Quat::InvRotateVector(motion.orientation, motion.angularVelocity.Xyz()), kSteerUp);
        travel = Quat::RotateVector(Quat::FromAxisAngle(kSteerUp, 0.3f * yaw), travel);
        const float n = std::clamp(0.05f * record.speed, 0.0f, 1.0f);
        const float r = std::clamp(-record.forwardSpeed, 0.0f, 1.0f);
        // Steering beyond half fades the effect out: 0.75 leaves half and full steering none. At
        // forward speed 10 with steering 0.75 the weight is 0.5 * 0.5 = 0.25.
        const float e = 1.0f - 2.0f * std::clamp(std::fabs(pedals.steering) - 0.5f, 0.0f, 1.0f);
        weight = std::clamp(n - r, 0.0f, 1.0f) * e;
    }
    for (int32_t w = 0; w < kWheelSlots; ++w) {
        Vec3f heading = w == 0 ? left : (w == 2 ? right : kSteerForward);
        if ((w == 0 || w == 2) && weight > 0.0f)
            heading = heading + (travel - heading) * weight;
        // The record keeps the raw heading, while the owner is given the smoothed one.
        record.wheelHeading[w] = heading;
        record.smoothedWheelHeading[w].DampTowards(heading, 1.3f, dt);
        if (ownerAgent != nullptr)
            ownerAgent->wheelHeading[w] = record.smoothedWheelHeading[w];
    }
}

// The centre of mass shift comes after the attitude changes because it rotates by the final
// orientation, and the headings come last because they use the wheel points it moves.
void IT_Dyn_VehicleMove_G::UpdateAttitude(MotionState& motion, float dt)
{
    if (IsAnyWheelOnGround()) {
        record.airControlClock = 0.0f;
        // Lean and tilt limit belong to the vehicles that bank (entry 14 set).
        if (Param(14) > 0.0f) {
            ApplyLean(motion);
            ApplyTiltLimit(motion);
        }
    } else {
        ApplyAirControl(motion, dt);
    }
    ShiftCentreOfMass(motion);
    UpdateShownHeadings(motion, dt);
}

void IT_Dyn_VehicleMove_G::ApplyNetCorrection()
{
    if (record.netCorrection == 0 || record.wreckState != kIntact || !IsAnyWheelOnGround())
        return;
    const Vec3f position = state.position.Xyz();
    const Vec3f velocity = state.velocity.Xyz();
    const Quat& q = state.orientation;
    const Vec3f up = Quat::RotateVector(q, kSteerUp);
    const bool remote = ownerAgent != nullptr && ownerAgent->isRemote != 0;
    float gain = 10.0f;
    if (remote) {
        if (record.positionCorrection != 0) {
            // The tolerated position error grows with speed, to 1 at speed 50. Beyond it the force
            // follows the square root of the excess; the velocity term below applies inside the
            // zone too.
            const float zone = 0.02f * record.speed;
            Vec3f d = record.netPosition.Xyz() - position;
            d = d - up * Vec3f::Dot(d, up);
            const float length = d.Length();
            if (length > zone)
                AddForce(d * (std::sqrt(length - zone) / length * 20.0f * mass));
            Vec3f dv = record.netVelocity.Xyz() - velocity;
            AddForce((dv - up * Vec3f::Dot(dv, up)) * (5.0f * mass));
        }
    } else {
        const bool damped = ownerAgent != nullptr && ownerAgent->netDamped != 0;
        // For a damped owner the correction weakens as collisionBrakeTimerB rises, and at 1 both
        // position and orientation corrections stop.
        const float f = damped ? 1.0f - record.collisionBrakeTimerB : 1.0f;
        if (f <= 0.0f)
            return;
        const float dGain = damped ? 2.0f : 100.0f;
        const float cGain = damped ? 0.05f : 0.1f;
        gain = f * (damped ? 5.0f : 25.0f);
        Vec3f d = record.netPosition.Xyz() - position;
        d.y = 0.0f;
        const float distance = d.Length();
        if (record.positionCorrection != 0 && distance > 0.5f) {
            Vec3f dv = record.netVelocity.Xyz() - velocity;
            dv.y *= 0.8f;
            // The pull grows with the square root of distance: 4 away, undamped and at equal
            // velocity, it is 2 * 100 * mass.
            AddForce((d * (std::sqrt(distance) / distance) + dv * cGain) * (mass * f * dGain));
        }
    }
    if (record.orientationCorrection == 0)
        return;
    const Vec3f targetForward = Quat::RotateVector(record.netOrientation, kSteerForward);
    // The sine of the heading error about the body's up axis. Errors under 0.2, roughly 11.5
    // degrees, are left alone; above that the torque follows its square root, so 0.25 gives 0.5 *
    // mass * gain.
    const float e = Vec3f::Dot(Vec3f::Cross(Quat::RotateVector(q, kSteerForward), targetForward), up);
    if (std::fabs(e) > 0.2f)
        AddTorque(up * (e * std::sqrt(std::fabs(e)) * mass / std::fabs(e) * gain));
}
