/*
 * Runs one camera frame: it settles the view, builds the chase eye and target, adds the ground
 * correction and landing dip, lets the active view replace the result, applies spring or shake and
 * sends out position and lens. The chase state is updated whatever the view, and PlaceView then
 * overwrites eye and target through references. Positions stay relative to c.worldOffset until the
 * end of the frame, where it is added back once. A jump of the look point or a snap request turns
 * the frame into a reset, in which smoothed values are set directly instead of eased.
 */
#include "game/player/CameraMove_G.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/FastRandom.h"
#include "engine/maths/ScalarMath.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadQuery.h"
#include "engine/scene/WorldQueries.h"
#include "engine/world/World_Z.h"
#include "game/player/CameraGeometry.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/weather/TornadoQueries.h"

#include <cmath>

namespace {

constexpr float kGameDegrees = 0.017453292f;
constexpr Vec3f kGameUp{0.0f, 1.0f, 0.0f};
constexpr float kGameViewDistance = 50000.0f;
constexpr float kNearLimitFloor = 0.25f;
constexpr float kEyeAboveGround = 0.5f;
/// The tornado view watches from at least this much higher above the ground.
constexpr float kTornadoHeight = 40.0f;
constexpr float kPreviewViewAngle = 85.0f;

Vec3f GameNormalised(const Vec3f& v)
{
    const float length = v.Length();
    return length > 1e-6f ? v / length : v;
}

/// The fly-in's ease: 0 at x = -1, 1 at x = 1, flat at both ends.
float Ease(float x) { return 0.5f + 0.5f * x * (2.0f - std::fabs(x)); }

/// An entry of the vehicle's own parameter block (not by view); 0 without one.
float VehicleParam(const IT_Dyn_VehicleMove_G* vehicle, int32_t entry)
{
    return vehicle != nullptr && vehicle->params != nullptr ? vehicle->params[entry] : 0.0f;
}

} // namespace

// Takes a point and returns a height relative to c.worldOffset, while the query itself works in
// world space: with an offset of 100 and ground at 103 the answer is 3.
float CameraMove_G::GroundBelow(const GameCameraContext& c, const Vec3f& point, bool generated) const
{
    uint8_t hit = 0;
    return GetGroundHeightBelow(ViewportWorld(), point + c.worldOffset, generated, hit) - c.worldOffset.y;
}

void CameraMove_G::CollideFollowedMovers(const GameCameraContext& c)
{
    World_Z* world = ViewportWorld();
    if (world == nullptr)
        return;
    SeadResult results[kSeadQueryCapacity];
    SeadQuery query = MakeSeadQuery(world->GetWorldIndex(), results, kSeadQueryCapacity);
    if (c.mover != nullptr)
        c.mover->CollideLinkedObjects(query);
    // The mover may be the vehicle itself, which must not go through the query twice.
    if (c.vehicle != nullptr && c.vehicle != c.mover)
        c.vehicle->CollideLinkedObjects(query);
    ClearSeadQueryMarks(query);
}

void CameraMove_G::UpdateGameCamera(float dt)
{
    // The set-up's snap byte is the camera's jump flag.
    if (setup.snap != 0)
        gameCameraResetRequest = 1;
    GameCameraContext c;
    FindFollowTargets(c);
    RunGameCameraFrame(c, dt);
}

void CameraMove_G::RunGameCameraFrame(GameCameraContext& c, float dt)
{
    if (setup.snap != 0)
        gameCameraResetRequest = 1;
    SettleView(c, dt, gameCameraResetRequest != 0);
    // Nothing to follow (mode 11 without a focus): the camera keeps its last output, and a reset
    // asked for waits for something to follow.
    if (c.node == nullptr)
        return;

    const float scale = c.scale;
    const Vec3f look = c.lookPoint + Vec3f(0.0f, 0.5f * scale, 0.0f);
    DynArray_Z<Vec3f>& history = gameView.lookHistory;
    const uint32_t count = history.GetCount();
    const float moved = count > 0 ? (look - history[count - 1]).Length() : 0.0f;
    // With a scale of 1, a move of 0.3 adds nothing, a move of 2 adds an entry, and a move of 15
    // also counts as a jump and resets the camera. An empty history gets an entry here, so
    // history[0] exists below.
    if (count == 0 || moved > 0.5f * scale) {
        if (moved > 10.0f * scale)
            setup.snap = 1;
        history.Add(look);
    }
    if (history.GetCount() > static_cast<uint32_t>(kLookHistory))
        history.RemoveAt(0);
    gameView.oldestLook = history[0];
    if (setup.snap != 0)
        gameCameraResetRequest = 1;
    const bool reset = gameCameraResetRequest != 0;
    if (reset)
        sway = SwayState();

    Vec3f anchor = ComputeLookAnchor(c, dt, reset);
    const Vec3f offset = ComputeFollowOffset(c, anchor, dt, reset);
    ApplyAccelerationSway(c, offset, dt, anchor);
    CollideFollowedMovers(c);

    float blur = 0.0f;
    if (const IT_Dyn_VehicleMove_G* vehicle = c.vehicle) {
        const float low = VehicleParam(vehicle, 571);
        const float range = VehicleParam(vehicle, 572) - low;
        // Blur ramps up between two speeds: with limits of 20 and 60, a speed of 30 gives 0.25 of
        // the strength. Equal limits would divide by zero, so they act as a switch.
        const float f = range != 0.0f ? ClampF((c.Speed() - low) / range, 0.0f, 1.0f) : (c.Speed() >= low ? 1.0f : 0.0f);
        blur = VehicleParam(vehicle, 573) * f;
    }

    Vec3f v = offset;
    if (v.y < 0.0f && v.LengthXZ() > 0.0f) {
        // An eye below the anchor keeps its whole distance horizontally.
        const float stretch = v.Length() / v.LengthXZ();
        v.x *= stretch;
        v.z *= stretch;
    }
    SmoothEyeAndTarget(anchor + v, anchor, dt, reset && effectiveView >= kViewChaseNear);

    // The ground correction follows the change of the eye's clearance (both heights above the
    // ground, so that the units agree).
    const float current = smoothedEye.y - GroundBelow(c, smoothedEye, true);
    gameView.clearance = reset ? current : DampFloatTowards(gameView.clearance, current, 1.025f, dt);
    // When the ground under the eye rises, the damped clearance lags behind and the difference
    // lifts the camera a little: a clearance of 3 against a current 2.95 gives 0.05 * c.P(416).
    // Eye and target shift together, so the view direction does not change.
    const float correction = c.P(416) * ClampF(gameView.clearance - current, -0.1f, 0.1f);
    smoothedEye.y += correction;
    smoothedTarget.y += correction;

    if (const IT_Dyn_VehicleMove_G* vehicle = c.vehicle) {
        if (vehicle->record.airtime > 0.1f) {
            gameView.maxAirHeight = MaxF(gameView.maxAirHeight, vehicle->record.heightAboveGround);
            gameView.airborne = 1;
        } else if (gameView.airborne != 0) {
            gameView.airborne = 0;
            gameView.dipActive = 1;
            gameView.dipDepth = ClampF(gameView.maxAirHeight * VehicleParam(vehicle, 405), 0.0f, 1.0f) * VehicleParam(vehicle, 403);
        }
        // The landing dip moves only the target. While dipPosition climbs from 0 to depth the
        // target's shift grows to depth; it then runs on at half speed to 2.25 * depth while the
        // shift falls through zero to -0.25 * depth. The whole dip lasts 1 + 2.5 = 3.5 seconds
        // divided by entry 404. A depth of zero ends it at once.
        const float depth = gameView.dipDepth;
        float& x = gameView.dipPosition;
        if (gameView.dipActive != 0 && 2.25f * depth > x) {
            if (depth > x) {
                x += dt * VehicleParam(vehicle, 404) * depth;
                smoothedTarget.y += x;
            } else {
                x += dt * VehicleParam(vehicle, 404) * depth * 0.5f;
                smoothedTarget.y += 2.0f * depth - x;
            }
        }
        if (gameView.dipActive != 0 && x >= 2.25f * depth) {
            gameView.dipActive = 0;
            x = 0.0f;
            gameView.maxAirHeight = 0.0f;
        }
    }

    PlaceView(c, dt, reset, smoothedEye, smoothedTarget, blur);

    if (effectiveView != kViewPausePreview) {
        float ground = GroundBelow(c, smoothedEye, true);
        if (effectiveView == kViewTornado)
            ground += kTornadoHeight;
        if (effectiveView >= kViewChaseNear)
            smoothedEye.y = MaxF(smoothedEye.y, ground + kEyeAboveGround);
        // Keeps the near plane shorter than the eye's height, so that the ground below is not cut
        // away: an eye 0.9 above it gives a limit of 0.8.
        const float nearLimit = MaxF(smoothedEye.y - ground - 0.1f, kNearLimitFloor);
        if (effectiveView == kViewInside)
            ApplyInsideSpring(c, dt, reset);
        if (effectiveView <= kViewChase)
            ApplyChaseShake(c, dt, reset);
        gameView.blur = blur;
        if (Renderer_Z* renderer = gData.renderer; renderer != nullptr && viewportIndex >= 0 &&
                                                   viewportIndex < Renderer_Z::kViewportCount) {
            Viewport_Z& viewport = renderer->GetViewport(viewportIndex);
            viewport.blurAmount = blur;
            if (blur > 0.0f)
                viewport.flags |= Renderer_Z::kViewportMotionBlur;
            else
                viewport.flags &= ~Renderer_Z::kViewportMotionBlur;
        }
        gameView.nearPlane = c.P(415);
        gameView.viewDistance = kGameViewDistance;
        gameView.viewAngleOut = reset ? c.viewAngle : DampFloatTowards(gameView.viewAngleOut, c.viewAngle, 1.05f, dt);
        blend.Update(dt);
        // Applied after blend.Update, so the limit holds for whatever near plane is set by then.
        gameView.nearPlane = MinF(gameView.nearPlane, nearLimit);
    }

    smoothedEye += c.worldOffset + c.worldCorrection;
    smoothedTarget += c.worldOffset + c.worldCorrection;
    ApplyOutput(c.mover != nullptr ? c.mover->GetHandle() : Handle_Z(), gameView.viewAngleOut * kGameDegrees,
                gameView.viewDistance, gameView.nearPlane, c.roll);
    gameCameraResetRequest = 0;
    setup.snap = 0;
}

void CameraMove_G::PlaceView(GameCameraContext& c, float dt, bool reset, Vec3f& eye, Vec3f& target, float& blur)
{
    switch (effectiveView) {
    case kViewInside: {
        eye = c.lookPoint + c.forward * c.P(406) + c.side * c.P(408) + c.up * c.P(409);
        target = eye + c.forward * 100.0f;
        // n is perpendicular to the forward and side axes, and h is the side axis laid level. An
        // upright n leaves the roll unchanged; one leaning 30 degrees toward h gives parts of 0.5
        // and 0.866, and the roll changes by about 0.52 radians.
        const Vec3f n = GameNormalised(Vec3f::Cross(c.forward, c.side));
        Vec3f h(c.side.x, 0.0f, c.side.z);
        h = GameNormalised(h);
        const float bank = std::atan2(Vec3f::Dot(h, n), n.y);
        c.roll += n.y < 0.0f ? -bank : bank;
        break;
    }
    case kViewFlyIn:
        PlaceFlyIn(c, eye, blur);
        target = c.lookPoint + Vec3f(0.0f, 0.5f, 0.0f) + c.forward * 2.0f;
        break;
    case kViewWreck:
    case kViewTornado:
        PlaceWreckView(c, dt, reset, eye, target);
        break;
    case kViewPausePreview:
        PlacePausePreview(c, dt, eye, target);
        break;
    default:
        // The chase views (4, 5 and the mission end's 9) keep the smoothed eye and target.
        break;
    }
}

void CameraMove_G::PlaceFlyIn(GameCameraContext& c, Vec3f& eye, float& blur)
{
    const float t = gameView.viewTimer;
    const Vec3f& f = c.forward;
    const Vec3f& s = c.side;
    const Vec3f a = c.lookPoint + Vec3f(0.0f, 1.0f, 0.0f) + f * 50.0f - s * (5.0f - 3.0f * t);
    const Vec3f b = c.lookPoint + Vec3f(0.0f, 3.5f, 0.0f) - f * 10.0f - s * (5.0f - 3.0f * (t - 1.0f));
    const Vec3f d = c.lookPoint + Vec3f(0.0f, 0.5f, 0.0f) + f * 5.0f + s * (5.0f - 3.0f * (t - 2.0f));
    if (t >= 3.0f) {
        // The chase eye takes over, snapped every frame while the view lasts.
        gameCameraResetRequest = 1;
        return;
    }
    c.roll = -0.3f;
    blur = 0.05f;
    // Each move between two places lasts 0.2 seconds. At its start Ease gets -1 and w is 0,
    // halfway it gets 0 and w is 0.5, and at the end it gets 1 and w is 1. Blur peaks halfway at
    // about 0.15 and is near 0.05 at both ends.
    auto between = [&](const Vec3f& from, const Vec3f& to, float start, float fromAngle, float toAngle) {
        const float w = Ease(10.0f * (t - start) - 1.0f);
        eye = to * w + from * (1.0f - w);
        c.viewAngle = toAngle * w + fromAngle * (1.0f - w);
        blur = 0.1f * std::sin(3.14f * w) + 0.05f;
    };
    if (t <= 0.8f) {
        eye = a;
        c.viewAngle = 30.0f;
    } else if (t < 1.0f) {
        between(a, b, 0.8f, 30.0f, 40.0f);
    } else if (t <= 1.8f) {
        eye = b;
        c.viewAngle = 40.0f;
    } else if (t < 2.0f) {
        between(b, d, 1.8f, 40.0f, 50.0f);
    } else {
        eye = d;
        c.viewAngle = 50.0f;
    }
}

void CameraMove_G::PlaceWreckView(GameCameraContext& c, float dt, bool reset, Vec3f& eye, Vec3f& target)
{
    const bool tornado = effectiveView == kViewTornado;
    float& time = tornado ? gameView.wreckTime11 : gameView.wreckTime10;
    Vec3f& fixedEye = tornado ? gameView.wreckEye11 : gameView.wreckEye10;
    time += dt;
    // Only a reset chooses the place, which is kept in world space so that the eye stands still
    // while the vehicle moves on. Cosine and sine put it about 10 from the vehicle, and the
    // absolute value keeps it on the rear half. The time is not restarted here, so later resets
    // pick other spots.
    if (reset)
        fixedEye = c.lookPoint + c.up * 1.5f - c.flatForward * (10.0f * std::fabs(std::cos(0.1f * time))) +
                   c.flatSide * (10.0f * std::sin(0.1f * time)) + c.worldOffset;
    eye = fixedEye - c.worldOffset;
    Vec3f nearest;
    if (tornado && GetNearestTornadoPosition(c.lookPoint + c.worldOffset, nearest))
        eye = nearest - c.worldOffset;
    target = c.lookPoint + c.up * 0.5f + c.forward * 0.5f;
    const float distance = (target - eye).Length();
    // Narrows the view with distance so that the vehicle keeps roughly its size on screen: 20 away
    // gives 10 degrees, and anything nearer than about 2.2 is held at 90.
    c.viewAngle = distance > 0.0f ? MinF(200.0f / distance, 90.0f) : 90.0f;
    c.roll = 0.25f * std::cos(0.133f * time);
}

// Returns false and leaves eye and target untouched when there is no preview. The lens values are
// written here because RunGameCameraFrame skips its own lens block for this view. A preset out of
// range falls back to 0.
bool CameraMove_G::PlacePausePreview(GameCameraContext& c, float dt, Vec3f& eye, Vec3f& target)
{
    CameraServices* services = CameraServices::Current();
    PausePreviewCamera* preview = services != nullptr ? services->PausePreview() : nullptr;
    if (preview == nullptr)
        return false;
    if (preview->restartRequest != 0) {
        gameView.viewTimer = 0.0f;
        preview->restartRequest = 0;
    }
    const int32_t preset = preview->preset >= 0 && preview->preset < PausePreviewCamera::kPresets ? preview->preset : 0;
    eye = preview->eyes[preset] - c.worldOffset;
    target = preview->targets[preset] - c.worldOffset;
    c.viewAngle = kPreviewViewAngle;
    gameView.viewTimer += dt;
    gameView.nearPlane = 1.0f;
    gameView.viewDistance = kGameViewDistance;
    gameView.viewAngleOut = kPreviewViewAngle;
    return true;
}

// Makes the inside view nod when the vehicle's up axis swings. Each change of u feeds the
// velocity, a spring of 50 with damping of 5 brings the offset back with some overshoot, and eye
// and target turn about a pivot 0.33 below the eye. c.P(416) scales the effect; at 0 nothing
// turns.
void CameraMove_G::ApplyInsideSpring(GameCameraContext& c, float dt, bool reset)
{
    const Vec3f u = c.up * 0.33f;
    const Vec3f pivot = smoothedEye - u;
    if (reset) {
        gameView.springPrevious = u;
        gameView.springOffset = Vec3f();
        gameView.springVelocity = Vec3f();
    }
    gameView.springVelocity += (u - gameView.springPrevious) * 10.0f;
    gameView.springPrevious = u;
    gameView.springVelocity -= gameView.springOffset * (50.0f * dt);
    gameView.springVelocity -= gameView.springVelocity * (5.0f * dt);
    gameView.springOffset += gameView.springVelocity * dt;
    const Vec3f b = u + gameView.springOffset * c.P(416);
    const Quat q = Quat::FromTwoVectors(GameNormalised(u), GameNormalised(b));
    smoothedEye = pivot + Quat::RotateVector(q, smoothedEye - pivot);
    smoothedTarget = pivot + Quat::RotateVector(q, smoothedTarget - pivot);
    // Rounding can carry the dot product just past 1, where asin would return NaN.
    c.roll += std::asin(ClampF(Vec3f::Dot(c.forward, Vec3f::Cross(GameNormalised(b), GameNormalised(u))), -1.0f, 1.0f));
}

void CameraMove_G::ApplyChaseShake(const GameCameraContext& c, float dt, bool reset)
{
    if (reset) {
        gameView.shakeTimer = 0.2f;
        gameView.shakeVelocity = Vec3f();
        gameView.shakeOffset = Vec3f();
    }
    const IT_Dyn_VehicleMove_G* vehicle = c.vehicle;
    // With no wheel on the ground, or no roughness, the shake state is left as it is and nothing
    // is added to the view.
    if (vehicle == nullptr || !vehicle->IsAnyWheelOnGround() || vehicle->GetMaxWheelRoughness() <= 0.0f)
        return;
    const float g = std::sqrt(MaxF(c.Speed() - 5.0f, 0.0f));
    const float roughness = vehicle->GetMaxWheelRoughness();
    gameView.shakeTimer -= dt;
    if (gameView.shakeTimer < 0.0f) {
        FastRandom& random = SharedFastRandom();
        // Adding to the timer instead of setting it carries over the time by which it ran past
        // zero.
        gameView.shakeTimer += (random.Next() + 1.0f) * 0.1f;
        // Braces draw x, y and z in that order, as a call's arguments would not be.
        Vec3f kick{random.Next() - 0.5f, random.Next() - 0.5f, random.Next() - 0.5f};
        kick = kick * (1.5f * g * roughness);
        const Vec3f view = GameNormalised(smoothedTarget - smoothedEye);
        kick -= view * Vec3f::Dot(kick, view);
        // A kick never adds to the way the shake already moves.
        if (kick.x * gameView.shakeVelocity.x > 0.0f)
            kick.x = -kick.x;
        if (kick.y * gameView.shakeVelocity.y > 0.0f)
            kick.y = -kick.y;
        if (kick.z * gameView.shakeVelocity.z > 0.0f)
            kick.z = -kick.z;
        gameView.shakeVelocity += kick;
    }
    gameView.shakeVelocity -= gameView.shakeOffset * (50.0f * dt);
    gameView.shakeVelocity -= gameView.shakeVelocity * (5.0f * dt);
    gameView.shakeOffset += gameView.shakeVelocity * dt;
    // Eye and target move opposite ways, so an offset of 0.1 upwards lowers the eye by 0.05,
    // raises the target by 0.05 and tilts the view.
    smoothedEye -= gameView.shakeOffset * 0.5f;
    smoothedTarget += gameView.shakeOffset * 0.5f;
}
