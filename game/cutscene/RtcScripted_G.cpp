/*
 * Runs the game's side of a cut-scene on top of the engine player: voices open jaws, links carry
 * actors, followers place sub-nodes, and skip or leave-loop requests reach the owning agent. Start
 * sizes the jaw records and takes an input context, and it empties the link and follower tables,
 * so these are filled after it. Update then lets the engine player step first and works from the
 * time, camera and animation players that one holds. Links, followers, jaws and walkers persist
 * between updates, while the skip flag is worked out again on each update that has an input
 * context. Leaving a loop spans several updates, with the dynamics switch paused from the request
 * until the agent has been told.
 */
#include "game/cutscene/RtcScripted_G.h"

#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/DynamicsSwitches.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/AgentKindFlags.h"
#include "game/career/PaddleChecker_G.h"
#include "game/cutscene/RtcScriptAgent_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kRtcUpdateGroup = 5;
// Share of the remaining angle closed per second of step: a step of 0.1 s closes 0.2 of it, and
// one of 0.5 s or more closes it fully.
constexpr float kJawRate = 2.0f;
constexpr float kJawStartAmplitude = 0.5f;
constexpr float kJawSwayRate = 6.0f;
constexpr float kJawSwayShare = 0.25f;
constexpr float kCameraNear = 1.0f;
constexpr float kCameraFar = 1000.0f;
constexpr float kCameraFov = 1.4835299f;

// Falls back to the local position when the node has no world matrix, so callers get a usable
// point either way.
Vec3f ScriptedNodePosition(const Node_Z& node)
{
    return node.worldMatrix != nullptr ? node.GetWorldMatrix().Translation() : node.localPosition;
}

/// The movement of a creature agent, or null for any other object.
CreaturesMove_G* ScriptedCreatureMove(Handle_Z target)
{
    auto* creature = dynamic_cast<Creatures_G*>(target.Get());
    return creature != nullptr ? dynamic_cast<CreaturesMove_G*>(creature->GetMove().Get()) : nullptr;
}

/// The node that a link moves: an agent's node, or the object itself when it is a node.
Node_Z* ScriptedCarriedNode(Handle_Z target)
{
    // An agent is settled here: when its node is missing or of another kind the result is null,
    // without trying the agent itself as a node.
    if (auto* agent = dynamic_cast<Agent_Z*>(target.Get()))
        return dynamic_cast<Node_Z*>(agent->GetNode().Get());
    return dynamic_cast<Node_Z*>(target.Get());
}

/// The generated world of the agent's game's world; null when it has none.
const GenWorld_Z* ScriptedGeneratedWorld(const RtcScriptAgent_G* owner)
{
    // Each step of the chain may come out null, since a dynamic_cast of null gives null; only the
    // owner and the game need their own test before being called through.
    const auto* game = owner != nullptr ? dynamic_cast<const Game_Z*>(owner->GetWorld().Get()) : nullptr;
    return game != nullptr ? GenWorld_Z::Of(dynamic_cast<const World_Z*>(game->GetWorld().Get())) : nullptr;
}

} // namespace

RtcScripted_G::~RtcScripted_G()
{
    // Start is where the row is acquired; a negative row means no context was ever added, so there
    // is nothing to give back.
    if (inputRow >= 0 && gData.inputManager != nullptr)
        gData.inputManager->RemoveContext(inputRow);
}

void RtcScripted_G::Init()
{
    RtcPlayer_Z::Init();
    if (GetGroup() != kRtcUpdateGroup)
        SetGroup(kRtcUpdateGroup);
    walkers.clear();
    skipPressed = 0;
    ClearActors();
    spareByte = 1;
    // A negative row marks "no context yet", which lets the next Start add one.
    inputRow = -1;
}

void RtcScripted_G::ClearActors()
{
    for (RtcActorLink& link : links)
        link = RtcActorLink{};
    for (RtcFollower& follower : followers)
        follower = RtcFollower{};
}

void RtcScripted_G::Reinit()
{
    // The engine part is reset only while its cut-scene resolves; the state below is reset in both
    // cases. The input row is left alone, so a later Start goes on with the context it already
    // has.
    if (GetRtc().Get() != nullptr)
        RtcPlayer_Z::Reinit();
    walkers.clear();
    skipPressed = 0;
    ClearActors();
    spareByte = 1;
}

RtcScriptAgent_G* RtcScripted_G::Agent() const
{
    return dynamic_cast<RtcScriptAgent_G*>(agent.Get());
}

void RtcScripted_G::Start()
{
    // A request still pending from an earlier run is dropped, so a fresh start does not leave its
    // loop by itself.
    leaveLoopTimer = 0.0f;
    leaveLoopPending = 0;
    RtcPlayer_Z::Start();
    // The fixed index serves only when there is no animation manager; otherwise the name table
    // gives the index.
    int32_t jawDown = RtcJawRecord::kJawDownBoneName;
    if (AnimationManager_Z* animations = gData.animationManager) {
        jawDown = animations->FindOrAddBoneName(NameKeyOf("JawDown"));
        animations->FindOrAddBoneName(NameKeyOf("JawUp"));
    }
    // Sized after the engine start because the count comes from its animation players: record i
    // belongs to player i, which UpdateJaws relies on. Assigning also throws away old angles and
    // phases, so each jaw begins at angle 0.
    jaws.assign(GetAnimPlayers().size(), RtcJawRecord{});
    for (RtcJawRecord& jaw : jaws) {
        jaw.amplitude = kJawStartAmplitude;
        jaw.boneName = jawDown;
    }
    // The context comes from the game's template; without one the skip input stays off.
    if (inputRow < 0 && gData.inputManager != nullptr &&
        gData.inputManager->templates.IsUsed(ScriptManager_G::kRtcInputTemplate)) {
        const ScriptManager_G* module = gData.scriptManager;
        const PaddleChecker_G* pads = module != nullptr ? module->GetPaddleChecker() : nullptr;
        // Takes the pad of the checker's first entry; a missing checker or a negative index there
        // falls back to pad 0.
        const int32_t pad = pads != nullptr && pads->pads[0].padIndex >= 0 ? pads->pads[0].padIndex : 0;
        inputRow = gData.inputManager->AddContext(ScriptManager_G::kRtcInputTemplate, pad);
        if (inputRow >= 0)
            gData.inputManager->SetContextPad(pad, inputRow);
    }
    ClearActors();
}

// Removes the first match only, so a move added twice stays once. Later walkers shift down by one,
// which changes the index that PostArrivedWalkers sends for them.
void RtcScripted_G::RemoveWalker(Handle_Z move)
{
    const auto found = std::find(walkers.begin(), walkers.end(), move);
    if (found != walkers.end())
        walkers.erase(found);
}

void RtcScripted_G::LinkActor(Handle_Z target, Handle_Z object, float duration)
{
    if (target.Get() == nullptr)
        return;
    // Independent of the link itself: player 0's vehicle node loses this flag on any call whose
    // target resolves, even if no link turns out to be available.
    if (const auto* player = dynamic_cast<const Player_G*>(gData.scriptManager != nullptr
                                                               ? gData.scriptManager->GetGamePlayer(0).Get()
                                                               : nullptr))
        if (auto* vehicleNode = ScriptedCarriedNode(player->vehicle))
            vehicleNode->flags &= ~Node_Z::kNoDisplayGrid;
    // A link already carrying the target wins over a free one, so one target does not end up
    // pulled by two links at once.
    RtcActorLink* chosen = nullptr;
    for (RtcActorLink& link : links)
        if (link.carried == target) {
            chosen = &link;
            break;
        }
    // Free means that the object to reach does not resolve, so a link whose object has gone is
    // reused too. The null test on chosen keeps the first such link.
    for (RtcActorLink& link : links)
        if (chosen == nullptr && link.reach.Get() == nullptr)
            chosen = &link;
    if (chosen == nullptr)
        return;
    chosen->reach = object;
    chosen->duration = duration;
    chosen->elapsed = 0.0f;
    chosen->started = 0;
    chosen->reached = 0;
    chosen->carried = target;
    // Null for anything but a creature; UpdateLink then moves the node directly instead of going
    // through a movement.
    chosen->carriedMove = ScriptedCreatureMove(target);
}

void RtcScripted_G::UnlinkActor(Handle_Z target)
{
    // Only links with a creature movement match; a carried plain node has no carried state to
    // clear. The ground query comes after the release, as it does in UpdateLink.
    for (RtcActorLink& link : links)
        if (link.carried == target && link.carriedMove != nullptr) {
            link.carriedMove->SetCarried(false);
            link.carriedMove->RunGroundQuery();
            return;
        }
}

bool RtcScripted_G::AddFollower(Handle_Z reference, Handle_Z subNode, Handle_Z followed, int32_t boneSlot)
{
    // The reference handle alone marks an entry as taken, so callers must pass a non-null one: an
    // entry filled with a null reference would be overwritten by the next call.
    for (RtcFollower& follower : followers)
        if (follower.reference.IsNull()) {
            follower = {reference, subNode, followed, boneSlot};
            return true;
        }
    return false;
}

const RtcActorLink* RtcScripted_G::FindLink(Handle_Z object) const
{
    for (const RtcActorLink& link : links)
        if (link.carried == object && link.reach.Get() != nullptr)
            return &link;
    return nullptr;
}

void RtcScripted_G::RequestLeaveLoop()
{
    // A repeated request must not restart the wait that is already running.
    if (leaveLoopPending)
        return;
    leaveLoopTimer = 0.0f;
    leaveLoopPending = 1;
    GetDynamicsSwitches().paused = 1;
    if (ScriptManager_G* module = gData.scriptManager)
        module->stateWord |= ScriptManager_G::kLeavingRtcLoop;
}

// The leave-loop step comes before the skip input, and links are moved before followers read
// positions.
void RtcScripted_G::Update(float dt)
{
    RtcPlayer_Z::Update(dt);
    UpdateLeaveLoop(dt);
    PostArrivedWalkers();
    ReadSkipInput();
    for (RtcActorLink& link : links)
        UpdateLink(link, dt);
    UpdateFollowers();
    UpdateJaws(dt);
    SetCameraView();
}

void RtcScripted_G::UpdateLeaveLoop(float dt)
{
    if (!leaveLoopPending)
        return;
    leaveLoopTimer += dt;
    // Loads still pending would come in while the loop is left: the wait starts again.
    if (gData.classManager != nullptr && gData.classManager->loadingRecord.HasPendingWork())
        leaveLoopTimer = 0.0f;
    // So does terrain the generation has not caught up with yet.
    if (const GenWorld_Z* generated = ScriptedGeneratedWorld(Agent());
        generated != nullptr && generated->PendingGenerationWork() != 0)
        leaveLoopTimer = 0.0f;
    // The time must go past the limit, not just meet it. With steps of 0.25 s and no pending work
    // the timer reads 0.25, 0.5, then 0.75, so the third update leaves the loop.
    if (leaveLoopTimer <= kLeaveLoopWait)
        return;
    // Cleared before the agent is called, so the request counts as done by then; the pause is
    // lifted only after the agent has handled it.
    leaveLoopPending = 0;
    if (RtcScriptAgent_G* owner = Agent())
        owner->LeaveLoop();
    GetDynamicsSwitches().paused = 0;
    if (ScriptManager_G* module = gData.scriptManager)
        module->stateWord &= ~ScriptManager_G::kLeavingRtcLoop;
}

void RtcScripted_G::PostArrivedWalkers()
{
    RtcScriptAgent_G* owner = Agent();
    if (owner == nullptr)
        return;
    // The message carries the walker's index in the list as its value. It is posted again on each
    // update for as long as the movement still reports the arrived command.
    for (size_t i = 0; i < walkers.size(); ++i)
        if (const auto* move = dynamic_cast<const CreaturesMove_G*>(walkers[i].Get());
            move != nullptr && move->GetCurrentCommandKind() == CreaturesMove_G::kArrivedCommand)
            owner->PostMsg(kMsgActorArrived, GetHandle(), static_cast<float>(i));
}

bool RtcScripted_G::SkipActionPressed() const
{
    InputPlatForm_Z* input = gData.inputManager;
    if (input == nullptr || inputRow < 0)
        return false;
    for (int32_t action : ScriptManager_G::kRtcSkipActions)
        if (const InputAction* found = input->GetAction(inputRow, action); found != nullptr && found->pressed)
            return true;
    return false;
}

void RtcScripted_G::ReadSkipInput()
{
    if (inputRow < 0)
        return;
    // Cleared first, so every early return below reports no skip for this update.
    skipPressed = 0;
    RtcScriptAgent_G* owner = Agent();
    // Without an agent the flags are 0, which fails the skipable test; past that test owner is
    // therefore known to be non-null.
    const uint32_t recordFlags = owner != nullptr ? owner->RecordFlags() : 0;
    if (!(recordFlags & RtcScriptAgent_G::kRecordSkipable) || !SkipActionPressed())
        return;
    // Both ends are excluded. For a 10 s cut-scene the skip works between 0.25 s and 9 s; one of
    // 1.25 s or less has no such window and cannot be skipped.
    if (GetTime() <= kSkipAfter || GetTime() >= GetDuration() - kSkipBeforeEnd)
        return;
    // The seek lands 0.99 s before the end, just inside the closed last second: at 9.01 s of 10 s,
    // a button still held does not seek again. Without this flag the agent gets a message and
    // decides what a skip does.
    if (recordFlags & RtcScriptAgent_G::kRecordSkipBeforeEnd)
        SeekTo(GetDuration() - kSkipToBeforeEnd);
    else
        owner->PostMsg(kMsgSkip, GetHandle(), RtcScriptAgent_G::kNoValue);
    skipPressed = 1;
}

void RtcScripted_G::UpdateLink(RtcActorLink& link, float dt)
{
    const Node_Z* reach = ScriptedCarriedNode(link.reach);
    Node_Z* carriedNode = ScriptedCarriedNode(link.carried);
    if (reach == nullptr)
        return;
    // The start pose is taken on the first update that has an object to reach, not when the link
    // is made, so the motion begins from where the target stands by then.
    if (!link.started) {
        link.started = 1;
        if (carriedNode != nullptr) {
            link.startPosition = ScriptedNodePosition(*carriedNode);
            link.startRotation = carriedNode->worldRotation;
        }
    }
    // Read anew on each update, so a moving object is tracked both on the way and after it has
    // been reached.
    const Vec3f target = ScriptedNodePosition(*reach);
    // A zero or negative duration passes this test at once with elapsed 0, which also keeps the
    // division below away from zero. With a duration of 2 s and 0.5 s elapsed, the link stands a
    // quarter of the way.
    if (link.duration <= link.elapsed) {
        link.position = target;
        link.rotation = reach->worldRotation;
        link.reached = 1;
    } else {
        // The factor runs from the start values to the object's as the time passes.
        const float toward = link.elapsed / link.duration;
        link.position = link.startPosition + (target - link.startPosition) * toward;
        link.rotation = Quat::Slerp(link.startRotation, reach->worldRotation, toward);
    }
    // Advanced after use, so the first update of a timed link still gives the start pose.
    link.elapsed += dt;
    if (link.carriedMove != nullptr) {
        link.carriedMove->PlaceAt(link.position, link.rotation);
        link.carriedMove->SetCarried(true);
    } else if (carriedNode != nullptr) {
        carriedNode->SetRotation(link.position, link.rotation);
    }
    // Without letGoWhenReached the link keeps holding its target on the object after arrival.
    // Letting go clears the carried handle and movement, so later updates no longer move the
    // creature.
    if (link.reached && link.letGoWhenReached) {
        if (link.carriedMove != nullptr) {
            link.carriedMove->SetCarried(false);
            link.carriedMove->RunGroundQuery();
        }
        link.carried = Handle_Z();
        link.carriedMove = nullptr;
    }
}

void RtcScripted_G::UpdateFollowers()
{
    for (const RtcFollower& follower : followers) {
        auto* reference = dynamic_cast<Node_Z*>(follower.reference.Get());
        const Node_Z* followed = ScriptedCarriedNode(follower.followed);
        // The reference needs a world matrix because the transform reads it directly; the followed
        // node can do without one, as its position has a fallback.
        if (reference == nullptr || followed == nullptr || reference->worldMatrix == nullptr)
            continue;
        const Vec3f point = Mat4x4::TransformPoint(ScriptedNodePosition(*followed), reference->GetWorldMatrix());
        // A slot of 0 or more addresses a bone, so the sub-node must then be a skeleton; a
        // negative slot moves the sub-node itself.
        if (follower.boneSlot >= 0) {
            const auto* skeleton = dynamic_cast<const Skel_Z*>(follower.subNode.Get());
            if (BoneNode_Z* bone = skeleton != nullptr ? skeleton->GetBoneBySlot(follower.boneSlot) : nullptr)
                bone->localPosition = point;
        } else if (auto* subNode = dynamic_cast<Node_Z*>(follower.subNode.Get())) {
            subNode->SetPosition(point);
        }
    }
}

void RtcScripted_G::UpdateJaw(RtcJawRecord& jaw, float loudness, float dt)
{
    // Negative loudness means silence and counts as 0, which leaves only the base opening: the jaw
    // eases shut instead of snapping.
    const float level = std::max(loudness, 0.0f);
    // The sine is shifted from -1..1 to 0..1 before the root, so the root never sees a negative
    // number. At phase 0, amplitude 0.5, loudness 1 and base 0 this gives about 0.354; a step of
    // 0.1 s moves the angle from 0 to about 0.071.
    const float opening =
        std::sqrt((std::sin(jaw.phase * 20.0f) + 1.0f) * 0.5f) * jaw.amplitude * level + jaw.base;
    // The cap at 1 stops a long step from overshooting the target.
    jaw.angle += (opening - jaw.angle) * std::min(1.0f, kJawRate * dt);
    jaw.phase += dt;
}

void RtcScripted_G::PoseJawBone(const RtcJawRecord& jaw, float sway, Skel_Z& skeleton)
{
    BoneNode_Z* bone = jaw.boneName >= 0 ? skeleton.GetBoneBySlot(jaw.boneName) : nullptr;
    if (bone == nullptr)
        return;
    const BoneNode_Z* rest = skeleton.GetReferenceBone(jaw.boneName);
    // A skeleton without a reference bone for this slot falls back to a default rotation.
    const Quat restRotation = rest != nullptr ? rest->localRotation : Quat{};
    const Quat turn = Quat::Mul(Quat::FromAxisAngle(Vec3f{0.0f, -1.0f, 0.0f}, jaw.angle),
                                Quat::FromAxisAngle(Vec3f{0.0f, 0.0f, 1.0f}, sway));
    // A blend of 1 replaces the bone's current rotation and 0 keeps it. The turn is applied to the
    // rest rotation, so it does not build up from one update to the next.
    bone->localRotation = Quat::Slerp(bone->localRotation, Quat::Mul(restRotation, turn), jaw.blend);
    BoneNode_Z::UpdateWorldTree(*bone, false);
}

void RtcScripted_G::UpdateJaws(float dt)
{
    SoundManager_Z* sounds = gData.soundManager;
    const std::vector<Handle_Z>& players = GetAnimPlayers();
    // Bounded by both lists, as the jaw records were sized at Start and the player list is read
    // afresh here.
    for (size_t i = 0; i < jaws.size() && i < players.size(); ++i) {
        if (jaws[i].boneName < 0)
            continue;
        const auto* player = dynamic_cast<const BasePlayAnim_Z*>(players[i].Get());
        // Without a sound manager or a usable player the voice counts as silent, and the jaw still
        // eases towards its base.
        const float loudness =
            sounds != nullptr && player != nullptr ? sounds->GetDialogLevel(player->GetTarget()) : -1.0f;
        // The sway follows the phase before this step moves it on.
        const float sway = std::sin(jaws[i].phase * kJawSwayRate) * jaws[i].amplitude * std::max(loudness, 0.0f) *
                           kJawSwayShare;
        UpdateJaw(jaws[i], loudness, dt);
        if (Skel_Z* skeleton = player != nullptr ? player->GetSkeleton() : nullptr)
            PoseJawBone(jaws[i], sway, *skeleton);
    }
}

void RtcScripted_G::SetCameraView()
{
    // Looked up on each update, so the near, far and view settings follow a change of the current
    // camera; a bound object that is no camera is left untouched.
    const Node_Z* node = BoundNode(GetCurrentCamera());
    auto* camera = node != nullptr ? dynamic_cast<Camera_Z*>(node->object) : nullptr;
    if (camera == nullptr)
        return;
    camera->SetNear(kCameraNear);
    camera->SetFarAndLimit(kCameraFar);
    camera->SetFov(kCameraFov);
}
