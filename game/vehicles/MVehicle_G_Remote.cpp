// Placement of vehicles by their owners, the physics body on demand, and the virtual pad that
// steers a body toward its recorded target.

#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/vehicles/VehicleControlScript.h"
#include "game/vehicles/VehicleTraceRow.h"

#include <algorithm>
#include <cmath>

namespace {

// Ranks up to and including this may have a physics body; a higher rank means the vehicle goes
// without one.
constexpr int32_t kPresenceRank = 3;
constexpr float kPresenceNear = 150.0f;
// Wider than kPresenceNear, so a vehicle near the edge does not gain and lose its body over and
// over: at 155 an existing body stays, but a new one is not created.
constexpr float kPresenceFar = 165.0f;
constexpr float kTeleportRemote = 20.0f;
constexpr float kTeleport = 50.0f;

bool FinitePose(const Vec3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool FinitePose(const Quat& q)
{
    // A quaternion of almost no length is refused as well, because PlaceKinematic normalises the
    // rotation and could get no direction from it.
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-12f;
}

} // namespace

PhysicsPresenceChange DecidePhysicsPresence(bool placed, bool present, bool targetValid, int32_t rank, float distance)
{
    if (!placed)
        return PhysicsPresenceChange::None;
    if (!present)
        return rank <= kPresenceRank && distance <= kPresenceNear ? PhysicsPresenceChange::Create
                                                                  : PhysicsPresenceChange::None;
    // Without a recorded target the body stays, whatever the rank and distance. Rank has no margin
    // as distance has: with a target, a change from 3 to 4 removes the body at once.
    if (targetValid && (rank > kPresenceRank || distance > kPresenceFar))
        return PhysicsPresenceChange::Remove;
    return PhysicsPresenceChange::None;
}

void MVehicle_G::PlaceKinematic(const Vec3f& at, const Quat& rotation, const Vec3f& bodyAt)
{
    position = at;
    bodyPosition = bodyAt;
    orientation = rotation;
    orientation.Normalize();
    // DecidePhysicsPresence answers None until this is set, so a vehicle gets no body before it
    // has a pose.
    placed = 1;
}

void MVehicle_G::MoveTo(const Vec3f& at, const Quat& rotation, const Vec3f& bodyAt)
{
    // A pose that is not finite (a peer's bad message) would poison the correction forces.
    if (!FinitePose(at) || !FinitePose(rotation) || !FinitePose(bodyAt))
        return;
    // Without a body the pose is written directly. With one it becomes a target, which the virtual
    // pad and the mover work toward unless the gap is too large.
    if (physicsPresent == 0) {
        PlaceKinematic(at, rotation, bodyAt);
        return;
    }
    targetPosition = at;
    targetOrientation = rotation;
    targetValid = 1;
    const float limit = isRemote != 0 ? kTeleportRemote : kTeleport;
    // The gap is measured from the present position: at 30 a remote vehicle jumps (limit 20),
    // while another is left to close the gap by itself (limit 50).
    if ((at - position).Length() <= limit)
        return;
    SetPose(at, rotation);
    PlaceKinematic(at, rotation, at);
    IT_Dyn_VehicleMove_G* mover = GetDynMove();
    if (targetVelocityValid != 0 && mover != nullptr)
        mover->state.velocity = Vec4f(targetVelocity, 1.0f);
}

void MVehicle_G::SetVelocities(const Vec3f& linear, const Vec3f& angular)
{
    if (!FinitePose(linear) || !FinitePose(angular))
        return;
    // A present body keeps its own simulated velocity and gets these values as a target. Without
    // one they become the vehicle's velocity, which UpdatePhysicsPresence hands to a body created
    // later.
    if (physicsPresent != 0) {
        targetVelocity = linear;
        targetAngularVelocity = angular;
        targetVelocityValid = 1;
        return;
    }
    velocity = linear;
    angularVelocity = angular;
}

void MVehicle_G::MoveToGround(const Vec3f& at, const Quat& rotation)
{
    // The clearance is added along the vehicle's own up axis, not the world's, so on a slope the
    // offset leans with it. GetGroundPose subtracts it in the same way and must stay the inverse.
    const Vec3f raised = at + Quat::RotateVector(rotation, Vec3f(0.0f, meanRestClearance, 0.0f));
    MoveTo(raised, rotation, raised);
}

void MVehicle_G::GetGroundPose(Vec3f& at, Quat& rotation) const
{
    rotation = orientation;
    at = position - Quat::RotateVector(orientation, Vec3f(0.0f, meanRestClearance, 0.0f));
}

void MVehicle_G::UpdatePhysicsPresence()
{
    // A body lost to others (its node taken back, its mover gone) leaves the vehicle without one:
    // kept as present, the vehicle would be neither driven nor placed again.
    if (physicsPresent != 0 && GetDynMove() == nullptr)
        DetachPhysics();
    const PhysicsPresenceChange change =
        DecidePhysicsPresence(placed != 0, physicsPresent != 0, targetValid != 0, presenceRank, presenceDistance);
    if (change == PhysicsPresenceChange::Remove) {
        DetachPhysics();
        physicsPresent = 0;
        return;
    }
    if (change == PhysicsPresenceChange::Create) {
        physicsPresent = 1;
        if (!AttachPhysics(Handle_Z()))
            return;
        physicsPresent = 1;
        const Vec3f at = position - Vec3f(0.0f, params[10], params[11]);
        SetPose(at, orientation);
        if (IT_Dyn_VehicleMove_G* mover = GetDynMove()) {
            mover->Wake();
            // The body starts with the velocity the vehicle had without one. Its first net target
            // is the pose just set, with zero velocity, until a later call passes on a recorded
            // target.
            mover->state.velocity = Vec4f(velocity, 1.0f);
            mover->SetNetTarget(at, orientation);
            mover->SetNetVelocity(Vec3f());
        }
        return;
    }
    if (physicsPresent == 0 || targetValid == 0)
        return;
    if (IT_Dyn_VehicleMove_G* mover = GetDynMove()) {
        // A body that fell asleep while its target stood still would never follow it again.
        if (mover->asleep != 0 && TargetMovesOn())
            mover->Wake();
        mover->SetNetTarget(targetPosition, targetOrientation);
        if (targetVelocityValid != 0)
            mover->SetNetVelocity(targetVelocity);
    }
}

bool MVehicle_G::TargetMovesOn() const
{
    if (targetValid == 0)
        return false;
    // Either sign is enough: a target already moving but still close, or one that stopped at a
    // distance. The velocity counts only once SetVelocities has recorded one.
    const bool moving = targetVelocityValid != 0 && targetVelocity.Length() > kWakeSpeed;
    return moving || (targetPosition - position).Length() > kWakeDistance;
}

void MVehicle_G::ComputeRemoteControls(ControlRecord& pad)
{
    ComputeRemoteControls(pad, GetDynMove());
}

void MVehicle_G::ComputeRemoteControls(ControlRecord& pad, const IT_Dyn_VehicleMove_G* mover)
{
    ResetPadState(pad);
    if (physicsPresent == 0 || targetValid == 0 || targetVelocityValid == 0) {
        // Clears the controller's memory, so that it starts from a small command when a target
        // returns. The pad was reset above and stays neutral.
        lastSpeed = lastSpeedError = lastPadCommand = 0.0f;
        return;
    }
    const Vec3f targetForward = Quat::RotateVector(targetOrientation, Vec3f(0.0f, 0.0f, 1.0f));
    const Vec3f targetRight = Quat::RotateVector(targetOrientation, Vec3f(1.0f, 0.0f, 0.0f));
    const Vec3f forward = Quat::RotateVector(orientation, Vec3f(0.0f, 0.0f, 1.0f));
    const Vec3f up = Quat::RotateVector(orientation, Vec3f(0.0f, 1.0f, 0.0f));
    const float targetSpeed = Vec3f::Dot(targetVelocity, targetForward);
    const float v = mover != nullptr ? mover->record.drivenWheelSpin : 0.0f;
    // Steering sums heading error, yaw rate, sideways offset and sideways speed, then clamps. A
    // heading error with a sine of 0.05 gives 0.5 and a target 1 unit along targetRight gives
    // -0.5, so these two cancel; a sine of 0.1 alone reaches full lock.
    const float s = std::clamp(10.0f * Vec3f::Dot(Vec3f::Cross(targetForward, forward), up) +
                                   2.0f * Vec3f::Dot(angularVelocity, up) -
                                   0.5f * Vec3f::Dot(targetPosition - position, targetRight) +
                                   0.1f * Vec3f::Dot(velocity, targetRight),
                               -1.0f, 1.0f);
    pad.directionA.x = s;
    float& throttle = pad.slots[ControlRecord::kAccelerator].value;
    float& brake = pad.slots[ControlRecord::kBrake].value;
    if (isRemote != 0) {
        // For a remote vehicle the pedal is simply the speed error, capped at 1: short by 0.4
        // gives throttle 0.4, too fast by 3 gives full brake. At target speeds of 1 or less both
        // pedals stay released.
        if (std::fabs(targetSpeed) > 1.0f) {
            const float e = targetSpeed - v;
            if (e > 0.0f)
                throttle = std::min(e, 1.0f);
            else
                brake = std::min(-e, 1.0f);
        }
        return;
    }
    // A learning controller: it doubles its command while the speed does not answer, and scales
    // it by how far the last change went.
    float e = targetSpeed * (1.0f - std::fabs(s) * 0.25f) * 1.05f - v;
    const float d = v - lastSpeed;
    float c = lastPadCommand;
    if (e > 0.01f) {
        // An error of 2 starts at 0.2. If the speed then rises by less than 0.01 the command
        // doubles to 0.4; if it next rises by 0.5 with 1.5 still to go, 0.4 * 1.5 / 0.5 = 1.2 is
        // clamped to 1. The 0.01 test also keeps the division away from zero.
        c = c <= 0.01f ? e * 0.1f : (d < 0.01f ? 2.0f * c : c * e / d);
        c = std::clamp(c, 0.0f, 1.0f);
        throttle = c;
    } else if (e < -1.0f) {
        // Braking uses the same scheme with a negative command, so one left over from accelerating
        // starts anew at e * 0.02. Errors from -1 to 0.01 fall through to coasting, which forgets
        // the command.
        c = c >= -0.01f ? e * 0.02f : (d >= -0.01f ? 2.0f * c : c * e / d);
        brake = std::clamp(-c, 0.0f, 1.0f);
        c = std::clamp(c, -1.0f, 0.0f);
    } else {
        c = 0.0f;
        e = 0.0f;
    }
    lastSpeed = v;
    lastSpeedError = e;
    lastPadCommand = c;
}

void MVehicle_G::ControlsForStep(ControlRecord& controls, bool riderGave, float dt, const IT_Dyn_VehicleMove_G* mover)
{
    // A script outranks the rider, and the rider outranks the recorded target.
    if (controlScript != nullptr) {
        controlScript->Apply(scriptTime, padRecord);
        scriptTime += dt;
        controls = padRecord;
    } else if (!riderGave) {
        if (targetValid != 0)
            ComputeRemoteControls(controls, mover);
        else
            controls = padRecord;
    }
    // Tested last, so a held pad overrides all of these, while the script's clock and the
    // controller's memory still advance underneath.
    if (padHeld != 0)
        controls = heldPad;
}

void MVehicle_G::HoldPad(const ControlRecord& pad)
{
    heldPad = pad;
    padHeld = 1;
}

void MVehicle_G::PlayControlScript(std::unique_ptr<VehicleControlScript> script)
{
    // Takes ownership and replaces a running script; a null pointer ends playback and returns
    // control to the rider or the target.
    controlScript = std::move(script);
    scriptTime = 0.0f;
}

void MVehicle_G::SetTrace(std::unique_ptr<VehicleTraceFile> file)
{
    traceFile = std::move(file);
}

void MVehicle_G::WriteTraceRow(const IT_Dyn_VehicleMove_G& mover, float dt)
{
    if (traceFile != nullptr)
        traceFile->Write(mover, *this, dt);
}
