/*
 * Tests the volumes that act when an agent enters them, with a fake services object that records
 * what they ask of the game. A delayed start volume either triggers inside OnEnter or marks the
 * player as waiting and leaves the rest to its manipulator, whose Update tests the conditions. The
 * save, level change, map, cut scene, checkpoint and mission volumes are then checked through the
 * same fixture. The tests call OnEnter, OnLeave and the manipulators' Update by hand, so time
 * passes only by the steps they give.
 */
#include "game/agents/VolumeDelayedStart_G.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/AgentKindFlags.h"
#include "game/agents/VolumeAgents.h"
#include "game/agents/VolumeServices.h"
#include "game/career/LevelData_G.h"
#include "tests/game/agents/FakeVolumeServices.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its actions.
class CountingDelayedStart : public GameAgentClass<CountingDelayedStart, VolumeDelayedStart_G> {
public:
    // Only records the agent, so the size of the list is the number of times the action ran.
    void Trigger(Handle_Z agent) override { triggered.push_back(agent); }
    std::vector<Handle_Z> triggered;
};

class DelayedStartTest : public ::testing::Test {
protected:
    DelayedStartTest()
    {
        // Classes are registered from the root down, since each call names its parent class.
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
        classes->RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        classes->RegisterClass("Manipulator_Z", "VolumeDelayedStartMove_G", &Construct<VolumeDelayedStartMove_G>);
        scripts.RegisterClasses();
        CountingDelayedStart::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", "CountingDelayedStart", &Construct<CountingDelayedStart>);
        SaveVolumeAgent_G::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", "SaveVolumeAgent_G", &Construct<SaveVolumeAgent_G>);
        ChangeLevelVolumeAgent_G::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", "ChangeLevelVolumeAgent_G", &Construct<ChangeLevelVolumeAgent_G>);
        classes->RegisterClass("Manipulator_Z", "VolumeRTCMove_G", &Construct<VolumeRTCMove_G>);
        VolumeRTC_G::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", "VolumeRTC_G", &Construct<VolumeRTC_G>);
        MapVolumeAgent_G::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", "MapVolumeAgent_G", &Construct<MapVolumeAgent_G>);
        CheckpointVolAgent_G::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", "CheckpointVolAgent_G", &Construct<CheckpointVolAgent_G>);
        EndMissionVolumeAgent_G::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", "EndMissionVolumeAgent_G", &Construct<EndMissionVolumeAgent_G>);
        OfflineMissionVolumeAgent_G::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", "OfflineMissionVolumeAgent_G", &Construct<OfflineMissionVolumeAgent_G>);
        // Has to be in place before any volume is made, because volumes already ask the services
        // for missions and levels while they are being set up.
        VolumeServices::Install(&services);
        player = MakeAgent("Agent_Z");
        // The flag is what makes this agent a player to the volumes. The agent called other never
        // gets it and stands for anything else that may enter.
        dynamic_cast<Agent_Z*>(player.Get())->kindFlags |= AgentKindFlags::Player;
        // The flag alone is not enough for a waiting player: the watch also looks for it in this
        // list and forgets it when it is gone.
        services.players = {player};
        other = MakeAgent("Agent_Z");
    }
    ~DelayedStartTest() override
    {
        VolumeServices::Install(nullptr);
        // The objects go first, while the behaviours and script classes they were made from are
        // still registered.
        classes.DeleteAll();
        CountingDelayedStart::UnregisterBehaviors(scripts);
        SaveVolumeAgent_G::UnregisterBehaviors(scripts);
        OfflineMissionVolumeAgent_G::UnregisterBehaviors(scripts);
        CheckpointVolAgent_G::UnregisterBehaviors(scripts);
        EndMissionVolumeAgent_G::UnregisterBehaviors(scripts);
        ChangeLevelVolumeAgent_G::UnregisterBehaviors(scripts);
        MapVolumeAgent_G::UnregisterBehaviors(scripts);
        VolumeRTC_G::UnregisterBehaviors(scripts);
        scripts.UnregisterClasses();
    }

    Handle_Z MakeAgent(const char* className)
    {
        Handle_Z handle;
        scripts.NewAgentByClassName(className, nullptr, handle);
        // An EXPECT and not an ASSERT, because a fatal assertion needs a function that returns
        // void.
        EXPECT_NE(handle.Get(), nullptr) << className;
        return handle;
    }

    /// A volume of the class on a node named name, whose parameter text is text, in a world.
    template <class T>
    T& Volume(const char* className, const char* text = "", const char* name = nullptr)
    {
        // The name matters to the offline mission and level change volumes, which read their
        // mission or level from it. Other tests take an unnamed node.
        const Handle_Z nodeHandle = name != nullptr ? classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(name))
                                                    : classes->NewObject(NameKeyOf("Node_Z"), 0);
        auto* node = dynamic_cast<Node_Z*>(nodeHandle.Get());
        auto* params = dynamic_cast<UserDefine_Z*>(classes->NewObjectAutoName("UserDefine_Z").Get());
        params->SetText(text);
        // The text is linked before the volume gets the node and enters the world, since options,
        // mission and level must be settled by the time this function returns.
        node->linkedObject = params;
        auto& volume = *dynamic_cast<T*>(MakeAgent(className).Get());
        volume.SetNode(nodeHandle);
        volume.AddToWorld(Handle_Z());
        return volume;
    }

    VolumeDelayedStartMove_G* Move(const VolumeDelayedStart_G& volume)
    {
        // Gives null when the volume has no manipulator or one of another class, so a test should
        // check it before the first use.
        return dynamic_cast<VolumeDelayedStartMove_G*>(volume.manipulator.Get());
    }

    TestClassManager classes;
    ABC_ScriptManager scripts;
    ManipulatorManager_Z scheduler;
    // Declared after the scheduler it points to, so it is destroyed before it; the pool and its
    // slot follow the same order.
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    FakeVolumeServices services;
    Handle_Z player;
    Handle_Z other;
};

} // namespace

TEST_F(DelayedStartTest, WhoTriggersAtOnceOnEntry)
{
    struct Case {
        const char* text;
        bool playerEnters;
        bool atOnce;
    };
    // Only one of these entries has to wait: a player coming into a volume with
    // INACTIVEWHILEJUMPING.
    const Case cases[] = {
        {"INACTIVEWHILEJUMPING\nINACTIVEWHENTOOFAST", false, true}, // not a player: whatever the options
        {"INACTIVEWHENTOOFAST", true, true},                        // this option alone delays nothing
        {"", true, true},
        {"INACTIVEWHILEJUMPING", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto& volume = Volume<CountingDelayedStart>("CountingDelayedStart", c.text);
        volume.OnEnter(c.playerEnters ? player : other);
        EXPECT_EQ(volume.triggered.size(), c.atOnce ? 1u : 0u);
        ASSERT_NE(Move(volume), nullptr);
        // The watch runs exactly when the action is still owed; an entry that triggered at once
        // leaves it off.
        EXPECT_EQ(Move(volume)->IsActive(), !c.atOnce);
    }
}

TEST_F(DelayedStartTest, AWaitingPlayerWhoseConditionsAllHoldTriggersOnce)
{
    auto& volume = Volume<CountingDelayedStart>("CountingDelayedStart", "INACTIVEWHILEJUMPING\nINACTIVEWHENTOOFAST");
    volume.OnEnter(player);
    VolumeDelayedStartMove_G& move = *Move(volume);
    // Called directly and not through the scheduler, so exactly one test of the conditions takes
    // place. The fake's gauge and speed are still at their starting values.
    move.Update(0.1f);
    EXPECT_TRUE(volume.triggered.empty()) << "no condition holds yet";
    // Both conditions come true before the same update, which is the case that could trigger
    // twice.
    services.gauge = 1.0f;
    services.speed = 5.0f;
    move.Update(0.1f);
    EXPECT_EQ(volume.triggered, (std::vector<Handle_Z>{player})) << "once, however many conditions hold";
    // Triggering clears the player's place, so later updates find nobody to trigger for.
    EXPECT_EQ(volume.playerInside[0], 0);
    move.Update(0.1f);
    EXPECT_FALSE(move.IsActive()) << "nobody waits any more";
    EXPECT_EQ(volume.triggered.size(), 1u);
}

TEST_F(DelayedStartTest, LeavingBeforeAConditionHoldsSwitchesTheWatchOff)
{
    auto& volume = Volume<CountingDelayedStart>("CountingDelayedStart", "INACTIVEWHILEJUMPING");
    volume.OnEnter(player);
    EXPECT_EQ(volume.playerInside[0], 1);
    volume.OnLeave(player);
    // This agent never entered and is no player, so its leaving must not disturb anything.
    volume.OnLeave(other);
    EXPECT_EQ(volume.playerInside[0], 0);
    Move(volume)->Update(0.1f);
    EXPECT_FALSE(Move(volume)->IsActive());
    // The condition comes true only after the player has left. Even an update called by hand must
    // then trigger nothing.
    services.gauge = 1.0f;
    Move(volume)->Update(0.1f);
    EXPECT_TRUE(volume.triggered.empty());
}

TEST_F(DelayedStartTest, AWaitingPlayerWhoIsNoLongerInTheGameIsForgotten)
{
    auto& volume = Volume<CountingDelayedStart>("CountingDelayedStart", "INACTIVEWHILEJUMPING");
    volume.OnEnter(player);
    services.players.clear();
    // The condition does hold, so only the player's absence from the list can keep the action from
    // running.
    services.gauge = 1.0f;
    Move(volume)->Update(0.1f);
    EXPECT_EQ(volume.playerInside[0], 0);
    EXPECT_TRUE(volume.triggered.empty());
}

TEST_F(DelayedStartTest, TheInterfaceWaitHoldsWhileTheLayerIsBusy)
{
    auto& volume = Volume<CountingDelayedStart>("CountingDelayedStart");
    // Set by hand because the volume has no option text. It makes the entry wait even though the
    // layer is not busy yet at that moment.
    volume.interfaceWait = 1;
    volume.OnEnter(player);
    services.busy = true;
    Move(volume)->Update(0.1f);
    EXPECT_TRUE(volume.triggered.empty());
    services.busy = false;
    // The first update that finds the layer free triggers the action, without a new entry.
    Move(volume)->Update(0.1f);
    EXPECT_EQ(volume.triggered.size(), 1u);
}

TEST_F(DelayedStartTest, ASaveVolumeAsksForTheSaveMenuUnlessPlayIsSuspended)
{
    auto& save = Volume<SaveVolumeAgent_G>("SaveVolumeAgent_G");
    save.OnEnter(other);
    EXPECT_TRUE(services.lines.empty()) << "only a player saves";
    services.suspended = true;
    save.OnEnter(player);
    EXPECT_TRUE(services.lines.empty());
    services.suspended = false;
    // The entry refused during the suspension is not made up for later: the one line recorded
    // comes from this entry.
    save.OnEnter(player);
    EXPECT_EQ(services.lines, (std::vector<std::string>{"AskMenuSave 0 MENU_SAVE"}));
}

TEST_F(DelayedStartTest, AnOfflineMissionVolumeTakesItsMissionFromItsNodeName)
{
    auto& named = Volume<OfflineMissionVolumeAgent_G>("OfflineMissionVolumeAgent_G", "", "MISSION_OFFLINEGOTO7");
    EXPECT_EQ(named.missionKind, OfflineMissionVolumeAgent_G::kOfflineGoto);
    // The 7 at the end of the node name is asked for as mission 107, so the numbers of this kind
    // start from 100.
    EXPECT_EQ(services.asked, (std::vector<int32_t>{107}));
    auto& plain = Volume<OfflineMissionVolumeAgent_G>("OfflineMissionVolumeAgent_G", "", "MISSION_GLOBAL24");
    EXPECT_EQ(plain.missionKind, OfflineMissionVolumeAgent_G::kNoMission) << "numbers stop at 23";
    EXPECT_EQ(plain.mission, nullptr);
    // A volume without a mission counts as blocked.
    EXPECT_TRUE(plain.IsMissionBlocked());
    // The volume without a mission is listed too, so code that walks the instances must expect a
    // null mission.
    EXPECT_EQ(OfflineMissionVolumeAgent_G::Instances().Count(), 2u);
    EXPECT_NE(dynamic_cast<Agent_Z&>(plain).kindFlags & AgentKindFlags::OfflineMission, 0u);
}

TEST_F(DelayedStartTest, AChangeLevelVolumeLeadsOnlyToALevelOfItsNodesName)
{
    auto& nowhere = Volume<ChangeLevelVolumeAgent_G>("ChangeLevelVolumeAgent_G", "", "desert");
    // The fake knows no level called desert. An index of -1 makes the entry do nothing, neither a
    // change nor a menu.
    EXPECT_EQ(nowhere.levelIndex, -1);
    nowhere.OnEnter(player);
    EXPECT_TRUE(services.changes.empty());
    EXPECT_TRUE(services.menus.empty());

    auto& direct = Volume<ChangeLevelVolumeAgent_G>("ChangeLevelVolumeAgent_G", "", "canyon");
    EXPECT_EQ(direct.levelIndex, 2);
    direct.OnEnter(other);
    EXPECT_TRUE(services.changes.empty()) << "only a player changes level";
    direct.OnEnter(player);
    EXPECT_EQ(services.changes, (std::vector<int32_t>{2}));

    // The option replaces the change by a menu for the same level. The recorded lists carry on
    // from the volumes above, so the single change counted below is still the one made by direct.
    auto& menu = Volume<ChangeLevelVolumeAgent_G>("ChangeLevelVolumeAgent_G", "WITHMENU", "canyon");
    menu.OnEnter(player);
    EXPECT_EQ(services.menus, (std::vector<int32_t>{2}));
    EXPECT_EQ(services.changes.size(), 1u) << "the menu only";
    // The volume that leads nowhere is counted as well.
    EXPECT_EQ(ChangeLevelVolumeAgent_G::Instances().Count(), 3u);
}

TEST_F(DelayedStartTest, AnOpenLevelsGateShowsOpen)
{
    services.openLevel = 2;
    // Put together by hand and not with Volume, because the gate has to hang below the node before
    // AddToWorld runs. The name canyon gives level 2, the one that was just opened.
    const Handle_Z parent = classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("canyon"));
    auto* parentNode = dynamic_cast<Node_Z*>(parent.Get());
    auto* closed = dynamic_cast<Node_Z*>(classes->NewObject(NameKeyOf("Node_Z"), 0).Get());
    Node_Z::AttachTo(closed->GetHandle(), *parentNode, false);
    auto& volume = *dynamic_cast<ChangeLevelVolumeAgent_G*>(MakeAgent("ChangeLevelVolumeAgent_G").Get());
    volume.SetNode(parent);
    volume.AddToWorld(Handle_Z());
    EXPECT_NE(closed->GetFlags() & Node_Z::kHidden, 0u) << "the closed gate disappears";
}

TEST_F(DelayedStartTest, AMapVolumeRecordsThePlayersInside)
{
    auto& map = Volume<MapVolumeAgent_G>("MapVolumeAgent_G");
    map.OnEnter(player);
    map.OnEnter(other);
    EXPECT_EQ(map.playerInside[0], 1);
    // A re-entry neither clears nor needs to set the mark; only OnLeave takes it away.
    map.OnReenter(player);
    EXPECT_EQ(map.playerInside[0], 1) << "a re-entry keeps the players";
    map.OnLeave(player);
    EXPECT_EQ(map.playerInside[0], 0);
    EXPECT_EQ(MapVolumeAgent_G::Instances().Count(), 1u);
}

TEST_F(DelayedStartTest, ACutSceneVolumeUnloadsASecondAfterTheLastPlayerLeft)
{
    using Lines = std::vector<std::string>;
    auto& volume = Volume<VolumeRTC_G>("VolumeRTC_G", "PRELOADRTC INTRO\nPRELOADRTC BRIDGE");
    // This volume has a manipulator of its own kind, which counts down to the unloading.
    auto* move = dynamic_cast<VolumeRTCMove_G*>(volume.manipulator.Get());
    ASSERT_NE(move, nullptr);
    volume.OnEnter(other);
    EXPECT_TRUE(services.cutScenes.empty()) << "only a player";
    volume.OnEnter(player);
    volume.OnEnter(player);
    EXPECT_EQ(services.cutScenes, (Lines{"+INTRO", "+BRIDGE"})) << "entering again while loaded does nothing";

    // 1.2 seconds pass in all, but the second leave starts the count again at 0.6, so only 0.6
    // seconds have gone by at the check.
    volume.OnLeave(player);
    move->Update(0.6f);
    volume.OnLeave(player);
    move->Update(0.6f);
    EXPECT_EQ(services.cutScenes.size(), 2u) << "each leave restarts the second";
    // Coming back stops the countdown and switches the manipulator off, with the scenes still
    // loaded.
    volume.OnEnter(player);
    EXPECT_EQ(services.cutScenes.size(), 2u) << "re-entered in time: kept, not loaded again";
    EXPECT_FALSE(move->IsActive());

    volume.OnLeave(player);
    move->Update(0.5f);
    // 0.5 + 0.6 = 1.1 passes the second, and the scenes are unloaded in the order they were
    // loaded.
    move->Update(0.6f);
    EXPECT_EQ(services.cutScenes, (Lines{"+INTRO", "+BRIDGE", "-INTRO", "-BRIDGE"}));
    EXPECT_EQ(volume.preloaded, 0);
    EXPECT_FALSE(move->IsActive());
}

TEST_F(DelayedStartTest, ACheckpointPlacesThePlayersRespawnAndTellsTheMissions)
{
    auto& checkpoint = Volume<CheckpointVolAgent_G>("CheckpointVolAgent_G");
    auto* node = dynamic_cast<Node_Z*>(checkpoint.GetNode().Get());
    // The node moves after the volume was added to the world, so the respawn has to take its
    // position at the moment of entry.
    node->SetPosition({4.0f, 1.0f, -2.0f});
    node->Update();
    services.suspended = true;
    checkpoint.OnEnter(player);
    EXPECT_TRUE(services.respawns.empty()) << "nothing while play is suspended";
    services.suspended = false;
    checkpoint.OnEnter(other);
    // Neither a first entry nor a re-entry counts for an agent that is not a player.
    checkpoint.OnReenter(other);
    EXPECT_TRUE(services.respawns.empty()) << "only a player";
    checkpoint.OnEnter(player);
    ASSERT_EQ(services.respawns.size(), 1u);
    EXPECT_EQ(services.respawns[0].agent, player);
    EXPECT_FLOAT_EQ(services.respawns[0].position.x, 4.0f);
    EXPECT_FLOAT_EQ(services.respawns[0].position.z, -2.0f);
    // One event for one accepted entry; the entry during the suspension left none behind.
    ASSERT_EQ(services.missionEvents.size(), 1u);
    EXPECT_EQ(services.missionEvents[0].event, VolumeServices::MissionEvent::Checkpoint);
    EXPECT_EQ(services.missionEvents[0].agent, player);
}

TEST_F(DelayedStartTest, AnEndVolumeTellsTheMissionsWhoReachedAndWhoLeftIt)
{
    using Event = VolumeServices::MissionEvent;
    auto& end = Volume<EndMissionVolumeAgent_G>("EndMissionVolumeAgent_G");
    const Handle_Z enemy = MakeAgent("Agent_Z");
    // The flag decides which event an entry sends: player, enemy or, with neither flag, other.
    dynamic_cast<Agent_Z*>(enemy.Get())->kindFlags |= AgentKindFlags::Enemy;
    end.OnEnter(player);
    end.OnEnter(enemy);
    end.OnEnter(other);
    end.OnLeave(other);
    end.OnLeave(player);
    std::vector<Event> events;
    for (const auto& call : services.missionEvents) {
        events.push_back(call.event);
        EXPECT_EQ(call.volume, end.GetHandle());
    }
    // Five calls give four events, since only one of the two leaves is reported.
    EXPECT_EQ(events, (std::vector<Event>{Event::EndVolumePlayer, Event::EndVolumeEnemy, Event::EndVolumeOther,
                                          Event::EndVolumeLeft}));
}

TEST_F(DelayedStartTest, AnOfflineMissionVolumeTellsTheMissionsUnlessItsMissionIsBlocked)
{
    using Event = VolumeServices::MissionEvent;
    LevelMissionEntry entry;
    // Must be set before the volume is made, because the volume looks up its mission during setup
    // and keeps the pointer.
    services.conditionMission = &entry;
    auto& offline = Volume<OfflineMissionVolumeAgent_G>("OfflineMissionVolumeAgent_G", "ORIGINMISSION LEVEL RALLY");
    EXPECT_EQ(offline.mission, &entry);
    EXPECT_TRUE(offline.IsMissionBlocked()) << "no running mission of the record is available";
    offline.OnEnter(player);
    offline.OnLeave(other);
    // The block is worked out afresh on each call, so making the same record available lifts it
    // without touching the volume.
    services.available = &entry;
    EXPECT_FALSE(offline.IsMissionBlocked());
    offline.OnEnter(player);
    std::vector<Event> events;
    for (const auto& call : services.missionEvents)
        events.push_back(call.event);
    // The blocked entry sends only the triggered event, while the free one sends triggered and
    // then entered. The leave is reported although the mission was blocked and that agent had
    // never entered.
    EXPECT_EQ(events, (std::vector<Event>{Event::OfflineVolumeTriggered, Event::OfflineVolumeLeft,
                                          Event::OfflineVolumeTriggered, Event::OfflineVolumeEntered}));
}
