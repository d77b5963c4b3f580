/*
 * Fires a volume's event when the player enters it. AddToWorld reads option keywords from the
 * node's parameter text into flags, and Trigger passes an unused volume's player entry to
 * OnPlayerEnter, which checks mission conditions, may post a text notice, and then fires, holds
 * back or starts a message loop. Fire activates the base volume and runs the action lines of the
 * same text: movies, cut scenes, animated children and weather events. Two behaviours keep
 * themselves going by posting a message to their own agent. Started weather events are remembered
 * so that RemoveFromWorld can stop them.
 */
#include "game/agents/EvenementVolAgent_G.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/AgentKindFlags.h"
#include "game/agents/AgentParam.h"
#include "game/agents/VolumeServices.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

Node_Z* EventVolumeNodeOf(const Agent_Z& agent)
{
    return dynamic_cast<Node_Z*>(agent.GetNode().Get());
}

// A handle that resolves to no agent counts as not the player.
bool EventVolumeIsPlayer(Handle_Z agent)
{
    const auto* resolved = dynamic_cast<const Agent_Z*>(agent.Get());
    return resolved != nullptr && (resolved->kindFlags & AgentKindFlags::Player) != 0;
}

// The lines of the node's own parameter text, split, copied out first: an action may run console
// lines that read parameter texts again.
std::vector<ParamLine> EventVolumeLines(const Node_Z* node)
{
    // A node without a parameter text gives an empty list, so callers can loop without a check.
    std::vector<ParamLine> lines;
    UserDefine_Z* text = node != nullptr ? OwnParamText(*node) : nullptr;
    if (text == nullptr)
        return lines;
    text->Rewind();
    const char* end = text->GetLineEnd();
    while (const char* line = text->NextLine()) {
        ParamLine split;
        SplitParamLine(std::string_view(line, static_cast<size_t>(end - line)), split);
        lines.push_back(split);
    }
    // Leaves the text at its start for the next reader.
    text->Rewind();
    return lines;
}

bool EventVolumeWordIs(const ParamLine& line, const char* keyword)
{
    return EqualsIgnoringCase(line.words[0], keyword);
}

// The node's local z axis turned into world space.
Vec3f EventVolumeForward(const Node_Z& node)
{
    return Quat::RotateVector(node.worldRotation, Vec3f{0.0f, 0.0f, 1.0f});
}

bool EventVolumeNodeHidden(const Node_Z& node)
{
    return (node.GetFlags() & Node_Z::kHidden) != 0;
}

} // namespace

void EvenementVolAgent_G::Reset()
{
    VolumeDelayedStart_G::Reset();
    // A hidden node counts as "done" for a following volume with ACTIVE_IF_PREVIOUS_DONE, so
    // showing it again makes that volume hold back once more.
    if (Node_Z* node = EventVolumeNodeOf(*this); node != nullptr && EventVolumeNodeHidden(*node)) {
        node->flags &= ~Node_Z::kHidden;
        node->LinkSeads(false);
    }
    // With nothing waited on, the wait behaviour fires at its next message.
    waited = Handle_Z();
}

void EvenementVolAgent_G::AddToWorld(Handle_Z worldHandle)
{
    VolumeDelayedStart_G::AddToWorld(worldHandle);
    kindFlags |= AgentKindFlags::EventVolume;
    VolumeServices* services = VolumeServices::Current();
    // The keywords only switch options on; a missing line leaves its flag as it was. The mission
    // lookup needs the services, and if it finds nothing or they are absent, conditionMission sets
    // no condition on entry.
    for (const ParamLine& line : EventVolumeLines(EventVolumeNodeOf(*this))) {
        if (EventVolumeWordIs(line, "ACTIVE_IF_PREVIOUS_DONE"))
            activeIfPreviousDone = 1;
        else if (EventVolumeWordIs(line, "ACTION_DANS_VOLUME"))
            actionInVolume = 1;
        else if (EventVolumeWordIs(line, "ALWAYS_ACTIVE"))
            alwaysActive = 1;
        else if (EventVolumeWordIs(line, "INACTIVE_IN_MISSION"))
            inactiveInMission = 1;
        else if (EventVolumeWordIs(line, "SWITCH_MODE"))
            switchMode = 1;
        else if (EventVolumeWordIs(line, "ONLYWHENMISSION") && services != nullptr)
            conditionMission = services->FindConditionMission(line.words[1], line.words[2]);
    }
    const CollisionVol_Z* volume = GetCollisionVolume();
    // Without a collision volume the text number is 0, which OnPlayerEnter takes as no notice.
    textId = volume != nullptr ? volume->TextId() : 0;
    facingOnly = volume != nullptr && volume->FacingValue() > kFacingThreshold ? 1 : 0;
}

void EvenementVolAgent_G::RemoveFromWorld()
{
    // Stopping the events needs the services, but the list is freed even without them, so no stale
    // handles are kept for a later stay in the world.
    if (VolumeServices* services = VolumeServices::Current())
        for (const Handle_Z eventNode : trackList)
            services->StopWeatherEvent(eventNode);
    trackList.Free();
    VolumeDelayedStart_G::RemoveFromWorld();
}

void EvenementVolAgent_G::Trigger(Handle_Z agent)
{
    // A used volume does nothing at all, the notice included.
    if (EventVolumeIsPlayer(agent) && used == 0)
        OnPlayerEnter(agent);
}

// The checks go from outright refusal to the choice of how to fire. The player test is repeated
// here because Trigger is not the only possible caller. The used flag is not looked at, so that
// rule belongs to Trigger.
void EvenementVolAgent_G::OnPlayerEnter(Handle_Z agent)
{
    VolumeServices* services = VolumeServices::Current();
    if (!EventVolumeIsPlayer(agent) || services == nullptr)
        return;
    // A null mission means no condition; otherwise the mission has to be running.
    if (conditionMission != nullptr && !services->IsMissionRunning(conditionMission))
        return;
    if (services->MissionBlocksEventVolume())
        return;
    // The notice comes before the checks below, so it can appear on an entry whose event is then
    // held back. A volume with facingOnly set also needs the player turned its way.
    if (textId > 0 && (facingOnly == 0 || FacesVolume(agent))) {
        char line[64];
        std::snprintf(line, sizeof(line), kTextNoticeFormat, textId, 1.0);
        services->PostLine(line);
    }
    // This path returns before the previous-sibling check and neither runs the actions nor marks
    // the volume used. The behaviour is started before the message is posted so that it is there
    // to receive it.
    if (actionInVolume != 0) {
        // The event waits for the level's scripts: message 201 goes round while player 0 stays.
        StartBehavior(kDelayedFireBehavior, -1);
        PostMsg(kMsgDelayedFire, GetHandle(), 0.0f);
        return;
    }
    // Nothing is marked as used here, so the next entry tries again once the previous sibling is
    // hidden.
    if (activeIfPreviousDone != 0 && PreviousSiblingShown())
        return;
    Fire();
}

bool EvenementVolAgent_G::PreviousSiblingShown() const
{
    const Node_Z* node = EventVolumeNodeOf(*this);
    const Node_Z* previous = node != nullptr ? node->prevSibling : nullptr;
    // A first child has no previous sibling and is therefore not held back.
    return previous != nullptr && !EventVolumeNodeHidden(*previous);
}

bool EvenementVolAgent_G::FacesVolume(Handle_Z agent) const
{
    const Node_Z* volumeNode = EventVolumeNodeOf(*this);
    const auto* player = dynamic_cast<const Agent_Z*>(agent.Get());
    const auto* playerNode = player != nullptr ? dynamic_cast<const Node_Z*>(player->GetNode().Get()) : nullptr;
    if (volumeNode == nullptr || playerNode == nullptr)
        return false;
    // Positive when the two forward directions are less than 90 degrees apart, so the player must
    // look the way the volume points, not towards its centre. 60 degrees apart gives 0.5 and
    // passes; 120 gives -0.5 and fails. Where the player stands plays no part.
    return Vec3f::Dot(EventVolumeForward(*volumeNode), EventVolumeForward(*playerNode)) > 0.0f;
}

// Tests no condition itself: mission, facing and previous-sibling checks are the caller's
// business, and the wait behaviour calls it directly.
void EvenementVolAgent_G::Fire()
{
    Activate();
    RunActions();
    // Marks the volume as spent, which makes Trigger ignore later entries. ALWAYS_ACTIVE volumes
    // skip this and fire on each accepted entry.
    if (alwaysActive == 0)
        used = 1;
    if (switchMode == 1) {
        // The switch node is only looked up: nothing acts on it yet.
        Handle_Z switchNode;
        if (Node_Z* node = EventVolumeNodeOf(*this); node != nullptr && node->firstChild != nullptr)
            node->firstChild->FindByKey(NameKeyOf("SWITCH"), switchNode, true);
    }
}

// Runs the action lines in text order, so one volume can start several things. The null checks
// here also cover StartAnimatedChildren and StartWeatherChildren, which use the services and the
// node unchecked and must be reached through this method.
void EvenementVolAgent_G::RunActions()
{
    VolumeServices* services = VolumeServices::Current();
    const Node_Z* node = EventVolumeNodeOf(*this);
    if (services == nullptr || node == nullptr || OwnParamText(*node) == nullptr)
        return;
    // Read once, so all lines of one firing see the same answer. A race in progress holds back the
    // animated and weather actions; movies and cut scenes still run.
    const bool raceRunning = services->IsRaceRunInProgress();
    for (const ParamLine& line : EventVolumeLines(node)) {
        if (EventVolumeWordIs(line, "PLAYMPEG")) {
            // The movie command checks the name: only a plain movie name plays.
            char command[kParamWordBytes + 32];
            // The 32 extra bytes leave room for the 16 characters of the command prefix and its
            // space.
            std::snprintf(command, sizeof(command), "ChoosePlayMovie %s", line.words[1]);
            services->RunLine(command);
        } else if (EventVolumeWordIs(line, "PLAYRTC")) {
            // An empty second word is passed as null, meaning no second name was given.
            services->PlayEventCutScene(line.words[1], line.words[2][0] != '\0' ? line.words[2] : nullptr);
        } else if (EventVolumeWordIs(line, "STARTANIMATED") && !raceRunning) {
            StartAnimatedChildren();
        } else if (EventVolumeWordIs(line, "STARTFX") && !raceRunning) {
            StartWeatherChildren();
        }
    }
}

void EvenementVolAgent_G::StartAnimatedChildren()
{
    VolumeServices* services = VolumeServices::Current();
    const Node_Z* node = EventVolumeNodeOf(*this);
    for (const Node_Z* child = node->firstChild; child != nullptr; child = child->nextSibling) {
        const auto* item = dynamic_cast<const Agent_Z*>(child->ownerHandle.Get());
        // Children without an agent, such as plain scenery, are passed over; deeper descendants
        // are not searched.
        if (item != nullptr && (item->kindFlags & AgentKindFlags::AnimatedItem) != 0)
            services->StartAnimatedItem(child->ownerHandle);
    }
}

void EvenementVolAgent_G::StartWeatherChildren()
{
    VolumeServices* services = VolumeServices::Current();
    const Node_Z* node = EventVolumeNodeOf(*this);
    for (const Node_Z* child = node->firstChild; child != nullptr; child = child->nextSibling) {
        // A weather event is a pair: a spline child of this node whose own first child is a
        // collision volume. Another shape is skipped, and a volume placed second under the spline
        // is not found.
        const Node_Z* eventNode = child->firstChild;
        if (child->object == nullptr || child->object->type != static_cast<uint16_t>(ObjectType::Spline) ||
            eventNode == nullptr || eventNode->object == nullptr ||
            eventNode->object->type != static_cast<uint16_t>(ObjectType::CollisionVol))
            continue;
        // The collision volume's handle is the one remembered, since RemoveFromWorld stops events
        // by it.
        trackList.Add(eventNode->GetHandle());
        services->StartWeatherEvent(child->GetHandle(), eventNode->GetHandle());
    }
}

// Static entry that forwards to the member function. The cast is unchecked, so self must be an
// EvenementVolAgent_G.
int32_t EvenementVolAgent_G::DelayedFireEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<EvenementVolAgent_G&>(self).BehaviorDelayedFire(code, instance);
}

int32_t EvenementVolAgent_G::WaitPreviousEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<EvenementVolAgent_G&>(self).BehaviorWaitPrevious(code, instance);
}

// Registers the message reactions of both behaviours on the prototype agent.
void EvenementVolAgent_G::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kDelayedFireBehavior);
    RegisterMsgReactions(prototype, kWaitPreviousBehavior);
}

// Keeps a message circulating for as long as player 0 is inside the volume. It never calls Fire.
int32_t EvenementVolAgent_G::BehaviorDelayedFire(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        // Started by an entry, never by a behaviour set.
        DeclareKey(*instance, kMsgDelayedFire, 0);
        return 1;
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgDelayedFire) ? 1 : 0;
    case BehaviorCode::StateAction0:
        // Each handled message posts the next one, so the loop ends by itself if this step posts
        // nothing. Once the player has left, the behaviour is stopped, and the next accepted entry
        // starts it again.
        if (playerInside[0] != 0)
            PostMsg(kMsgDelayedFire, GetHandle(), 0.0f);
        else
            StopBehavior(kDelayedFireBehavior);
        return 1;
    default:
        return AnswerCommonCode(kDelayedFireBehavior, code, instance);
    }
}

// Polls by message until the agent being waited on is gone or hidden, then fires once and stops
// itself.
int32_t EvenementVolAgent_G::BehaviorWaitPrevious(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        // Listening from the start: a 203 from a script fires the event once nothing is waited on.
        DeclareKey(*instance, 0, 1);
        return 1;
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgWaitPrevious) ? 1 : 0;
    case BehaviorCode::StateAction0: {
        const auto* waitedAgent = dynamic_cast<const Agent_Z*>(waited.Get());
        const auto* waitedNode = waitedAgent != nullptr ? dynamic_cast<const Node_Z*>(waitedAgent->GetNode().Get()) : nullptr;
        // A handle that no longer resolves, an agent without a node and a hidden node all count as
        // done, so losing the waited agent can't block the event for good.
        if (waitedAgent == nullptr || waitedNode == nullptr || EventVolumeNodeHidden(*waitedNode)) {
            Fire();
            StopBehavior(kWaitPreviousBehavior);
        } else {
            // Still shown: the message is posted again so that the test repeats.
            PostMsg(kMsgWaitPrevious, GetHandle(), 0.0f);
        }
        return 1;
    }
    default:
        return AnswerCommonCode(kWaitPreviousBehavior, code, instance);
    }
}
