/*
 * Rebuilds the chase camera's eye each frame as an offset from a smoothed anchor near the vehicle,
 * starting from the offset stored the frame before. The stick, swing, drag, heading, distance,
 * elevation, collision and length steps run in a fixed order because they pass results through the
 * chase state: the stick step sets autoDrag and autoSwing for the swing and drag steps, and the
 * drag step sets dragWeight for the heading step. What the collision step learns about contacts is
 * used by the stick and distance steps one frame later.
 */
#include "game/player/CameraMove_G.h"

#include "engine/anim/AnimPlayerLink.h"
#include "engine/maths/ScalarMath.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/CameraZoneProbe.h"
#include "game/agents/GameDebugFlags.h"
#include "game/player/CameraGeometry.h"
#include "game/player/PlayerAgents.h"

#include <cmath>

namespace {

constexpr Vec3f kChaseUp{0.0f, 1.0f, 0.0f};
constexpr float kMaxElevation = 0.95f;
// Seconds, so large that subtracting a frame's dt leaves the float unchanged: the hold does not
// run down until ApplyManualOrbit caps it at 1.
constexpr float kHeldStick = 1e13f;
constexpr float kDragWeight = 0.33f;
constexpr float kMouseScale = 0.0025f;

Vec3f ChaseNormalised(const Vec3f& v)
{
    const float length = v.Length();
    return length > 1e-6f ? v / length : v;
}

Vec3f ChaseClip(const Vec3f& normal, const Vec3f& v)
{
    Vec3f out;
    ClipVectorToPlane(normal, v, out);
    return out;
}

Vec3f ChaseProject(const Vec3f& normal, const Vec3f& v)
{
    Vec3f out;
    ProjectVectorOnPlane(normal, out, v);
    return out;
}

Vec3f ChaseRotated(const Vec3f& v, const Vec3f& axis, float angle)
{
    const float length = axis.Length();
    return length > 1e-6f ? Quat::RotateVector(Quat::FromAxisAngle(axis / length, angle), v) : v;
}

// The player's figure raises the look point to its head when its skeleton is long enough.
Vec3f PlayerHeadOffset(const GameCameraContext& c)
{
    if (c.player == nullptr)
        return {};
    auto* figure = dynamic_cast<AnimPlayerLink*>(c.player->GetPlayer().Get());
    const Node_Z* node = dynamic_cast<const Node_Z*>(c.player->GetNode().Get());
    if (figure == nullptr || node == nullptr)
        return {};
    return CameraHeadOffset(figure->GetSkeleton(), node->worldRotation);
}

} // namespace

Vec3f CameraMove_G::ComputeLookAnchor(const GameCameraContext& c, float dt, bool reset)
{
    const Vec3f u = ChaseNormalised(c.up - c.flatSide * Vec3f::Dot(c.up, c.flatSide));
    const Vec3f a = u * (c.anchorHeight * c.scale);
    if (reset)
        chase.anchorSmoothed = a;
    else
        chase.anchorSmoothed.DampTowards(a, c.anchorRate, dt);
    // The tilt shift is zero for a level vehicle and for one on its side or roof; with c.up =
    // (0.6, 0.8, 0) it moves the anchor by -0.48 * c.P(410) in x. It is added after the damping
    // and so acts without delay.
    chase.anchor = chase.anchorSmoothed + c.unflippedForward * c.P(407) -
                   Vec3f(c.up.x, 0.0f, c.up.z) * (c.P(410) * ClampF(c.up.y, 0.0f, 1.0f)) + PlayerHeadOffset(c);
    return chase.anchor;
}

Vec3f CameraMove_G::InitialFollowOffset(const GameCameraContext& c, const Vec3f& direction) const
{
    const float length = c.followDistance * c.scale;
    return ChaseRotated(ChaseNormalised(direction) * length, Vec3f::Cross(c.forward, kChaseUp), c.elevation);
}

Vec3f CameraMove_G::ComputeFollowOffset(GameCameraContext& c, const Vec3f& anchor, float dt, bool reset)
{
    const float length = c.followDistance * c.scale;
    // The raise is left out of the stored offset. It is added for the collision and zone tests and
    // again on return, so it does not pile up from frame to frame.
    const Vec3f raised = anchor + Vec3f(0.0f, c.anchorRaise * c.scale, 0.0f);
    if (reset) {
        chase.followOffset = InitialFollowOffset(c, -c.forward);
        chase.orbitYaw = chase.orbitPitch = 0.0f;
        chase.upBlock = chase.downBlock = 0.0f;
        chase.manualHold = 0.0f;
        chase.distanceLag = 0;
        chase.dragWeight = chase.swingWeight = chase.autoDrag = chase.autoSwing = 1.0f;
        chase.contactNormal = Vec3f();
    }
    Vec3f v = ApplyManualOrbit(c, chase.followOffset, dt);
    if (gGameDebugFlags.staticCameraMove == 0) {
        v = ApplySwingBehind(c, v, dt);
        if (c.platformVolume == 0)
            v = ApplyDrag(c, v, dt, reset);
        v = ApplyHeadingFollow(c, v);
    }
    v = KeepDistance(c, v, length, reset);
    v = LimitElevation(v);
    v = ResolveCollision(c, raised, v, dt, reset);
    v = LimitLength(v, length);
    const float ground = GroundBelow(c, anchor + v, true);
    v.y = MaxF(v.y, ground - anchor.y + 0.5f);
    // Stored before the zone test, so leaving a zone path resumes from the ordinary offset, not
    // from the path.
    chase.followOffset = v;
    // A camera zone with a path is placed in the world: it is asked at the eye's world point, and
    // the point of its path, brought back relative to the vehicle, becomes the eye.
    Vec3f onPath;
    if (const World_Z* world = ViewportWorld(); world != nullptr && ProbeFlaggedCameraZone(*world, raised + v + c.worldOffset, onPath))
        return onPath - c.worldOffset - anchor;
    return v + Vec3f(0.0f, c.anchorRaise * c.scale, 0.0f);
}

Vec3f CameraMove_G::ApplyManualOrbit(const GameCameraContext& c, Vec3f v, float dt)
{
    const Vec3f n = ChaseNormalised(v);
    const Vec3f a = ChaseNormalised(Vec3f::Cross(n, kChaseUp));
    // n x (n x up) points downwards, so a positive orbitPitch lowers the eye. That is why upBlock
    // cancels a negative sy and downBlock a positive one.
    const Vec3f b = ChaseNormalised(Vec3f::Cross(n, a));
    const float sx = -c.stickX;
    float sy = -c.stickY;
    if (chase.upBlock > 0.0f && sy < 0.0f)
        sy = 0.0f;
    if (chase.downBlock > 0.0f && sy > 0.0f)
        sy = 0.0f;
    chase.upBlock -= dt;
    chase.downBlock -= dt;
    chase.orbitYaw = DampFloatTowards(chase.orbitYaw, sx, c.manualRate, dt);
    chase.orbitPitch = DampFloatTowards(chase.orbitPitch, sy, c.manualRate, dt);
    if (CameraServices* services = CameraServices::Current(); services != nullptr && gGameDebugFlags.cameraMouseControl != 0) {
        const float m = static_cast<float>(services->MouseSensitivity()) * kMouseScale;
        float dx = 0.0f;
        float dy = 0.0f;
        services->MouseMove(dx, dy);
        chase.orbitYaw += (services->HorizontalInversion() != 0 ? dx : -dx) * m;
        chase.orbitPitch += (services->VerticalInversion() != 0 ? dy : -dy) * m;
        chase.orbitYaw = ClampF(chase.orbitYaw, -2.0f, 2.0f);
        chase.orbitPitch = ClampF(chase.orbitPitch, -2.0f, 2.0f);
    }
    const float length = c.followDistance * c.scale;
    // Scaling by the current length over the nominal one keeps the angular speed the same for an
    // eye pushed closer: at half the distance the step is half as long.
    const float s = length > 0.0f ? c.orbitSpeed * c.scale * dt * v.Length() / length : 0.0f;
    Vec3f move = a * (-std::cos(std::fabs(n.y)) * chase.orbitYaw * s);
    if ((chase.orbitPitch > 0.0f && n.y > -0.9f) || (chase.orbitPitch < 0.0f && n.y < 0.9f))
        move += b * (chase.orbitPitch * s);
    v += ChaseProject(v, ChaseClip(chase.contactNormal, move));

    if (std::fabs(chase.orbitYaw) > 0.01f || std::fabs(chase.orbitPitch) > 0.01f)
        chase.manualHold = kHeldStick;
    // At rest the hold stays huge and the player's view is kept. Above a speed of 1 it is cut to 1
    // second, which runs down once both orbit rates are 0.01 or less, and the automatic steps then
    // return.
    if (chase.manualHold > 0.0f && c.Speed() > 1.0f)
        chase.manualHold = MinF(chase.manualHold, 1.0f);
    if (chase.manualHold <= 0.0f) {
        chase.autoDrag = chase.autoSwing = 1.0f;
        chase.manualHold = 0.0f;
    } else {
        chase.autoDrag = chase.autoSwing = 0.0f;
    }
    chase.manualHold -= dt;
    return v;
}

Vec3f CameraMove_G::ApplySwingBehind(const GameCameraContext& c, Vec3f v, float dt)
{
    const Vec3f t = c.backward * v.Length();
    Vec3f d = ChaseProject(v, t - v) * 2.0f;
    d.ClampLength(5.0f * c.scale);
    if (Vec3f::Dot(t, v) < 0.0f) {
        // The eye is ahead of the vehicle: swing it round the nearer side, at full strength.
        Vec3f s = ChaseNormalised(Vec3f::Cross(t, kChaseUp));
        if (Vec3f::Dot(s, v) <= 0.0f)
            s = -s;
        // With the eye exactly ahead, t - v is parallel to v and its projection is zero; the side
        // vector supplies the direction that starts the turn.
        d.x += s.x * c.scale;
        d.z += s.z * c.scale;
        d.y = 0.0f;
        d = ChaseProject(v, d);
        if (d.Length() < 5.0f * c.scale)
            d.SetLength(5.0f * c.scale);
    }
    const float w = c.behindVolume != 0 ? MaxF(1.0f, c.speedLead) : chase.autoSwing * c.speedLead;
    // A lower weight applies at once and a higher one is eased in, so the swing stops abruptly but
    // returns gradually.
    chase.swingWeight = w <= chase.swingWeight ? w : DampFloatTowards(chase.swingWeight, w, 1.1f, dt);
    const Vec3f b = ChaseNormalised(Vec3f::Cross(Vec3f::Cross(v, kChaseUp), v));
    const Vec3f lift = b * Vec3f::Dot(b, d);
    return v + ((d - lift) * c.swingGains[0] + lift * c.swingGains[1]) * (dt * chase.swingWeight);
}

Vec3f CameraMove_G::ApplyDrag(const GameCameraContext& c, Vec3f v, float dt, bool reset)
{
    chase.dragWeight = DampFloatTowards(chase.dragWeight, kDragWeight * chase.autoDrag, c.anchorRate, dt);
    const Vec3f axis = Vec3f::Cross(kChaseUp, v);
    if (reset || c.elevation == 0.0f)
        chase.autoElevation = 1;
    if (chase.autoDrag < 0.5f)
        chase.autoElevation = 0;
    // The vehicle's motion less 0.1 m/s, so that a vehicle at rest drags nothing.
    const float speed = c.velocity.Length();
    Vec3f m = speed > 0.1f ? c.velocity * ((speed - 0.1f) / speed * dt * chase.dragWeight) : Vec3f();
    if (Vec3f::Dot(m, v) < 0.0f && c.elevation != 0.0f && chase.autoElevation != 0 && m.LengthXZ() < 0.1f)
        m += ChaseNormalised(Vec3f(-v.x, 0.0f, -v.z)) * (2.0f * dt * chase.dragWeight);
    // The drag is zero when the turned motion lies along v, so the offset settles at the tilt set
    // by c.elevation.
    if (Vec3f::Dot(m, v) <= 0.0f)
        return v - ChaseProject(v, ChaseRotated(m, axis, c.elevation));
    // The vehicle is coming toward the eye. Its whole horizontal motion is turned sideways so that
    // the eye slides round it; head on, there is no sideways part to follow and c.unflippedSide is
    // used.
    const Vec3f p = ChaseProject(v, m);
    Vec3f r = p.LengthXZ() > 1e-4f ? Vec3f(p.x, 0.0f, p.z) / p.LengthXZ() : c.unflippedSide;
    return v - r * m.LengthXZ();
}

// Full drag weight gives t = 0 and ignores the heading change; no drag gives t = 1, so an angle
// chosen by the player turns with the vehicle. A weight of 0.165 gives 0.5. Where ApplyDrag is
// skipped, dragWeight keeps its last value.
Vec3f CameraMove_G::ApplyHeadingFollow(const GameCameraContext& c, const Vec3f& v) const
{
    const float t = ClampF(1.0f - chase.dragWeight / kDragWeight, 0.0f, 1.0f);
    return Quat::RotateVector(Quat::Pow(c.headingChange, t), v);
}

// While distanceLag is 0, an eye that is too close stays there and only one too far out is pulled
// in. ResolveCollision clears it on contact, so the eye does not press back into the obstacle
// until the vehicle moves or the player orbits.
Vec3f CameraMove_G::KeepDistance(const GameCameraContext& c, Vec3f v, float length, bool reset)
{
    if (reset)
        chase.distanceLag = 0;
    const float current = v.Length();
    if (current > 0.0f) {
        // With a length of 5 and v = (0, -3, 4) the target becomes 5 * 5 / 4 = 6.25, and v is
        // stretched to (0, -3.75, 5).
        float target = length;
        // An eye below the raised anchor keeps its horizontal distance; straight below it keeps L.
        if (v.y < 0.0f && v.LengthXZ() > 0.0f)
            target = length * current / v.LengthXZ();
        if (chase.distanceLag != 0 || current > target)
            v += ChaseClip(chase.contactNormal, v * (target / current - 1.0f));
    }
    if (c.Speed() > c.scale || std::fabs(chase.orbitYaw) + std::fabs(chase.orbitPitch) > 0.01f)
        chase.distanceLag = 1;
    return v;
}

Vec3f CameraMove_G::LimitElevation(const Vec3f& v) const
{
    const float h = v.LengthXZ();
    const float e = std::atan2(v.y, h);
    const float limited = ClampF(e, gameView.minElevation, kMaxElevation);
    if (limited == e)
        return v;
    const Vec3f across = h > 0.0f ? Vec3f(v.x / h, 0.0f, v.z / h) : Vec3f(1.0f, 0.0f, 0.0f);
    return Vec3f(across.x * std::cos(limited), std::sin(limited), across.z * std::cos(limited)) * v.Length();
}

Vec3f CameraMove_G::LimitLength(Vec3f v, float length)
{
    const float current = v.Length();
    if (current > 1.25f * length)
        chase.downBlock = 0.5f;
    if (current > 2.0f * length)
        v.SetLength(length);
    return v;
}

// Damps the eye's offset from the anchor, not its position, so the eye shares the anchor's
// movement without lag. A snapRequest from ResolveCollision skips the easing for one frame.
void CameraMove_G::SmoothEyeAndTarget(const Vec3f& desiredEyeIn, const Vec3f& anchor, float dt, bool reset)
{
    const Vec3f d = desiredEyeIn - anchor;
    if (reset) {
        chase.eyeLookDelta = d;
    } else if (probe.snapRequest != 0) {
        chase.eyeLookDelta = d;
        probe.snapRequest = 0;
    } else {
        chase.eyeLookDelta.DampTowards(d, 2.0f, dt);
    }
    smoothedTarget = anchor;
    smoothedEye = anchor + chase.eyeLookDelta;
}
