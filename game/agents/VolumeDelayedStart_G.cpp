/*
 * Runs a volume's action when an agent enters it, either at once or, for a player, when a watching
 * manipulator finds that a waiting condition holds. OnEnter is the gate: it marks the player in
 * playerInside, then calls Trigger directly or activates the manipulator. The manipulator's Update
 * polls the marked players and calls Trigger through CheckPlayer. The derived volumes build on
 * this by overriding Trigger for the delayed action, or OnEnter and OnLeave for what must happen
 * regardless of the wait. Game state is reached through VolumeServices::Current(), which may be
 * null and is therefore tested before use.
 */
#include "game/agents/VolumeDelayedStart_G.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/AgentKindFlags.h"
#include "game/agents/AgentParam.h"
#include "game/agents/VolumeServices.h"

#include <cstdio>

namespace {

// A pure presence test: no buffers are passed for the keyword's values, so only the result counts.
bool DelayedStartHasParam(const Agent_Z& agent, const char* keyword)
{
    return GetAgentParam(dynamic_cast<const Node_Z*>(agent.GetNode().Get()), keyword, nullptr, -1, nullptr, nullptr);
}

bool DelayedStartIsPlayer(Handle_Z agent)
{
    const auto* resolved = dynamic_cast<const Agent_Z*>(agent.Get());
    return resolved != nullptr && (resolved->kindFlags & AgentKindFlags::Player) != 0;
}

} // namespace

// The manipulator points back with a raw pointer, so it is cleared here. Update and CheckPlayer
// both test that pointer, and a manipulator that outlives its volume then just deactivates.
VolumeDelayedStart_G::~VolumeDelayedStart_G()
{
    if (auto* move = dynamic_cast<VolumeDelayedStartMove_G*>(manipulator.Get()))
        move->volume = nullptr;
}

// The range check lets callers use any result that is not negative as an index into playerInside.
// Without services even a player gets -1, and OnEnter then handles it like any other agent.
int32_t VolumeDelayedStart_G::PlayerIndexOf(Handle_Z agent)
{
    VolumeServices* services = VolumeServices::Current();
    if (!DelayedStartIsPlayer(agent) || services == nullptr)
        return -1;
    const int32_t index = services->PlayerIndexOf(agent);
    return index >= 0 && index < kPlayers ? index : -1;
}

bool VolumeDelayedStart_G::AnyPlayerInside() const
{
    for (const uint8_t inside : playerInside)
        if (inside != 0)
            return true;
    return false;
}

void VolumeDelayedStart_G::Init()
{
    VolumeAgent_Z::Init();
    for (uint8_t& inside : playerInside)
        inside = 0;
    inactiveWhileJumping = 0;
    inactiveWhenTooFast = 0;
    // The interface wait is the hub volume's construction setting: clearing it here would make
    // every hub trigger at once.
    ClassManager_Z* classes = gData.classManager;
    // The two objects are linked both ways: the manipulator gets a raw pointer to the volume, and
    // the volume keeps a handle to the manipulator. If none can be made, OnEnter still marks a
    // waiting player but has nothing to activate.
    auto* move = classes != nullptr
                     ? dynamic_cast<VolumeDelayedStartMove_G*>(classes->NewObjectAutoName("VolumeDelayedStartMove_G").Get())
                     : nullptr;
    if (move != nullptr) {
        move->volume = this;
        manipulator = move->GetHandle();
    }
}

// The mark is passed on to the manipulator, which the volume refers to only by handle; the result
// is the base class's own.
bool VolumeDelayedStart_G::Mark()
{
    const bool marked = VolumeAgent_Z::Mark();
    if (BaseObject_Z* move = manipulator.Get())
        move->Mark();
    return marked;
}

// The options read from the parameter text stay as they are. An active manipulator needs no call
// here, since its next Update finds nobody inside and switches itself off.
void VolumeDelayedStart_G::Reset()
{
    VolumeAgent_Z::Reset();
    for (uint8_t& inside : playerInside)
        inside = 0;
}

void VolumeDelayedStart_G::AddToWorld(Handle_Z worldHandle)
{
    VolumeAgent_Z::AddToWorld(worldHandle);
    // This option is rewritten each time the volume joins a world, while the next one is only ever
    // switched on here and goes back to 0 in Init.
    inactiveWhileJumping = DelayedStartHasParam(*this, "INACTIVEWHILEJUMPING") ? 1 : 0;
    if (DelayedStartHasParam(*this, "INACTIVEWHENTOOFAST"))
        inactiveWhenTooFast = 1;
}

void VolumeDelayedStart_G::OnEnter(Handle_Z moverAgent)
{
    const int32_t index = PlayerIndexOf(moverAgent);
    // Agents without a player index never wait and leave no mark, so the action may run for them
    // even while a player is still waiting.
    if (index < 0) {
        Trigger(moverAgent);
        return;
    }
    playerInside[index] = 1;
    if (inactiveWhileJumping == 0 && interfaceWait == 0) {
        Trigger(moverAgent);
        return;
    }
    // One manipulator serves all player slots, so a second player arriving during a wait only adds
    // a mark.
    auto* move = dynamic_cast<VolumeDelayedStartMove_G*>(manipulator.Get());
    if (move != nullptr && !move->IsActive())
        move->Activate();
}

void VolumeDelayedStart_G::OnReenter(Handle_Z moverAgent)
{
    // The qualified call skips overrides of OnEnter: a derived volume that wants its own entry
    // work on a re-entry must override OnReenter too, as CheckpointVolAgent_G does.
    VolumeDelayedStart_G::OnEnter(moverAgent);
}

void VolumeDelayedStart_G::OnLeave(Handle_Z moverAgent)
{
    // Clearing the mark also cancels a pending wait: a player who leaves before a condition holds
    // does not trigger the volume.
    const int32_t index = PlayerIndexOf(moverAgent);
    if (index >= 0)
        playerInside[index] = 0;
}

void VolumeDelayedStart_G::Trigger(Handle_Z) {}

void VolumeDelayedStartMove_G::Update(float)
{
    if (volume == nullptr || !volume->AnyPlayerInside()) {
        Deactivate();
        return;
    }
    VolumeServices* services = VolumeServices::Current();
    for (int32_t index = 0; index < VolumeDelayedStart_G::kPlayers; ++index) {
        if (volume->playerInside[index] == 0)
            continue;
        // With no services, or no live player at this index, the handle is empty and the mark is
        // dropped. Otherwise a vanished player would keep the manipulator active for good.
        const Handle_Z player = services != nullptr ? services->GetGamePlayer(index) : Handle_Z();
        if (player.Get() == nullptr)
            volume->playerInside[index] = 0;
        else
            CheckPlayer(index, player);
    }
}

// The conditions are alternatives, tried in order until one holds, except that a busy interface
// ends the check for this frame. With only the two parameter options set, a gauge of 0 and a speed
// of 5 trigger through the speed test, while a speed of exactly 0.1 does not. The mark is cleared
// before Trigger, so the next frame does not repeat the action; a new entry must set it again.
void VolumeDelayedStartMove_G::CheckPlayer(int32_t index, Handle_Z player)
{
    VolumeServices* services = VolumeServices::Current();
    if (services == nullptr || volume == nullptr)
        return;
    bool holds = false;
    if (volume->interfaceWait != 0) {
        if (services->IsInterfaceBusy())
            return;
        holds = true;
    }
    if (!holds && volume->inactiveWhileJumping != 0)
        holds = services->GetPlayerGauge() > 0.0f;
    // The waiting player's own vehicle decides, whichever player waits.
    if (!holds && volume->inactiveWhenTooFast != 0)
        holds = services->GetPlayerSpeed(player) > VolumeDelayedStart_G::kTooFastSpeed;
    if (!holds)
        return;
    // Once a frame however many conditions hold: the action is one arrival.
    volume->playerInside[index] = 0;
    volume->Trigger(player);
}

void CheckpointVolAgent_G::AddToWorld(Handle_Z worldHandle)
{
    VolumeDelayedStart_G::AddToWorld(worldHandle);
    instances.AddUnique(this);
}

void CheckpointVolAgent_G::RemoveFromWorld()
{
    instances.Remove(this);
    VolumeDelayedStart_G::RemoveFromWorld();
}

// The base entry runs first and for any agent; the rest is for players while play goes on. The
// respawn placement is stored before the missions are told, so their hooks already find it in
// place. Without a node the placement is skipped, but the missions still hear of the checkpoint.
void CheckpointVolAgent_G::OnEnter(Handle_Z moverAgent)
{
    VolumeDelayedStart_G::OnEnter(moverAgent);
    VolumeServices* services = VolumeServices::Current();
    if (services == nullptr || services->IsGameplaySuspended() || !DelayedStartIsPlayer(moverAgent))
        return;
    Activate();
    if (const auto* node = dynamic_cast<const Node_Z*>(GetNode().Get()))
        services->SetRespawnPlacement(moverAgent, node->GetWorldMatrix().Translation(), node->worldRotation);
    services->NotifyMissions(VolumeServices::MissionEvent::Checkpoint, moverAgent, GetHandle());
}

void CheckpointVolAgent_G::OnReenter(Handle_Z moverAgent)
{
    if (DelayedStartIsPlayer(moverAgent))
        CheckpointVolAgent_G::OnEnter(moverAgent);
}

void EndMissionVolumeAgent_G::Trigger(Handle_Z agent)
{
    VolumeServices* services = VolumeServices::Current();
    const auto* resolved = dynamic_cast<const Agent_Z*>(agent.Get());
    if (services == nullptr || resolved == nullptr)
        return;
    using Event = VolumeServices::MissionEvent;
    // The player flag is tested first, so an agent carrying both flags is reported as a player.
    const Event event = (resolved->kindFlags & AgentKindFlags::Player) != 0  ? Event::EndVolumePlayer
                        : (resolved->kindFlags & AgentKindFlags::Enemy) != 0 ? Event::EndVolumeEnemy
                                                                             : Event::EndVolumeOther;
    services->NotifyMissions(event, agent, GetHandle());
}

void EndMissionVolumeAgent_G::OnLeave(Handle_Z moverAgent)
{
    VolumeDelayedStart_G::OnLeave(moverAgent);
    VolumeServices* services = VolumeServices::Current();
    if (services != nullptr && DelayedStartIsPlayer(moverAgent))
        services->NotifyMissions(VolumeServices::MissionEvent::EndVolumeLeft, moverAgent, GetHandle());
}

// A request made while play is suspended is dropped, not queued; it takes another Trigger to ask
// again.
void SaveVolumeAgent_G::Trigger(Handle_Z agent)
{
    VolumeServices* services = VolumeServices::Current();
    if (services == nullptr || !DelayedStartIsPlayer(agent) || services->IsGameplaySuspended())
        return;
    services->PostLine("AskMenuSave 0 MENU_SAVE");
}

OfflineMissionVolumeAgent_G::OfflineMissionVolumeAgent_G()
{
    kindFlags |= AgentKindFlags::OfflineMission;
}

void OfflineMissionVolumeAgent_G::AddToWorld(Handle_Z worldHandle)
{
    VolumeDelayedStart_G::AddToWorld(worldHandle);
    instances.AddUnique(this);
    VolumeServices* services = VolumeServices::Current();
    const auto* node = dynamic_cast<const Node_Z*>(GetNode().Get());
    if (node == nullptr || services == nullptr)
        return;
    const NameKey_Z nodeKey = node->GetNameKey();
    constexpr const char* kKindNames[] = {"GLOBAL", "OFFLINEGOTO"};
    // The kind doubles as the index into kKindNames, and kNoMission (3) lies outside the loop. A
    // node named MISSION_OFFLINEGOTO7 fails all 24 GLOBAL names, then matches at kind 1, number 7.
    // The inner break ends the numbers and the changed missionKind ends the kinds. A volume that
    // already has a kind skips the search and keeps its record.
    for (int32_t kind = kGlobal; kind <= kOfflineGoto && missionKind == kNoMission; ++kind) {
        for (int32_t number = 0; number < kMissionNumbers; ++number) {
            char name[48];
            std::snprintf(name, sizeof(name), "MISSION_%s%d", kKindNames[kind], number);
            if (NameKeyOf(name) != nodeKey)
                continue;
            missionKind = kind;
            mission = services->FindLevelMission(kind, number);
            break;
        }
    }
    char levelText[kParamWordBytes] = {};
    char missionName[kParamWordBytes] = {};
    // The parameter has the last word: its lookup replaces the record found by name, even with
    // null, and leaves missionKind alone.
    if (GetAgentParam(node, "ORIGINMISSION", levelText, -1, missionName, nullptr))
        mission = services->FindConditionMission(levelText, missionName);
}

bool OfflineMissionVolumeAgent_G::IsMissionBlocked() const
{
    VolumeServices* services = VolumeServices::Current();
    return mission == nullptr || services == nullptr || !services->IsMissionAvailable(mission);
}

// The base entry comes first, so for a player who need not wait, OfflineVolumeTriggered goes out
// before OfflineVolumeEntered. The blocked test covers only the entered event, so missions can
// hear of a leave without having heard of the entry.
void OfflineMissionVolumeAgent_G::OnEnter(Handle_Z moverAgent)
{
    VolumeDelayedStart_G::OnEnter(moverAgent);
    VolumeServices* services = VolumeServices::Current();
    if (services != nullptr && !IsMissionBlocked())
        services->NotifyMissions(VolumeServices::MissionEvent::OfflineVolumeEntered, moverAgent, GetHandle());
}

void OfflineMissionVolumeAgent_G::OnLeave(Handle_Z moverAgent)
{
    VolumeDelayedStart_G::OnLeave(moverAgent);
    if (VolumeServices* services = VolumeServices::Current())
        services->NotifyMissions(VolumeServices::MissionEvent::OfflineVolumeLeft, moverAgent, GetHandle());
}

void OfflineMissionVolumeAgent_G::Trigger(Handle_Z agent)
{
    VolumeServices* services = VolumeServices::Current();
    if (services != nullptr && DelayedStartIsPlayer(agent))
        services->NotifyMissions(VolumeServices::MissionEvent::OfflineVolumeTriggered, agent, GetHandle());
}

void OfflineMissionVolumeAgent_G::RefreshMissions()
{
    if (VolumeServices* services = VolumeServices::Current())
        services->RecheckMissions();
}

// The downcast relies on the list holding only this class, which AddToWorld keeps by adding just
// this. A null entry matches the first listed volume without a record.
OfflineMissionVolumeAgent_G* OfflineMissionVolumeAgent_G::FindByMission(const LevelMissionEntry* entry)
{
    for (VolumeAgent_Z* volume : instances) {
        auto* offline = static_cast<OfflineMissionVolumeAgent_G*>(volume);
        if (offline->mission == entry)
            return offline;
    }
    return nullptr;
}
