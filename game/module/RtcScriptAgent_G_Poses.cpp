/*
 * Poses creatures and markers for the cut-scene. An event node is first matched to the animation
 * bound to it, then the target creature or marker is resolved, and nothing is changed unless both
 * are found. The default pose skips the event node and takes the animation from the marker's
 * owner.
 */
#include "game/module/RtcScriptAgent_G.h"

#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/anim/AnimPlayerLink.h"
#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/module/RtcScripted_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"

// Object events 239, 249 and 250: creatures and markers take the pose of an animation the
// cut-scene plays, or the default animation of their own bank.

namespace {

// Agent flag of a creature posed by the cut-scene.
constexpr uint32_t kRtcPosedFlag = 0x20000;

/// The animation player of the agent that owns the marker node; null for any other owner.
AnimPlayerLink* RtcMarkerPlayer(const Node_Z& marker, AnimatedAgent_Z*& owner)
{
    // The owner is handed back even when it has no usable player, so callers must test the
    // returned player as well.
    owner = dynamic_cast<AnimatedAgent_Z*>(marker.ownerHandle.Get());
    return owner != nullptr ? dynamic_cast<AnimPlayerLink*>(owner->GetPlayer().Get()) : nullptr;
}

} // namespace

// Searches the cut-scene's animation players for one that targets the event node. The speed is
// written only on success, so callers set their own default first.
Handle_Z RtcScriptAgent_G::BoundAnimationOf(Handle_Z eventNode, float& speed) const
{
    const RtcScripted_G* player = Scripted();
    if (player == nullptr || eventNode.Get() == nullptr)
        return Handle_Z();
    for (const Handle_Z handle : player->GetAnimPlayers()) {
        const auto* animPlayer = dynamic_cast<const BasePlayAnim_Z*>(handle.Get());
        const PlayerChannel* channel = animPlayer != nullptr && animPlayer->GetTarget() == eventNode
                                           ? animPlayer->GetChannel(0)
                                           : nullptr;
        // A player with the right target but no animation on channel 0 is passed over and the
        // search goes on; the first complete match wins.
        if (channel != nullptr && channel->animation.Get() != nullptr) {
            speed = channel->speed;
            return channel->animation;
        }
    }
    return Handle_Z();
}

void RtcScriptAgent_G::PoseCreature(Handle_Z eventNode, uint32_t target)
{
    float speed = 1.0f;
    const Handle_Z animation = BoundAnimationOf(eventNode, speed);
    const Handle_Z creatureHandle = ResolveRtcTarget(target);
    auto* creature = dynamic_cast<Creatures_G*>(creatureHandle.Get());
    auto* move = creature != nullptr ? dynamic_cast<CreaturesMove_G*>(creature->GetMove().Get()) : nullptr;
    if (animation.Get() == nullptr || move == nullptr)
        return;
    // Pending commands are dropped before the animation is started, so the order matters.
    move->DropCommands();
    move->PlayAnimationRecord(animation, speed);
    // A creature that already carries the flag is not listed again: two pose events on it play two
    // animations but add one entry to posedCreatures.
    if (creature->GetFlags() & kRtcPosedFlag)
        return;
    creature->SetFlags(kRtcPosedFlag);
    posedCreatures.push_back(creatureHandle);
}

void RtcScriptAgent_G::PoseMarker(Handle_Z eventNode, uint32_t marker)
{
    float speed = 1.0f;
    const Handle_Z animation = BoundAnimationOf(eventNode, speed);
    const Node_Z* node = FindNearestMarkerNode(world, marker, false);
    AnimatedAgent_Z* owner = nullptr;
    AnimPlayerLink* markerPlayer = node != nullptr ? RtcMarkerPlayer(*node, owner) : nullptr;
    // With no marker node the player stays null, so this one test covers a missing node, owner or
    // player.
    if (animation.Get() == nullptr || markerPlayer == nullptr)
        return;
    markerPlayer->Play(animation, 0.0f, true);
    // The speed is set after Play, so that it applies to the animation just started.
    markerPlayer->SetSpeed(speed, 0);
}

void RtcScriptAgent_G::PlayMarkerDefault(uint32_t marker)
{
    const Node_Z* node = FindNearestMarkerNode(world, marker, false);
    AnimatedAgent_Z* owner = nullptr;
    AnimPlayerLink* markerPlayer = node != nullptr ? RtcMarkerPlayer(*node, owner) : nullptr;
    // Animation 0 is asked of the owner itself; no event node or cut-scene speed takes part.
    const Handle_Z animation = owner != nullptr ? owner->FindAnim(0) : Handle_Z();
    if (markerPlayer == nullptr || animation.Get() == nullptr)
        return;
    markerPlayer->Play(animation, 0.0f, true);
    // Puts the animation at its start once it is playing.
    markerPlayer->SetTime(0.0f, 0);
}
