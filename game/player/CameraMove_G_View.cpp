/*
 * Builds the per-frame context from which the game camera is placed. SelectView first finds what
 * is followed, then SettleView decides the view and fills in axes, motion, slope, distances and
 * angles. The view has to be settled before parameters are read, because P picks its block by
 * paramView. State that must survive the frame, such as timers, last look point, last heading and
 * facing, sits in gameView, and a change of view resets it in the same way as a caller's reset.
 */
#include "game/player/CameraMove_G.h"

#include "engine/agents/MovingAgent_Z.h"
#include "engine/maths/ScalarMath.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/CreatureVolumeMover.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/agents/LocalPlayer.h"
#include "game/player/CameraGeometry.h"
#include "game/player/PlayerAgents.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/MVehicle_G.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kViewDegrees = 0.017453292f;
/// A look point moving faster than this (m/s) was teleported: its velocity is not taken.
constexpr float kTeleportSpeed = 300.0f;
/// The sound preset rows of the views.
constexpr int32_t kSoundRowInside = 2050;
constexpr int32_t kSoundRowChaseNear = 2080;
constexpr int32_t kSoundRowOther = 2020;

Vec3f ViewNormalised(const Vec3f& v, const Vec3f& fallback)
{
    const float length = v.Length();
    return length > 1e-6f ? v / length : fallback;
}

/// The horizontal form of an axis, renormalised while it has a horizontal length.
Vec3f ViewFlat(const Vec3f& v)
{
    Vec3f flat(v.x, 0.0f, v.z);
    if (flat.LengthSqXZ() > 1e-6f)
        flat = flat / flat.LengthXZ();
    // An axis that is nearly vertical comes back unnormalised and close to zero, so callers cannot
    // rely on unit length.
    return flat;
}

/// The vehicle of a focus object: the object itself, or the owner of its node.
MVehicle_G* VehicleOf(BaseObject_Z* object)
{
    if (auto* vehicle = dynamic_cast<MVehicle_G*>(object))
        return vehicle;
    if (const auto* node = dynamic_cast<const Node_Z*>(object))
        return dynamic_cast<MVehicle_G*>(node->ownerHandle.Get());
    return nullptr;
}

Node_Z* NodeOfMover(ObjectMove_Z* mover)
{
    Handle_Z* handle = mover != nullptr ? mover->GetNodeHandle() : nullptr;
    return handle != nullptr ? dynamic_cast<Node_Z*>(handle->Get()) : nullptr;
}

} // namespace

float GameCameraContext::P(int32_t id) const
{
    // Each view has its own block of parameters: view 1 reads entry id, view 3 reads id + 2 *
    // kViewBlock, and views above 5 share block 5. A null table or an entry out of range reads as
    // 0.
    const int32_t entry = id + kViewBlock * (std::min(paramView, 5) - 1);
    if (params == nullptr || entry < 0 || entry >= MVehicle_G::kParamCount)
        return 0.0f;
    return params[entry];
}

// Clears the context's targets and fills them by mode. The vehicle starts as the local player's
// and is replaced only when the focus is a vehicle, so it can differ from the mover.
void CameraMove_G::FindFollowTargets(GameCameraContext& context) const
{
    context.mover = nullptr;
    context.node = nullptr;
    context.player = nullptr;
    context.vehicle = GetLocalPlayerVehicleMove();
    context.params = nullptr;
    context.behindVolume = 0;
    context.platformVolume = 0;
    if (currentMode == kModeGame) {
        context.mover = dynamic_cast<ObjectMove_Z*>(targetHandle.Get());
        context.node = NodeOfMover(context.mover);
        context.player = context.node != nullptr ? dynamic_cast<Player_G*>(context.node->ownerHandle.Get()) : nullptr;
        // The node's owner need not be the player; a creature mover can still name its player as
        // its own owner.
        if (context.player == nullptr)
            if (auto* mover = dynamic_cast<CreaturesMove_G*>(context.mover))
                context.player = dynamic_cast<Player_G*>(mover->GetOwner().Get());
        if (const auto* riding = context.player != nullptr ? dynamic_cast<const MVehicle_G*>(context.player->vehicle.Get())
                                                           : nullptr)
            context.params = riding->params;
        if (const CreatureVolumeMover* bytes =
                context.player != nullptr ? CreatureVolumeMover::Of(context.player->GetHandle()) : nullptr) {
            context.behindVolume = bytes->behindCamera;
            context.platformVolume = bytes->platformCamera;
        }
        return;
    }
    BaseObject_Z* focus = setup.focusA.Get();
    if (focus == nullptr)
        return;
    const auto* focusNode = dynamic_cast<const Node_Z*>(focus);
    // A focus node stands for its owner; any other object stands for itself.
    BaseObject_Z* owner = focusNode != nullptr ? focusNode->ownerHandle.Get() : focus;
    const auto* agent = dynamic_cast<const MovingAgent_Z*>(owner);
    if (agent != nullptr && (agent->GetFlags() & MovingAgent_Z::kFlagHasMove) != 0) {
        context.mover = dynamic_cast<ObjectMove_Z*>(agent->GetMove().Get());
        context.node = NodeOfMover(context.mover);
        // No parameter source is named for this mode: the found player's own vehicle serves.
        if (const auto* player = dynamic_cast<const Player_G*>(agent))
            if (const auto* riding = dynamic_cast<const MVehicle_G*>(player->vehicle.Get()))
                context.params = riding->params;
        return;
    }
    // A vehicle without a player: its mover takes the player's mover's place, and its own motion
    // and parameter block serve.
    if (MVehicle_G* vehicle = VehicleOf(focus)) {
        context.vehicle = vehicle->GetDynMove();
        context.mover = context.vehicle;
        context.node = NodeOfMover(context.mover);
        // A vehicle without its physics body is followed by its own node.
        if (context.node == nullptr)
            context.node = dynamic_cast<Node_Z*>(vehicle->GetNode().Get());
        context.params = vehicle->params;
    }
}

void CameraMove_G::ShowFollowedNodes(const GameCameraContext& c)
{
    if (c.node != nullptr)
        c.node->LinkSeads(false);
    // When mover and vehicle are the same object, its node was already dealt with through c.node,
    // so it is not handled twice.
    if (Node_Z* node = c.vehicle != c.mover ? NodeOfMover(c.vehicle) : nullptr)
        node->LinkSeads(false);
}

void CameraMove_G::RestoreChosenView()
{
    if (CameraServices* services = CameraServices::Current())
        chosenView = services->SavedView();
}

bool CameraMove_G::SelectView(GameCameraContext& c, float dt, bool reset)
{
    FindFollowTargets(c);
    SettleView(c, dt, reset);
    return true;
}

void CameraMove_G::SettleView(GameCameraContext& c, float dt, bool reset)
{
    CameraServices* services = CameraServices::Current();
    c.viewCount = 0;
    // The order here is the order in which the view button steps through the views.
    for (const int32_t view : {kViewInside, kViewChaseNear, kViewChase})
        c.views[c.viewCount++] = view;
    ShowFollowedNodes(c);
    const bool inputLocked = services != nullptr && services->CameraInputLocked();
    // Without a player, or while input is locked, the stick and button fields keep the values the
    // context came with.
    if (c.player != nullptr && !inputLocked) {
        c.stickX = controls.x;
        c.stickY = controls.y;
        c.viewKey = controls.viewButton;
    }

    IT_Dyn_VehicleMove_G* vehicle = c.vehicle;
    const int32_t mission = services != nullptr ? services->MissionState() : 0;
    const uint8_t wreck = vehicle != nullptr ? vehicle->record.wreckState : 0;
    bool missionView = false;
    for (const auto& [state, view] : {std::pair{4, kViewFlyIn}, std::pair{6, kViewMissionEnd}, std::pair{7, kViewMissionEnd}}) {
        if (missionView || mission != state)
            continue;
        // The timer restarts only when the mission view changes, so during a held view it sums up
        // the time shown.
        if (overrideView != view) {
            overrideView = view;
            gameView.viewTimer = 0.0f;
        }
        gameView.viewTimer += dt;
        missionView = true;
    }
    // A wreck replaces the mission's view of the same frame; the pause menu's preview comes only
    // when no mission view holds.
    if (wreck != 0) {
        overrideView = wreck == IT_Dyn_VehicleMove_G::kWreckedByTornado ? kViewTornado : kViewWreck;
    } else if (!missionView) {
        // A menu view of 0 also clears an override left by a mission or wreck, which returns the
        // camera to the chosen view.
        const int32_t menuView = GetMenuCameraView();
        overrideView = menuView;
        if (menuView == 0)
            gameView.viewTimer = 0.0f;
    }

    if (c.viewKey != 0) {
        // A view missing from the list (only a damaged save gives one) starts the list again.
        const int32_t* found = std::find(c.views, c.views + c.viewCount, chosenView);
        const int32_t at = static_cast<int32_t>(found - c.views);
        // Steps from inside to near chase to chase and back to inside. The choice moves on and is
        // saved even while an override hides it.
        chosenView = at < c.viewCount ? c.views[(at + 1) % c.viewCount] : c.views[0];
        if (chosenView > 6)
            chosenView = kViewInside;
        if (services != nullptr)
            services->SetSavedView(chosenView);
    }
    effectiveView = overrideView != 0 ? overrideView : chosenView;
    if (Game_SoundMgr* sounds = Game_SoundMgr::Current())
        sounds->SelectViewPreset(effectiveView == kViewInside      ? kSoundRowInside
                                 : effectiveView == kViewChaseNear ? kSoundRowChaseNear
                                                                   : kSoundRowOther);
    // A new view is treated as a cut. This comes after the timer was advanced above, so the timer
    // stands at 0 on the first frame of a view.
    if (effectiveView != previousView) {
        gameView.viewTimer = 0.0f;
        gameCameraResetRequest = 1;
        reset = true;
    }
    previousView = effectiveView;
    c.paramView = effectiveView;

    c.scale = 1.0f;
    gameView.minElevation = -1.0f;
    const Quat orientation = c.node != nullptr ? c.node->worldRotation : Quat();
    c.forward = Quat::RotateVector(orientation, {0.0f, 0.0f, 1.0f});
    c.side = Quat::RotateVector(orientation, {1.0f, 0.0f, 0.0f});
    // The look point is relative to the vehicle's origin but in world axes; adding worldOffset
    // makes it a world position.
    c.lookPoint = c.forward * c.P(407);

    c.up = Quat::RotateVector(orientation, {0.0f, 1.0f, 0.0f});
    if (vehicle != nullptr) {
        c.worldOffset = vehicle->state.position.Xyz() - Quat::RotateVector(vehicle->state.orientation, vehicle->comOffset);
        c.worldCorrection = vehicle->state.compensation.Xyz();
    } else if (c.node != nullptr) {
        c.worldOffset = c.node->GetWorldMatrix().Translation();
    }

    if (c.player != nullptr || vehicle != nullptr) {
        c.scale = c.player != nullptr ? 1.5f : 1.0f;
        // The velocity by difference is taken in the world: the look point relative to the
        // vehicle moves only when the vehicle turns.
        const Vec3f worldLook = c.lookPoint + c.worldOffset;
        // Makes the difference below zero, so a cut does not show up as speed.
        if (reset)
            gameView.lastLookPoint = worldLook;
        c.velocity = dt > 0.0f ? (worldLook - gameView.lastLookPoint) / dt : Vec3f();
        // A jump of 10 m within 1/60 s would read as 600 m/s and is dropped.
        if (c.velocity.Length() > kTeleportSpeed)
            c.velocity = Vec3f();
        // With a vehicle the physics state replaces the velocity by difference, which thus matters
        // only for a player without one.
        if (vehicle != nullptr) {
            c.acceleration = vehicle->state.acceleration.Xyz();
            c.velocity = vehicle->state.velocity.Xyz();
            c.angularVelocity = vehicle->state.angularVelocity.Xyz();
            if (MVehicle_G* owner = vehicle->GetOwner())
                owner->SetViewFlag(effectiveView == kViewInside);
        }
        gameView.lastLookPoint = worldLook;
    }

    if (reset) {
        gameView.facingForward = 1;
        gameView.reverseTimer = 0.0f;
    }
    const int32_t gear = vehicle != nullptr ? vehicle->GetGear() : 0;
    const float along = Vec3f::Dot(c.forward, c.velocity);
    bool flipped = false;
    // Gear and motion must agree before the camera turns round: reverse gear while rolling
    // backwards, or a forward gear while rolling forwards. In neutral the facing is kept.
    const bool turning = gameView.facingForward != 0 ? gear < 0 && along < 0.0f : gear >= 1 && along > 0.0f;
    gameView.reverseTimer = turning ? gameView.reverseTimer + dt : 0.0f;
    // The limit is 0, so the turn happens on the first frame with a positive dt that meets the
    // condition.
    if (gameView.reverseTimer > 0.0f) {
        gameView.facingForward = gameView.facingForward != 0 ? 0 : 1;
        gameView.reverseTimer = 0.0f;
        flipped = true;
    }

    c.flatForward = ViewFlat(c.forward);
    c.flatSide = ViewFlat(c.side);
    // Copied before the flip below, because the acceleration sway needs the vehicle's real axes
    // even while the camera looks backwards.
    c.unflippedForward = c.forward;
    c.unflippedSide = c.side;
    c.unflippedFlatForward = c.flatForward;
    c.unflippedFlatSide = c.flatSide;
    if (effectiveView == kViewInside)
        gameView.facingForward = 0;
    if (effectiveView >= kViewChaseNear && gameView.facingForward == 0) {
        // Forward and side change sign together, a half turn about up, so the axes keep their
        // handedness.
        c.forward = -c.forward;
        c.side = -c.side;
        c.flatForward = -c.flatForward;
        c.flatSide = -c.flatSide;
    }


    if (reset)
        gameView.lastFlatForward = c.flatForward;
    // A flip would give a half turn here and swing the followed camera round, so that frame
    // reports no heading change. After a reset both directions are equal, which gives no turn
    // either.
    c.headingChange = flipped ? Quat() : Quat::FromTwoVectors(gameView.lastFlatForward, c.flatForward);
    gameView.lastFlatForward = c.flatForward;

    uint8_t objectHit = 0;
    World_Z* world = ViewportWorld();
    const Vec3f ground = c.lookPoint + Vec3f(0.0f, 1.0f, 0.0f) + c.worldOffset;
    const float h0 = GetGroundHeightBelow(world, ground, false, objectHit);
    // The ground ahead is sampled only if the first probe left objectHit at 0; otherwise h0 is no
    // base for a slope.
    if (effectiveView >= kViewChaseNear && objectHit == 0) {
        float slope = 0.0f;
        for (const float distance : {15.0f, 30.0f, 60.0f}) {
            uint8_t hit = 0;
            slope += (GetGroundHeightBelow(world, ground + c.forward * distance, false, hit) - h0) / distance;
        }
        // Averages the three gradients: rises of 1.5, 3 and 6 at 15, 30 and 60 each give 0.1, so
        // the slope is about 0.1. Steep drops are limited to -2.
        slope = MaxF(slope * 0.333f, -2.0f);
        // The sum of two unit vectors points halfway between the vehicle's direction and the
        // ground's, so the view follows a hill only in part.
        c.forward = ViewNormalised(c.forward + ViewNormalised({c.flatForward.x, slope, c.flatForward.z}, c.flatForward), c.forward);
    }

    c.followDistance = c.P(406) + c.P(407) - 0.33f;
    c.anchorHeight = c.P(409) + 1.0f;
    const bool gripping = vehicle != nullptr && vehicle->HasEnoughWheelContact();
    const float speed = c.Speed();
    // The lead grows from 0 at speed 2 to full at 12; at 7 it is half.
    c.speedLead = (gripping ? c.P(418) : c.P(417)) * ClampF((speed - 2.0f) * 0.1f, 0.0f, 1.0f);
    // Rounding can push forward.y just past 1, where asin would give NaN, hence the inner clamp.
    // The outer one limits the result to one radian either way.
    c.elevation = ClampF(std::asin(ClampF(c.forward.y, -1.0f, 1.0f)) + c.P(411) * kViewDegrees, -1.0f, 1.0f);
    c.roll = 0.0f;

    const float s = ClampF(speed * 0.03f, 0.0f, 1.0f);
    // Blends from the standing angle to the fast one, complete at about 33; speed 20 gives a
    // weight of 0.6.
    c.viewAngle = c.P(412) * (1.0f - s) + c.P(413) * s;
    if (const BoostGauge* boost = GetLocalPlayerBoostGauge(); boost != nullptr && boost->inUseLastFrame != 0) {
        // While boost is in use a third angle takes over, fully from speed 10.
        const float b = ClampF(speed * 0.1f, 0.0f, 1.0f);
        c.viewAngle = c.viewAngle * (1.0f - b) + c.P(414) * b;
    }
    // Comes last because forward was flipped and tilted above; a forward without length keeps the
    // earlier backward.
    c.backward = ViewNormalised(-c.forward, c.backward);
}
