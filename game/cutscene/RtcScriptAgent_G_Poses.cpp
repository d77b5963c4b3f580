/*
 * Applies the poses and placements that a cut-scene asks for to creatures, markers and characters.
 * PoseCreature and PoseMarker both take their animation and speed from BoundAnimationOf, which
 * looks among the cut-scene player's animation players for one that targets the event node.
 * Creatures posed this way are collected in posedCreatures and keep an agent flag until
 * ReleasePosedCreatures lets them go. FollowBone and PlaceCharacter stand apart: the first adds a
 * follower to the cut-scene player, the second moves a character and, for the game player, also
 * sets playerTransition and playerPlaced.
 */
#include "game/cutscene/RtcScriptAgent_G.h"

#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/anim/AnimPlayerLink.h"
#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/play/GameWorld.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/physics/MoverQueries.h"
#include "game/agents/AgentKindFlags.h"
#include "game/cutscene/RtcScripted_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/GamePlayerPoint.h"
#include "game/player/PlayerClasses.h"

#include <cstdio>

// Object events 239, 249 and 250: creatures and markers take the pose of an animation the
// cut-scene plays, or the default animation of their own bank; 259: a bone follows an object;
// POSPERSO_B puts a character on its mark.

namespace {

// Agent flag of a creature posed by the cut-scene.
constexpr uint32_t kRtcPosedFlag = 0x20000;

/// The animation player of the agent that owns the marker node; null for any other owner.
AnimPlayerLink* RtcMarkerPlayer(const Node_Z& marker, AnimatedAgent_Z*& owner)
{
    // Set even when the owner has no player of the expected type, because PlayMarkerDefault
    // searches the owner's animations separately.
    owner = dynamic_cast<AnimatedAgent_Z*>(marker.ownerHandle.Get());
    return owner != nullptr ? dynamic_cast<AnimPlayerLink*>(owner->GetPlayer().Get()) : nullptr;
}

/// The model name of the first game player's vehicle: its entry of the game's vehicle table.
const char* RtcPlayerVehicleModel()
{
    const ScriptManager_G* module = gData.scriptManager;
    const auto* player = module != nullptr ? dynamic_cast<const Player_G*>(module->GetGamePlayer(0).Get()) : nullptr;
    // The choice indexes the table below, so both ends of its range are checked first.
    if (player == nullptr || player->vehicleChoice < 0 || player->vehicleChoice >= module->vehicles.Count())
        return "";
    return module->vehicles.entries[static_cast<size_t>(player->vehicleChoice)].pictureName;
}

// The ground under a placed character: a ray from just above the mark to a little below it.
constexpr float kRtcPlaceRayAbove = 0.3f;
// With the mark at height 10 the ray runs from 10.3 down to 6.0, so a mark sunk slightly into the
// ground still finds the surface above it.
constexpr float kRtcPlaceRayBelow = 4.0f;
constexpr uint32_t kRtcPlaceRayValues[4] = {0, 8, 1, 0};
constexpr float kRtcPlayerPointValue = 10.0f;

// Accepts either a node handle or the handle of something that resolves to an agent; for the
// latter the agent's own node is returned. Null when neither leads to a node.
Node_Z* RtcObjectNode(Handle_Z object)
{
    if (auto* node = dynamic_cast<Node_Z*>(object.Get()))
        return node;
    const Agent_Z* agent = RtcAgentOfObject(object);
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

} // namespace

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
        // A player that targets the node but has no animation in channel 0 is passed over, and the
        // search goes on to the next one.
        if (channel != nullptr && channel->animation.Get() != nullptr) {
            speed = channel->speed;
            return channel->animation;
        }
    }
    return Handle_Z();
}

// Does nothing unless the event node has a bound animation and the target is a creature with a
// mover of the expected type.
void RtcScriptAgent_G::PoseCreature(Handle_Z eventNode, uint32_t target)
{
    float speed = 1.0f;
    const Handle_Z animation = BoundAnimationOf(eventNode, speed);
    const Handle_Z creatureHandle = ResolveRtcTarget(target);
    auto* creature = dynamic_cast<Creatures_G*>(creatureHandle.Get());
    auto* move = creature != nullptr ? dynamic_cast<CreaturesMove_G*>(creature->GetMove().Get()) : nullptr;
    if (animation.Get() == nullptr || move == nullptr)
        return;
    move->DropCommands();
    move->PlayAnimationRecord(animation, speed);
    // The flag doubles as the mark of being listed: a creature posed a second time gets the new
    // animation but no second entry. One that carried the flag beforehand is not listed, so the
    // release does not touch it.
    if (creature->GetFlags() & kRtcPosedFlag)
        return;
    creature->SetFlags(kRtcPosedFlag);
    posedCreatures.push_back(creatureHandle);
}

// Undoes PoseCreature for the listed creatures. A handle whose creature no longer resolves is
// skipped, and the list is emptied in the end, so a repeated call finds nothing to do.
void RtcScriptAgent_G::ReleasePosedCreatures()
{
    for (const Handle_Z handle : posedCreatures) {
        auto* creature = dynamic_cast<Creatures_G*>(handle.Get());
        if (creature == nullptr)
            continue;
        creature->ClearFlags(kRtcPosedFlag);
        auto* move = dynamic_cast<CreaturesMove_G*>(creature->GetMove().Get());
        if (move == nullptr)
            continue;
        move->StopAnimation();
        const auto* node = dynamic_cast<const Node_Z*>(creature->GetNode().Get());
        // A creature whose node is hidden has its animation stopped but is not set going again.
        if (node == nullptr || !(node->flags & Node_Z::kHidden))
            move->Resume();
    }
    posedCreatures.clear();
}

void RtcScriptAgent_G::PoseMarker(Handle_Z eventNode, uint32_t marker)
{
    float speed = 1.0f;
    const Handle_Z animation = BoundAnimationOf(eventNode, speed);
    const Node_Z* node = FindNearestMarkerNode(world, marker, false);
    AnimatedAgent_Z* owner = nullptr;
    AnimPlayerLink* markerPlayer = node != nullptr ? RtcMarkerPlayer(*node, owner) : nullptr;
    if (animation.Get() == nullptr || markerPlayer == nullptr)
        return;
    markerPlayer->Play(animation, 0.0f, true);
    markerPlayer->SetSpeed(speed, 0);
}

void RtcScriptAgent_G::PlayMarkerDefault(uint32_t marker)
{
    const Node_Z* node = FindNearestMarkerNode(world, marker, false);
    AnimatedAgent_Z* owner = nullptr;
    AnimPlayerLink* markerPlayer = node != nullptr ? RtcMarkerPlayer(*node, owner) : nullptr;
    // The owner stays null when no marker node was found, so it is tested before its animation 0
    // is looked up.
    const Handle_Z animation = owner != nullptr ? owner->FindAnim(0) : Handle_Z();
    if (markerPlayer == nullptr || animation.Get() == nullptr)
        return;
    markerPlayer->Play(animation, 0.0f, true);
    markerPlayer->SetTime(0.0f, 0);
}

// Works only for a node that the cut-scene itself has bound, and gives up silently when the
// skeleton, the bone slot or the followed object cannot be found.
void RtcScriptAgent_G::FollowBone(Handle_Z eventNode, int32_t number)
{
    RtcScripted_G* player = Scripted();
    const auto* node = dynamic_cast<const Node_Z*>(eventNode.Get());
    if (player == nullptr || node == nullptr)
        return;
    // The skeleton of the bound object on that node: its animation player's, else its own data.
    Skel_Z* skeleton = nullptr;
    bool bound = false;
    for (const Handle_Z handle : player->GetAnimPlayers())
        if (const auto* animPlayer = dynamic_cast<const BasePlayAnim_Z*>(handle.Get());
            animPlayer != nullptr && animPlayer->GetTarget() == eventNode) {
            bound = true;
            // The loop does not stop at a match, so with several players on one node the last
            // one's skeleton is used.
            skeleton = animPlayer->GetSkeleton();
        }
    // Reached with bound still false only when no animation player targets the node. The skeleton
    // is then null and comes from the node or its object below.
    for (size_t i = 0; !bound && i < player->GetBoundEntries().size(); ++i)
        bound = player->BoundNode(static_cast<int32_t>(i)) == node;
    if (!bound)
        return;
    if (skeleton == nullptr)
        skeleton = dynamic_cast<Skel_Z*>(node->datas);
    if (skeleton == nullptr && node->object != nullptr)
        skeleton = dynamic_cast<Skel_Z*>(node->object->datas.Get());
    const int32_t slot = number + kFollowedBoneSlots;
    if (skeleton == nullptr || skeleton->GetBoneBySlot(slot) == nullptr)
        return;
    char name[96];
    std::snprintf(name, sizeof(name), "%s_%d", RtcPlayerVehicleModel(), number);
    Handle_Z followed = ResolveObjectKey(NameKeyOf(name), false);
    // The vehicle's own object is tried first and the general name second: for a model named "car"
    // and number 3 the lookups are "car_3", then "MESH_ID_MUSCLE_OFF_2_3".
    if (followed.Get() == nullptr) {
        std::snprintf(name, sizeof(name), "MESH_ID_MUSCLE_OFF_2_%d", number);
        followed = ResolveObjectKey(NameKeyOf(name), false);
    }
    if (followed.Get() != nullptr)
        player->AddFollower(eventNode, skeleton->GetHandle(), followed, slot);
}

// Here action.a is the character and action.b the mark. Without a mark nothing changes, not even
// the agent of a bare character node.
void RtcScriptAgent_G::PlaceCharacter(const RtcAction& action)
{
    const Node_Z* mark = RtcObjectNode(action.b);
    Node_Z* character = RtcObjectNode(action.a);
    auto* game = dynamic_cast<Game_Z*>(world.Get());
    if (mark == nullptr)
        return;
    // A character node that has no agent yet is given one, so the agent has to be looked up again
    // afterwards instead of being kept from this test.
    if (character != nullptr && game != nullptr && RtcAgentOfObject(action.a) == nullptr &&
        game->AttachAgent(NameKeyOf("Creatures_G"), character->GetHandle()))
        character->LinkSeads(false);
    // The player goes onto the mark through the cut-scene's transition, whose pose the race start
    // reads while the cut-scene holds the player; the ground below the mark then settles it.
    const Agent_Z* placed = RtcAgentOfObject(action.a);
    if (character != nullptr && placed != nullptr && (placed->kindFlags & AgentKindFlags::Player) != 0) {
        playerTransition.releaseAtEnd = 1;
        playerTransition.Start(character->GetHandle(), mark->GetHandle(), 0.0f);
        // Started with length 0 and stepped in the same call, so the transition does not wait for
        // a later update.
        playerTransition.Step(0.0f);
        playerPlaced = 1;
    }
    Vec3f position = RtcNodePosition(*mark);
    MoveHit hit;
    NodeWorld* scene = game != nullptr ? GameWorld::AsNodeWorld(game->GetWorld()) : nullptr;
    // If there is no scene or the ray meets nothing, the mark's own height stays. A mark at height
    // 10 with ground at 9.2 gives 9.2; x and z are kept in both cases.
    if (scene != nullptr && CastMoverRay(*scene, position + Vec3f{0.0f, kRtcPlaceRayAbove, 0.0f},
                                         position - Vec3f{0.0f, kRtcPlaceRayBelow, 0.0f}, hit, kRtcPlaceRayValues))
        position.y = hit.ray.point.y;
    // A character with a mover is placed through it and its mesh refreshed; one without has its
    // node set directly.
    if (CreaturesMove_G* move = RtcCreatureMove(action.a)) {
        move->PlaceAt(position, mark->worldRotation);
        move->RefreshMesh();
    } else if (character != nullptr) {
        character->SetRotation(position, mark->worldRotation);
    }
    if (const Agent_Z* agent = RtcAgentOfObject(action.a); agent != nullptr && (agent->kindFlags & AgentKindFlags::Player)) {
        GetGamePlayerPoint().position = position;
        GetGamePlayerPoint().value = kRtcPlayerPointValue;
    }
}
