/*
 * Starts, stops and queries animations on the creature's player, and turns scripted requests such
 * as cut scenes, walking to a mark or looking at a point into calls on the agent, the node or the
 * command queue. Methods that need the agent or node call CacheAgentAndNode first and do without
 * whichever is missing. Starting an animation means resolving it, filling an AnimRequest and
 * handing that to the agent; the query methods read channel 0 of the same player. actionState
 * remembers the action last asked for, so that SetActionAt can skip a repeat.
 */
#include "game/player/CreaturesMove_G.h"

#include "engine/anim/AnimRequest.h"
#include "engine/anim/Animation_Z.h"
#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/anim/PlayerChannel.h"
#include "engine/maths/ScalarMath.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/player/CreaturesBoneManip.h"
#include "game/player/PlayerAgents.h"

#include <cmath>

namespace {

/// The event codes that open and close a window of an action animation.
constexpr int32_t kWindowOpen = 210;
constexpr int32_t kWindowClose = 211;
constexpr float kActionBlend = 0.2f;
constexpr float kImpactActionStart = 0.1f;
constexpr float kImpactActionBlend = 0.1f;
// The distance limits are kept squared, 10, 15 and 20 units here, so they compare directly with
// LengthSq and need no square root.
constexpr float kLevelTwoDistanceSq = 100.0f;
constexpr float kBeyond15DistanceSq = 225.0f;
constexpr float kBeyond20DistanceSq = 400.0f;

const PlayerChannel* FirstChannel(const Creatures_G* agent)
{
    const auto* player = agent != nullptr ? dynamic_cast<const BasePlayAnim_Z*>(agent->GetPlayer().Get()) : nullptr;
    return player != nullptr ? player->GetChannel(0) : nullptr;
}

// Null passes straight through, so callers can chain this with FirstChannel and test only the
// final result.
const Animation_Z* ChannelAnimation(const PlayerChannel* channel)
{
    return channel != nullptr ? dynamic_cast<const Animation_Z*>(channel->animation.Get()) : nullptr;
}

} // namespace

// With a length of 2, a fraction of 0.5 gives 1, a fraction of 1.25 gives 2.5 and wraps to 0.5,
// and a fraction of 2.5 gives 5, which one wrap cannot bring inside, so the result is 2.
float CreaturesMove_G::ActionStartTime(float fraction, float length)
{
    const float start = fraction * length;
    if (start <= length)
        return start;
    // One pass past the end wraps once; anything further waits at the end.
    return start - length <= length ? start - length : length;
}

bool CreaturesMove_G::AnimEventWindowContains(const Animation_Z& animation, float t)
{
    bool open = false;
    const EventTrack& pool = animation.pools.events;
    for (const BoneTrack& track : animation.boneTracks) {
        const uint32_t end = static_cast<uint32_t>(track.events.first) + track.events.count;
        // The second bound keeps a track whose range runs past the shared event pool from reading
        // beyond it.
        for (uint32_t k = track.events.first; k < end && k < pool.size(); ++k) {
            const EventKey& key = pool[k];
            for (const AnimEvent& event : key.events) {
                if ((event.code == kWindowOpen && key.time > t) || (event.code == kWindowClose && key.time < t))
                    return false;
                if (event.code != kWindowOpen && event.code != kWindowClose)
                    continue;
                // The first window event sets the flag and the second clears it. Reaching the
                // second means neither was rejected by the time test above, so t lies between
                // them.
                open = !open;
                if (!open)
                    return true;
            }
        }
    }
    return false;
}

// Key 0, a missing agent or a key that resolves to no Animation_Z leaves the player as it was. The
// fraction is relative to the animation's length, so the animation must be resolved before the
// start time can be worked out.
void CreaturesMove_G::PlayActionAnim(int32_t key, float fraction, float blend, bool loop, uint8_t flag)
{
    CacheAgentAndNode();
    if (key == 0 || agent == nullptr)
        return;
    const Handle_Z found = agent->FindAnim(key);
    const auto* animation = dynamic_cast<const Animation_Z*>(found.Get());
    if (animation == nullptr)
        return;
    AnimRequest request;
    request.animation = found;
    request.start = ActionStartTime(fraction, animation->duration);
    request.blend = blend;
    request.loop = loop ? 1 : 0;
    request.flagA = flag;
    agent->StartAnimOnPlayer(request, 0);
}

// Unlike PlayActionAnim, this takes the start in the animation's own time units. A start of 2.5 in
// an animation of length 2 becomes 0.5. Looping stays at the AnimRequest default.
void CreaturesMove_G::PlayAnimAt(int32_t key, float start, float blend)
{
    CacheAgentAndNode();
    if (key == 0 || agent == nullptr)
        return;
    const Handle_Z found = agent->FindAnim(key);
    const auto* animation = dynamic_cast<const Animation_Z*>(found.Get());
    if (animation == nullptr)
        return;
    AnimRequest request;
    request.animation = found;
    request.start = start > animation->duration ? start - animation->duration : start;
    request.blend = blend;
    agent->StartAnimOnPlayer(request, 0);
}

void CreaturesMove_G::SetAnimSpeed(float speed)
{
    CacheAgentAndNode();
    if (agent != nullptr)
        agent->SetPlayerSpeed(speed, 0);
    // Recorded even when there is no agent to receive it.
    animSpeed = speed;
}

void CreaturesMove_G::StopAction()
{
    CacheAgentAndNode();
    if (agent != nullptr)
        agent->StopAnim();
    // SetActionAt ignores a request equal to actionState, so this reset is what lets the same
    // action start again after a stop.
    actionState = -1;
}

float CreaturesMove_G::GetCurrentAnimLength()
{
    CacheAgentAndNode();
    const Animation_Z* animation = ChannelAnimation(FirstChannel(agent));
    return animation != nullptr ? animation->duration : 0.0f;
}

bool CreaturesMove_G::IsInEventWindow()
{
    CacheAgentAndNode();
    const PlayerChannel* channel = FirstChannel(agent);
    const Animation_Z* animation = ChannelAnimation(channel);
    // ChannelAnimation returns null for a null channel, so a non-null animation proves that the
    // channel may be read here.
    return animation != nullptr && AnimEventWindowContains(*animation, channel->time);
}

// Restarts the animation from its beginning even if the action is already the current one;
// SetActionAt is the variant that leaves a running action alone.
void CreaturesMove_G::SetAction(int32_t action)
{
    PlayActionAnim(action, 0.0f, kActionBlend, true, 0);
    actionState = action;
}

void CreaturesMove_G::SetActionAt(int32_t action)
{
    if (action == 0 || action == actionState)
        return;
    PlayAnimAt(action, kImpactActionStart, kImpactActionBlend);
    actionState = action;
    SetAnimSpeed(1.0f);
}

// The far result is written first, so a creature without a node or without the proximity flag
// counts as distant. At 12 units the squared distance is 144 and both beyond marks clear while the
// level stays 0; at 17 units it is 289 and only beyond20 clears. UpdateFootstepEffects stops its
// effects while beyond15 is set.
void CreaturesMove_G::UpdateProximity()
{
    proximityLevel = 0;
    beyond15 = 1;
    beyond20 = 1;
    CacheAgentAndNode();
    if (node == nullptr || node->flags == 0 || (node->flags & kNodeProximity) == 0)
        return;
    const float d2 = (position - GetLocalPlayerPosition()).LengthSq();
    if (d2 < kLevelTwoDistanceSq)
        proximityLevel = 2;
    if (d2 < kBeyond15DistanceSq)
        beyond15 = 0;
    if (d2 < kBeyond20DistanceSq)
        beyond20 = 0;
}

void CreaturesMove_G::EndScriptedControl()
{
    if (IsPlayer()) {
        ResetCommands();
        ShowNode();
        return;
    }
    // State 0 is INIT in the behaviour machine, so a creature that is not a player starts its
    // behaviour over.
    SetCommandState(0);
}

void CreaturesMove_G::ShowNode()
{
    CacheAgentAndNode();
    if (node != nullptr)
        node->LinkSeads(true);
}

void CreaturesMove_G::StopAnimation()
{
    ++animationStops;
    StopAction();
    pendingAnim = -1;
    animEvent = 0;
}

void CreaturesMove_G::PlayCutSceneAnimation(Handle_Z animation, float blend)
{
    CacheAgentAndNode();
    if (agent == nullptr || dynamic_cast<const Animation_Z*>(animation.Get()) == nullptr)
        return;
    AnimRequest request;
    request.animation = animation;
    request.blend = blend;
    request.loop = 0;
    agent->StartAnimOnPlayer(request, 0);
}

// The handle and speed are stored before any check, so they are kept even when nothing can be
// played. The speed travels in the request and leaves animSpeed alone.
void CreaturesMove_G::PlayAnimationRecord(Handle_Z animation, float speed)
{
    posedAnimation = animation;
    posedSpeed = speed;
    CacheAgentAndNode();
    if (agent == nullptr || dynamic_cast<const Animation_Z*>(animation.Get()) == nullptr)
        return;
    AnimRequest request;
    request.animation = animation;
    request.blend = 0.0f;
    request.factorA = speed;
    agent->StartAnimOnPlayer(request, 0);
}

void CreaturesMove_G::WalkTo(Handle_Z mark, float speed)
{
    if (const auto* target = dynamic_cast<const Node_Z*>(mark.Get()))
        QueueGotoPosition(target->GetWorldMatrix().Translation(), speed);
    else
        ResetCommands();
    // Queued on both paths, so a mark that resolves to no node still gets its arrival marker.
    QueueArrivalMarker();
}

void CreaturesMove_G::TurnHeadTowardAim()
{
    CacheAgentAndNode();
    auto* bones = agent != nullptr ? dynamic_cast<CreaturesBoneManip*>(agent->boneManip.Get()) : nullptr;
    if (bones == nullptr || node == nullptr || !bones->HasBone(CreaturesBoneManip::kHeadBone))
        return;
    Vec3f aim = smoothedVelocity;
    // While no look-at point is active the head follows the movement, and the weight grows with
    // horizontal speed: half of kHeadFullTurnSpeed gives 0.5, and anything faster than the full
    // value stays at 1.
    float weight = ClampF(aim.LengthXZ() / kHeadFullTurnSpeed, 0.0f, 1.0f);
    if (lookAtActive != 0) {
        aim = lookAtPoint - node->GetWorldMatrix().Translation();
        weight = 1.0f;
    }
    // The inverse of the node's rotation brings the aim into the body's own space, where +Z is
    // forward. The yaw is then the angle from +Z: a local aim of (1, 0, 1) gives about 0.785
    // radians, before the limit.
    Vec3f local = Quat::RotateVector(node->worldRotation.Conjugate(), aim);
    local.y = 0.0f;
    // An aim straight up or down has no horizontal part left and so no usable heading; the head is
    // then not turned.
    if (weight <= 0.0f || local.LengthSq() < 1e-6f)
        return;
    const float yaw = ClampF(std::atan2(local.x, local.z), -kHeadTurnLimit, kHeadTurnLimit);
    bones->TurnHead(Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), yaw), weight);
}
