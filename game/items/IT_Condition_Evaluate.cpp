/*
 * Decides which lines of each condition record hold and applies their actions to the record's
 * node, and to its descendants when the record says so. Evaluate and EvaluateWith build or take
 * one context and pass it with each record to EvaluateRecord, which asks Fires about the entries
 * in order. Resets, animations and streaming happen as their entry is reached, while teleport and
 * visibility are gathered and applied once after the loop. Update finishes the work of
 * StartAnimation: it watches the started animations through the record's two animation flags and
 * reports their end.
 */
#include "game/items/IT_Condition.h"

#include "engine/agents/Agent_Z.h"
#include "engine/agents/MovingAgent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/WorldRef_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/BaseAgent_G.h"
#include "game/agents/EvenementVolAgent_G.h"
#include "game/items/ConditionRoads.h"
#include "game/items/ItemServices.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// The one listed state that M_WONCLOSED accepts besides a mission that is not listed.
constexpr int32_t kListedStateDone = 9;

// Null when there is no world manager or when the node's world handle does not lead to a World_Z.
World_Z* WorldOfNode(const Node_Z& node)
{
    const WorldManager_Z* worlds = gData.worldManager;
    return worlds != nullptr ? dynamic_cast<World_Z*>(worlds->GetWorldOfNode(node).Get()) : nullptr;
}

// Walks the node animations of the node's world and returns the first one that targets this node.
// The cost grows with the number of animations in that world.
AnimFrame_Z* NodeAnimOf(const Node_Z& node)
{
    World_Z* world = WorldOfNode(node);
    if (world == nullptr)
        return nullptr;
    for (const Handle_Z handle : world->nodeAnims)
        if (auto* animation = dynamic_cast<AnimFrame_Z*>(handle.Get()); animation != nullptr && animation->target == node.GetHandle())
            return animation;
    return nullptr;
}

Agent_Z* AgentOfNode(const Node_Z& node)
{
    return dynamic_cast<Agent_Z*>(node.ownerHandle.Get());
}

// Runs on each evaluation that ends hidden, not just when the visibility changes, so the agent's
// OnGameEvent and the road call are repeated for a node that was already hidden.
void HideOne(Node_Z& node)
{
    node.Hide(false);
    if (Agent_Z* agent = AgentOfNode(node); agent != nullptr && (agent->kindFlags & IT_Condition::kGameEventAgent) != 0)
        if (auto* game = dynamic_cast<GameAgent_G*>(agent))
            game->OnGameEvent();
    if ((node.markerFlags & IT_Condition::kRoadBlockingNode) != 0)
        SetRoadClosedNear(node, false);
}

// The counterpart of HideOne: a road-blocking node closes its road when shown. It too is repeated
// on each evaluation that ends shown.
void ShowOne(Node_Z& node)
{
    node.LinkSeads(false);
    if ((node.markerFlags & IT_Condition::kRoadBlockingNode) != 0)
        SetRoadClosedNear(node, true);
}

// Resets what the node's agent carries, each part chosen by its own bit. kindFlags and GetFlags()
// are separate words: the mover bit is looked up in the second, the others in the first.
void ResetOne(Node_Z& node)
{
    if (Agent_Z* agent = AgentOfNode(node)) {
        if ((agent->kindFlags & (IT_Condition::kResetAgentA | IT_Condition::kResetAgentB)) != 0)
            agent->Reset();
        if ((agent->GetFlags() & IT_Condition::kAgentHasMover) != 0)
            if (const auto* moving = dynamic_cast<const MovingAgent_Z*>(agent))
                if (auto* mover = dynamic_cast<Manipulator_Z*>(moving->GetMove().Get()))
                    mover->Reinit();
        if ((agent->kindFlags & IT_Condition::kEventVolumeAgent) != 0)
            if (auto* volume = dynamic_cast<EvenementVolAgent_G*>(agent))
                volume->used = 0;
    }
    // Stands outside the agent test, so a node without an agent still has its animation evaluated,
    // and for one with an agent this comes after the agent's reset.
    if (AnimFrame_Z* animation = NodeAnimOf(node))
        EvaluateNodeAnim(*animation);
}

// Descendants only: the record's node and what hangs below it, never the siblings that follow it.
template <class Action>
void ForNodeAndSons(Node_Z& node, bool sons, Action action)
{
    action(node);
    if (!sons)
        return;
    std::vector<Node_Z*> pending;
    if (node.firstChild != nullptr)
        pending.push_back(node.firstChild);
    while (!pending.empty()) {
        Node_Z* child = pending.back();
        pending.pop_back();
        for (; child != nullptr; child = child->nextSibling) {
            action(*child);
            if (child->firstChild != nullptr)
                pending.push_back(child->firstChild);
        }
    }
}

// A cut scene that plays without hiding the world does not count, and neither does a missing
// service.
bool IsCutSceneHiding(ItemServices* services)
{
    return services != nullptr && services->IsCutScenePlaying() && services->IsCutSceneHidingWorld();
}

// These three happen at a moment and have no state to ask for later: TestCondition returns false
// for them, so they fire just through a matching event.
bool IsEventOnly(ConditionKind kind)
{
    return kind == ConditionKind::MissionTeleport || kind == ConditionKind::MissionStart ||
           kind == ConditionKind::MissionEnd;
}

// Answers from the present state of the game, without regard to the event. Without services no
// condition holds, not even a player comparison that would need none.
bool TestCondition(const ConditionEntry& entry, const ConditionContext& context, ItemServices* services)
{
    if (services == nullptr)
        return false;
    const int32_t mission = entry.missionReference;
    switch (entry.condition) {
    case ConditionKind::MissionClosed:
    // M_CLOSED and M_NOTOPEN share one test.
    case ConditionKind::MissionNotOpen:
        return !services->IsMissionOpen(mission);
    case ConditionKind::MissionOpen:
        return services->IsMissionOpen(mission);
    // Compares the mission's name key, not its reference, and needs a race state other than 0 and
    // 1.
    case ConditionKind::MissionRunning: {
        const int32_t state = services->GetRaceState();
        return state != 0 && state != 1 && services->GetCurrentMissionKey() == entry.missionKey;
    }
    case ConditionKind::MissionWon:
        return services->IsMissionWon(mission);
    case ConditionKind::MissionWonClosed: {
        const int32_t listed = services->GetListedMissionState(mission);
        // A won mission that is still listed in a state other than 9 does not pass, although M_WON
        // would hold for it.
        return services->IsMissionWon(mission) && (listed == ItemServices::kNotListed || listed == kListedStateDone);
    }
    case ConditionKind::CutSceneRunning:
        return services->IsCutSceneOfObjectPlaying(entry.cutSceneKey);
    case ConditionKind::LevelOpen:
        return services->IsLevelOpen(entry.levelIndex);
    case ConditionKind::Player:
        return context.playerKey == entry.playerKey;
    case ConditionKind::Demo:
        return services->IsDemo();
    case ConditionKind::LaunchedFromStory:
        // Launch mode 0 is the story and any other value the menu, so one of the two launch
        // conditions holds at a time.
        return services->GetLaunchMode() == 0;
    case ConditionKind::LaunchedFromMenu:
        return services->GetLaunchMode() != 0;
    // Kinds that depend on an event end here, and so does OtherPlatform, whose lines therefore do
    // not fire.
    default:
        return false;
    }
}

// An event adds ways to fire and takes none away. For event 6 with mission key K, an M_START line
// for K fires at once, while an M_OPEN line in the same pass is tested against the game's state as
// usual.
bool Fires(const ConditionEntry& entry, const ConditionContext& context, ItemServices* services)
{
    const auto kind = static_cast<ConditionKind>(context.eventKind);
    // Event numbers are ConditionKind values, which is what makes the cast work. Zero is excluded
    // because it means no event.
    if (context.eventKind != 0 && kind == entry.condition) {
        if (IsEventOnly(kind) && context.missionKey == entry.missionKey)
            return true;
        // A player's death concerns no mission, so the event's key is not compared.
        if (kind == ConditionKind::PlayerDied)
            return true;
    }
    return TestCondition(entry, context, services);
}

// The reference's command text, each ";" (or line end, as loading stored it) a console line. The
// lines are queued last first, each to run next, so that they run in their written order.
void QueueStream(const Node_Z& node, ItemServices* services)
{
    const auto* reference = dynamic_cast<const WorldRef_Z*>(node.object);
    // A reference that already has a root is loaded, so there is nothing to queue.
    if (services == nullptr || reference == nullptr || reference->resources.text.empty() || reference->GetRoot() != nullptr)
        return;
    const std::string_view text(reference->resources.text.data(), reference->resources.text.size());
    std::vector<std::string> lines;
    size_t begin = 0;
    // Runs one step past the last character so that the final field is closed without a separator
    // after it. "A;B\r\nC" gives the fields A, B, an empty one and C; the empty one is dropped and
    // three lines remain.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ';' && text[i] != '\r' && text[i] != '\n')
            continue;
        const std::string_view field = text.substr(begin, i - begin);
        if (field.find_first_not_of(" \t") != std::string_view::npos)
            lines.emplace_back(field);
        begin = i + 1;
    }
    // Still waiting from an earlier evaluation: queued once.
    if (lines.empty() || services->IsLineQueued(lines.front().c_str()))
        return;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        services->RunNext(line->c_str());
}

// The handle check is queued just when Remove reports success.
void Unstream(const Node_Z& node, ItemServices* services)
{
    auto* reference = dynamic_cast<WorldRef_Z*>(node.object);
    if (reference != nullptr && reference->Remove() && services != nullptr)
        services->RunNext("AsynchCheckHandles");
}

// Starts the animation once in the record's life: later evaluations return at once, and a Reset
// line does not clear the flag.
void StartAnimation(ConditionRecord& record, Node_Z& node, int32_t skipToEnd)
{
    if (record.animationStarted != 0)
        return;
    if (AnimFrame_Z* animation = NodeAnimOf(node)) {
        if (skipToEnd != 0)
            JumpNodeAnim(*animation, animation->data.duration);
        else
            StartNodeAnim(*animation, 0.0f, 0.0f, -1.0f);
    }
    // Set even when the node has no animation, so later evaluations do not search again. With
    // skipToEnd the end also counts as reported, and Update sends no notice for it.
    record.animationStarted = 1;
    record.animationEndReported = skipToEnd != 0 ? 1 : 0;
}

} // namespace

ConditionContext IT_Condition::MakeContext() const
{
    ConditionContext context;
    if (ItemServices* services = ItemServices::Current())
        context.playerKey = services->GetPlayerObjectKey();
    return context;
}

// Evaluates with no event, so the lastEvent, eventFired and eventOutcome of each record keep what
// the last event left there.
void IT_Condition::Evaluate(int32_t skipToEnd)
{
    const ConditionContext context = MakeContext();
    ++evaluations;
    lastSkipToEnd = skipToEnd;
    lastContext = context;
    for (ConditionRecord& record : records)
        EvaluateRecord(record, context, skipToEnd);
}

// The caller fills in the whole context, including the player key that P_PLAYER lines compare
// with; MakeContext gives a suitable start.
void IT_Condition::EvaluateWith(const ConditionContext& context)
{
    ++evaluations;
    lastContext = context;
    for (ConditionRecord& record : records) {
        EvaluateRecord(record, context, 0);
        if (context.eventKind != 0) {
            // Copied aside because the next evaluation overwrites lastFired and lastOutcome.
            record.lastEvent = context.eventKind;
            record.eventFired = record.lastFired;
            record.eventOutcome = record.lastOutcome;
        }
    }
}

// Visibility starts from the record's default on each pass, so a node returns to it once its lines
// stop firing. Later entries override earlier ones: with HIDE_M_OPEN followed by UNHIDE_M_WON, a
// mission that is both open and won leaves the node shown.
void IT_Condition::EvaluateRecord(ConditionRecord& record, const ConditionContext& context, int32_t skipToEnd)
{
    auto* node = dynamic_cast<Node_Z*>(record.node.Get());
    // A record whose node is gone is left as it was, with its last outcome and fired bits.
    if (node == nullptr)
        return;
    ItemServices* services = ItemServices::Current();
    record.lastFired = 0;
    // HIDEBYRTC without an R_RUNNING line makes the cut scene the sole concern of the record: its
    // entries are not tested, and the node is left alone unless the cut scene hides the world.
    if (record.hasCutSceneCondition == 0 && record.hideInCutScene != 0) {
        record.lastOutcome = ConditionRecord::kKept;
        if (IsCutSceneHiding(services)) {
            ForNodeAndSons(*node, record.sons != 0, HideOne);
            record.lastOutcome = ConditionRecord::kCutSceneHidden;
        }
        return;
    }
    bool visible = record.visibleByDefault != 0;
    bool teleport = false;
    Vec3f position;
    Quat rotation;
    for (int32_t i = 0; i < record.entryCount; ++i) {
        ConditionEntry& entry = record.entries[i];
        if (entry.missionKey != 0)
            entry.missionReference = services != nullptr ? services->FindMissionReference(entry.missionKey) : 0;
        if (!Fires(entry, context, services))
            continue;
        // Entry 2 sets bit value 4. Stop is marked as well, since the bit is set before the test
        // below.
        record.lastFired |= static_cast<uint8_t>(1u << i);
        // Tested outside the switch because a break inside it would leave the switch alone, and
        // the loop would go on to the entries after Stop.
        if (entry.action == ConditionAction::Stop)
            break;
        switch (entry.action) {
        case ConditionAction::Teleport:
            // A target that is gone changes nothing, so the place found by an earlier Teleport
            // entry still stands.
            if (const auto* target = dynamic_cast<const Node_Z*>(entry.target.Get())) {
                teleport = true;
                position = target->GetWorldMatrix().Translation();
                rotation = target->worldRotation;
            }
            break;
        case ConditionAction::Hide:
            visible = false;
            break;
        case ConditionAction::Unhide:
            visible = true;
            break;
        case ConditionAction::Reset:
            ForNodeAndSons(*node, record.sons != 0, ResetOne);
            break;
        case ConditionAction::StartAnim:
            StartAnimation(record, *node, skipToEnd);
            break;
        case ConditionAction::Stream:
            QueueStream(*node, services);
            break;
        case ConditionAction::Unstream:
            Unstream(*node, services);
            break;
        default:
            break;
        }
    }
    // Placed at once: the node's grids and its world matrix follow before anything reads them.
    if (teleport) {
        // The move comes before the visibility pass, so ShowOne and HideOne, with their road
        // calls, work on the node at its new place.
        node->SetRotation(position, rotation);
        node->Update();
    }
    record.lastOutcome = ConditionRecord::kKept;
    if (record.keepVisibility == 0) {
        ForNodeAndSons(*node, record.sons != 0, visible ? ShowOne : HideOne);
        record.lastOutcome = visible ? ConditionRecord::kShown : ConditionRecord::kHidden;
    }
    // Comes last so that a hiding cut scene overrides the lines above, and it applies even to a
    // record marked DONTHIDEUNHIDE.
    if (record.hideInCutScene != 0 && IsCutSceneHiding(services)) {
        ForNodeAndSons(*node, record.sons != 0, HideOne);
        record.lastOutcome = ConditionRecord::kCutSceneHidden;
    }
}

// An animation counts as ended when it is paused or when its time equals its duration exactly. If
// it can no longer be found, the watch stops too.
void IT_Condition::Update(float)
{
    ItemServices* services = ItemServices::Current();
    for (ConditionRecord& record : records) {
        if (record.animationStarted == 0 || record.animationEndReported != 0)
            continue;
        const auto* node = dynamic_cast<const Node_Z*>(record.node.Get());
        const AnimFrame_Z* animation = node != nullptr ? NodeAnimOf(*node) : nullptr;
        if (animation != nullptr && (animation->data.flags & AnimFrame_Z::kPaused) == 0 &&
            animation->data.time != animation->data.duration)
            continue;
        // A vanished animation is marked as reported without a notice, so the record is not looked
        // at again in later frames.
        if (animation != nullptr && services != nullptr)
            services->NotifyAnimationEnded(record.node);
        record.animationEndReported = 1;
    }
}
