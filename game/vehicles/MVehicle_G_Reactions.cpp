/*
 * Plays the pilot's reactions to the ride and leans the hips against the vehicle's roll.
 * UpdatePilotReactions gathers speed, wheel contact, pedals and shocks into one input record, lets
 * the PilotReactions rules choose animations, and then calls UpdateHipsLean for the vehicle
 * categories that use it. PilotBlendTracks carries the rules' track calls over to the figure's
 * blend player. What lasts between steps is kept in reactions and airborneClock; the helper
 * objects are built anew for each call.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/anim/Animation_Z.h"
#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/anim/PlayRequest.h"
#include "engine/anim/Skel_Z.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/scene/Node_Z.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/IT_Pilot.h"
#include "game/vehicles/PilotLimbs.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/vehicles/VehicleServices.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

/// The pilot's blend player as the reactions see it: animation ids of the pilot's bank on its
/// three channels.
class PilotBlendTracks : public PilotTrackPlayer {
public:
    PilotBlendTracks(IT_Pilot& pilot, BasePlayAnim_Z& player) : pilot(pilot), player(player) {}

    void Start(int32_t track, int32_t animation, float blend, float weight) override
    {
        // A negative id or an animation missing from the bank leaves the track playing what it
        // had.
        const Handle_Z found = animation >= 0 ? pilot.FindAnim(animation) : Handle_Z();
        if (found.Get() == nullptr)
            return;
        PlayRequest request;
        request.animation = found;
        request.blendFactor = blend;
        request.weight = weight;
        player.PlayOnChannel(request, track);
        // Track 0 is the base and has no layer weight to set; GetWeight reports it as 1.
        if (track > 0)
            player.SetLayerWeight(weight, track);
    }
    float GetWeight(int32_t track) const override { return track > 0 ? player.GetLayerWeight(track) : 1.0f; }
    void SetWeight(int32_t track, float weight) override
    {
        if (track > 0)
            player.SetLayerWeight(weight, track);
    }
    void Stop(int32_t track) override
    {
        player.StopChannel(track);
        // The weight goes to 0 along with the channel, so a stopped layer reports no weight.
        if (track > 0)
            player.SetLayerWeight(0.0f, track);
    }
    // The blend player orders its channels by their layer weights; the top flag is not kept.
    void SetTrackFlag(int32_t, uint16_t) override {}
    void StopAll() override
    {
        for (int32_t track = 0; track < kPilotReactionTracks; ++track)
            Stop(track);
    }
    float GetLength(int32_t animation) const override
    {
        const auto* found = animation >= 0 ? dynamic_cast<const Animation_Z*>(pilot.FindAnim(animation).Get()) : nullptr;
        // An unknown animation has a length of 0, so callers must not divide by the result
        // unchecked.
        return found != nullptr ? found->duration : 0.0f;
    }

private:
    IT_Pilot& pilot;
    BasePlayAnim_Z& player;
};

bool IsHipsRotationReset(const Quat& q)
{
    // Only x, y and w: the reset test of the stored rotation.
    const float dx = q.x;
    const float dy = q.y;
    const float dw = q.w - 1.0f;
    // True within about a millionth of the identity rotation. As z is left out, a turn about z of
    // 0.002 radians still passes, because w barely moves. The opposite quaternion, with w at -1,
    // stands for the same rotation but does not pass.
    return dx * dx + dy * dy + dw * dw < 1e-12f;
}

} // namespace

void MVehicle_G::ResetReactions()
{
    reactions.Reset();
}

// Switching off stops all tracks, and switching on clears what was under way, so that the rules
// start again from standState 4 with no forced reaction.
void MVehicle_G::SetReactionsOff(bool off)
{
    reactions.reactionsOff = off ? 1 : 0;
    IT_Pilot* pilot = GetPilot();
    if (off) {
        BasePlayAnim_Z* player = pilot != nullptr ? pilot->GetFigurePlayer() : nullptr;
        if (player == nullptr) {
            // Nothing to stop: the flag does not stay.
            reactions.reactionsOff = 0;
            return;
        }
        PilotBlendTracks(*pilot, *player).StopAll();
        return;
    }
    reactions.forced = kNoReaction;
    reactions.bigJump = 0;
    reactions.standState = 4;
}

void MVehicle_G::PausePilotAnimation()
{
    const IT_Pilot* pilot = GetPilot();
    BasePlayAnim_Z* player = pilot != nullptr ? pilot->GetFigurePlayer() : nullptr;
    if (player == nullptr || !player->IsActive())
        return;
    // The player is deactivated and then told so by hand; the check above keeps this from running
    // twice on a paused player.
    player->Deactivate();
    player->Deactivated();
}

// Plays a reaction on the base track at once, without the input record that the regular update
// builds.
void MVehicle_G::PlayReaction(int32_t reaction)
{
    IT_Pilot* pilot = GetPilot();
    BasePlayAnim_Z* player = pilot != nullptr ? pilot->GetFigurePlayer() : nullptr;
    if (player == nullptr)
        return;
    PilotBlendTracks tracks(*pilot, *player);
    PilotReactions(reactions, tracks, &RandomF).PlayOnBase(reaction);
}

// Runs one step of the reactions. An ejected pilot has its tracks stopped and its state reset; a
// seated one is kept awake, even with reactions off.
void MVehicle_G::UpdatePilotReactions(float dt)
{
    IT_Pilot* pilot = GetPilot();
    if (pilot == nullptr)
        return;
    BasePlayAnim_Z* player = pilot->GetFigurePlayer();
    if (pilot->IsEjected()) {
        if (player != nullptr)
            PilotBlendTracks(*pilot, *player).StopAll();
        // Reset clears the animation table too, so the state is copied first and the table put
        // back, ready for when the pilot is seated again.
        const PilotReactionState kept = reactions;
        reactions.Reset();
        std::copy(std::begin(kept.animations), std::end(kept.animations), reactions.animations);
        return;
    }
    pilot->ClearFlags(IT_Pilot::kFlagKeepAwake | IT_Pilot::kAsleepFlag);
    pilot->WakeUp();
    if (reactions.reactionsOff != 0 || player == nullptr)
        return;

    VehicleServices* services = VehicleServices::Current();
    IT_Dyn_VehicleMove_G* mover = GetDynMove();
    bool compressed = false;
    for (int32_t w = 0; w < std::min(wheelCount, kWheelSlots); ++w)
        compressed = compressed || wheelCompression[w] > 0.0f;
    // Any compressed wheel counts as ground contact and sets the clock to 0. With no wheels at all
    // the clock keeps running.
    airborneClock = compressed ? 0.0f : airborneClock + dt;

    PilotReactionInputs in;
    in.dt = dt;
    in.localVelocity = Quat::InvRotateVector(orientation, velocity);
    in.speed = velocity.Length();
    in.verticalSpeed = velocity.y;
    in.airborneClock = airborneClock;
    in.steer = steering;
    in.lean = lean;
    in.category = category;
    const VehiclesDataMgr_G* catalogue = services != nullptr ? services->GetCatalogue() : nullptr;
    // The kind stays at -1 when there is no catalogue to look the model up in.
    in.animKind = catalogue != nullptr ? GetVehiclePilotAnimKind(*catalogue, modelIndex) : -1;
    in.hasMover = mover != nullptr;
    in.levelState = services != nullptr ? services->GetLevelManipulatorState() : 0;
    in.missionState = services != nullptr ? services->GetMissionStatus() : 0;
    in.playerVehicle = isPlayerVehicle != 0;
    in.topSpeed = params[618];
    float roughness = 0.0f;
    // At least one wheel is counted, so the average below does not divide by 0.
    const int32_t wheels = std::clamp(wheelCount, 1, static_cast<int32_t>(kWheelSlots));
    for (int32_t w = 0; w < wheels; ++w)
        roughness += wheelSurface[w][WheelSurface::kBumpAmplitude];
    in.roughness = roughness / static_cast<float>(wheels);
    // Without a mover these inputs keep the defaults of the record.
    if (mover != nullptr) {
        in.height = mover->record.heightAboveGround;
        in.pedals = mover->controls.slots[ControlRecord::kAccelerator].value > 0.0f ||
                    mover->controls.slots[ControlRecord::kBrake].value > 0.0f;
        in.reverseGear = mover->GetGear() == -1;
        in.enoughWheelContact = mover->HasEnoughWheelContact();
    }

    PilotBlendTracks tracks(*pilot, *player);
    PilotReactions rules(reactions, tracks, &RandomF);
    // The shock record is read only where the rules reach it: on the ground after no landing.
    if (mover != nullptr && airborneClock <= 0.1f && reactions.highAir == 0) {
        const Vec4f& shock = mover->record.shock;
        // Strength of the shock in the horizontal plane: x = 3 and z = 4 give 5, whatever y holds.
        in.shock = std::sqrt(shock.x * shock.x + shock.z * shock.z);
        // Cleared once read, so one shock is felt once. While the condition above fails, the shock
        // stays in the record for a later step.
        mover->record.shock = Vec4f();
    }
    const PilotReactionOutcome outcome = rules.Update(in);
    if (outcome.countJump && services != nullptr)
        services->CountPlayerJump();

    // The hips lean in categories 1 and 3, and just when a pilot is aboard.
    if (hasPilot == 0 || (category != 1 && category != 3))
        return;
    // Tested in this order: standing upright wins, then a stored rotation that is still reset is
    // filled from the animation, and then the hips ease along with it. During a big jump the last
    // case is left out and the hips keep the animation's own rotation.
    if (outcome.upright)
        UpdateHipsLean(HipsLeanMode::Upright, dt, 1.05f, false);
    else if (IsHipsRotationReset(reactions.hipsRotation))
        UpdateHipsLean(HipsLeanMode::Follow, dt, 0.0f, true);
    else if (reactions.bigJump == 0)
        UpdateHipsLean(HipsLeanMode::Follow, dt, reactions.standState == 4 ? 1.1f : 1.8f, false);
}

// Turns the hips after the animation has posed them. Follow eases the stored rotation towards the
// animated one, or copies it; Upright eases towards the animated pose turned against the vehicle's
// tilt. The result is kept in reactions for the next step and written to the bone.
void MVehicle_G::UpdateHipsLean(HipsLeanMode mode, float dt, float rate, bool copy)
{
    const IT_Pilot* pilot = GetPilot();
    Skel_Z* skeleton = pilot != nullptr ? pilot->GetFigureSkeleton() : nullptr;
    // The slot count is checked before the hips are fetched, as a smaller skeleton does not have
    // the pilot's bone table.
    if (skeleton == nullptr || skeleton->GetSlotCount() < static_cast<uint32_t>(PilotBone::kHipsTableSize))
        return;
    BoneNode_Z* hips = skeleton->GetBoneBySlot(PilotBone::kHips);
    const auto* node = dynamic_cast<const Node_Z*>(pilot->GetNode().Get());
    if (hips == nullptr || node == nullptr)
        return;
    // Has to be read before the bone is overwritten below, since it is the pose that the lean
    // builds on.
    const Quat animated = hips->localRotation;
    Quat& stored = reactions.hipsRotation;
    if (mode == HipsLeanMode::Follow) {
        stored = copy ? animated : Quat::SlerpClamped(animated, stored, rate, dt);
    } else {
        const Quat parent = hips->parent != nullptr ? hips->parent->worldQuat : Quat();
        // Combines the inverse rotations of the hips' parent and of the figure's node. Both up
        // axes pass through it, so they are compared in the same frame.
        const Quat toParent = Quat::Mul(parent.Conjugate(), node->worldRotation.Conjugate());
        const Vec3f worldUp = Quat::RotateVector(toParent, Vec3f(0.0f, 1.0f, 0.0f));
        const Quat vehicleInParent = Quat::Mul(toParent, orientation);
        const Vec3f up = Quat::RotateVector(vehicleInParent, Vec3f(0.0f, 1.0f, 0.0f));
        // The shortest turn that stands the vehicle's up axis on the world's: the roll (and
        // pitch) the rider leans against, about an axis square to both ups.
        const Quat tilt = Quat::FromTwoVectors(up, worldUp);
        // Category 1 takes half of the turn: a tilt of 30 degrees is countered by 15. Category 3
        // is stood fully upright.
        const Quat turn = Quat::Pow(tilt, category == 1 ? 0.5f : 1.0f);
        const Quat target = Quat::Mul(turn, animated);
        // Without this the first step would ease from the identity rotation and swing the hips out
        // of their pose.
        if (IsHipsRotationReset(stored))
            stored = animated;
        stored = Quat::SlerpClamped(target, stored, 1.05f, dt);
    }
    // The stored rotation feeds the next step, so normalizing it keeps rounding errors from
    // building up.
    stored.Normalize();
    hips->localRotation = stored;
    // The bones below the hips take their world placement from them, so the whole branch is
    // recalculated after the change.
    BoneNode_Z::UpdateWorldTree(*hips, false);
}
