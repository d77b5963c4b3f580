/*
 * Checks what an event volume does when an agent enters it: show a notice, run action lines, play
 * cut-scenes, or start items and weather, depending on its parameter text and on the state of the
 * game. Each test builds volumes with Volume(), calls OnEnter() and OnLeave() directly instead of
 * moving anything, and reads what FakeVolumeServices recorded. The records are shared by all
 * volumes of a test and are not cleared between steps. Services and behaviors are registered
 * through static calls, so the fixture's destructor has to undo both.
 */
#include "game/agents/EvenementVolAgent_G.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/BehaviorInstance.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/AgentKindFlags.h"
#include "game/career/LevelData_G.h"
#include "tests/game/agents/FakeVolumeServices.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class EventVolumeTest : public ::testing::Test {
protected:
    EventVolumeTest()
    {
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("Object_Z", "CollisionVol_Z", &Construct<CollisionVol_Z>);
        classes->RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        classes->RegisterClass("Manipulator_Z", "VolumeDelayedStartMove_G", &Construct<VolumeDelayedStartMove_G>);
        scripts.RegisterClasses();
        EvenementVolAgent_G::RegisterBehaviors();
        // VolumeAgent_Z is not registered by name here, so this line has to follow the calls that
        // set up the agent classes.
        classes->RegisterClass("VolumeAgent_Z", "EvenementVolAgent_G", &Construct<EvenementVolAgent_G>);
        VolumeServices::Install(&services);
        player = MakeAgent("Agent_Z");
        playerNode = &NewNode();
        Agent(player).SetNode(playerNode->GetHandle());
        // A player is known in two ways, by this flag on the agent and by its index in
        // services.players. Both have to be set for the agent to pass as player 0.
        Agent(player).kindFlags |= AgentKindFlags::Player;
        services.players = {player};
    }
    ~EventVolumeTest() override
    {
        // The fake is withdrawn first, so that no volume deleted below can call into it. The
        // behaviors go after the agents that use them, and the agent classes last.
        VolumeServices::Install(nullptr);
        classes.DeleteAll();
        EvenementVolAgent_G::UnregisterBehaviors(scripts);
        scripts.UnregisterClasses();
    }

    // The handle has to name a live Agent_Z, since the result of the cast is dereferenced at once.
    static Agent_Z& Agent(Handle_Z handle) { return *dynamic_cast<Agent_Z*>(handle.Get()); }

    Handle_Z MakeAgent(const char* className)
    {
        Handle_Z handle;
        scripts.NewAgentByClassName(className, nullptr, handle);
        EXPECT_NE(handle.Get(), nullptr) << className;
        return handle;
    }

    // The class manager keeps the node until DeleteAll(), so the reference holds for the whole
    // test.
    Node_Z& NewNode() { return *dynamic_cast<Node_Z*>(classes->NewObject(NameKeyOf("Node_Z"), 0).Get()); }

    /// An event volume under parent (none: at the root) whose collision volume has the text
    /// value and facing value, with the parameter text.
    EvenementVolAgent_G& Volume(const char* text, float textValue = 0.0f, float facing = 0.0f, Node_Z* parent = nullptr)
    {
        Node_Z& node = NewNode();
        if (parent != nullptr)
            Node_Z::AttachTo(node.GetHandle(), *parent, false);
        auto& volume = *dynamic_cast<CollisionVol_Z*>(classes->NewObject(NameKeyOf("CollisionVol_Z"), 0).Get());
        // Slot 0 becomes textId (12.4 gives 12, and 0 means no notice); slot 1 becomes facingOnly.
        volume.GetData().values[0] = textValue;
        volume.GetData().values[1] = facing;
        node.SetObject(&volume);
        auto* params = dynamic_cast<UserDefine_Z*>(classes->NewObjectAutoName("UserDefine_Z").Get());
        params->SetText(text);
        node.linkedObject = params;
        auto& event = *dynamic_cast<EvenementVolAgent_G*>(MakeAgent("EvenementVolAgent_G").Get());
        // The collision volume and the parameters are already on the node at this point, because
        // tests read the parsed fields as soon as Volume() returns.
        event.SetNode(node.GetHandle());
        event.AddToWorld(Handle_Z());
        return event;
    }

    static Node_Z& NodeOf(const EvenementVolAgent_G& volume) { return *dynamic_cast<Node_Z*>(volume.GetNode().Get()); }

    TestClassManager classes;
    ABC_ScriptManager scripts;
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    FakeVolumeServices services;
    Handle_Z player;
    Node_Z* playerNode = nullptr;
};

} // namespace

TEST_F(EventVolumeTest, WithoutAlwaysActiveItFiresOnceAndASecondEntryDoesNothingNotEvenTheNotice)
{
    EvenementVolAgent_G& once = Volume("PLAYMPEG INTRO", 12.4f);
    EXPECT_EQ(once.textId, 12);
    EXPECT_NE(once.kindFlags & AgentKindFlags::EventVolume, 0u);
    once.OnEnter(player);
    // The notice goes out through PostLine() and the action through RunLine(), so they land in two
    // separate records. The keyword PLAYMPEG is turned into a ChoosePlayMovie line.
    EXPECT_EQ(services.lines, (Lines{"AddInGameTextInfos 12 1.000000"}));
    EXPECT_EQ(services.ranLines, (Lines{"ChoosePlayMovie INTRO"}));
    EXPECT_EQ(once.used, 1);
    // Leaving does not arm the volume again; used stays set.
    once.OnLeave(player);
    once.OnEnter(player);
    EXPECT_EQ(services.lines.size(), 1u);
    EXPECT_EQ(services.ranLines.size(), 1u);

    EvenementVolAgent_G& always = Volume("ALWAYS_ACTIVE\nPLAYMPEG OUTRO");
    // Two entries with no leave between them: an ALWAYS_ACTIVE volume fires on each and never
    // marks itself as used.
    always.OnEnter(player);
    always.OnEnter(player);
    EXPECT_EQ(services.ranLines, (Lines{"ChoosePlayMovie INTRO", "ChoosePlayMovie OUTRO", "ChoosePlayMovie OUTRO"}));
    EXPECT_EQ(services.lines.size(), 1u) << "no text id, no notice";
    EXPECT_EQ(always.used, 0);
}

TEST_F(EventVolumeTest, AFacingVolumeShowsItsNoticeOnlyToAPlayerFacingItsWay)
{
    EvenementVolAgent_G& facing = Volume("ALWAYS_ACTIVE", 7.0f, 1.0f);
    EXPECT_EQ(facing.facingOnly, 1);
    // The volume's node keeps its starting rotation, so the player's rotation is all that differs
    // between the two entries.
    playerNode->worldRotation = Quat(0.0f, 1.0f, 0.0f, 0.0f); // turned round
    facing.OnEnter(player);
    EXPECT_TRUE(services.lines.empty());
    playerNode->worldRotation = Quat();
    facing.OnEnter(player);
    EXPECT_EQ(services.lines, (Lines{"AddInGameTextInfos 7 1.000000"}));
}

TEST_F(EventVolumeTest, ActionInVolumeKeepsMessage201GoingWhilePlayerZeroStaysInside)
{
    EvenementVolAgent_G& waiting = Volume("ACTION_DANS_VOLUME\nPLAYMPEG INTRO", 3.0f);
    waiting.OnEnter(player);
    EXPECT_EQ(services.lines.size(), 1u) << "the notice shows";
    // Several passes, to show that the delayed behavior keeps itself going and does not end after
    // its first message.
    for (int pass = 0; pass < 3; ++pass)
        scripts.Update(0.1f);
    const BehaviorInstance* delayed = waiting.FindBehavior(EvenementVolAgent_G::kDelayedFireBehavior);
    ASSERT_NE(delayed, nullptr);
    EXPECT_TRUE(delayed->IsActive());
    EXPECT_TRUE(services.ranLines.empty()) << "no action line runs";
    waiting.OnLeave(player);
    // The behavior does not end inside OnLeave(); it gets two script passes to notice that the
    // player has gone.
    scripts.Update(0.1f);
    scripts.Update(0.1f);
    EXPECT_FALSE(delayed->IsActive()) << "player 0 left: the message stops";
    // Waiting for an action is not firing, so the volume is still unused after the player has
    // left.
    EXPECT_EQ(waiting.used, 0);
}

TEST_F(EventVolumeTest, WhatSilencesAVolume)
{
    LevelMissionEntry rally;
    // The fake hands this entry out for the name RALLY only, which is how the volume's keyword
    // resolves to it.
    services.conditionMission = &rally;
    EvenementVolAgent_G& mission = Volume("ONLYWHENMISSION LEVEL RALLY\nPLAYMPEG INTRO", 5.0f);
    EXPECT_EQ(mission.conditionMission, &rally);
    mission.OnEnter(player);
    EXPECT_TRUE(services.lines.empty()) << "the mission does not run";
    // A refused entry does not use the volume up. Without that, the third entry below could not
    // fire.
    EXPECT_EQ(mission.used, 0);
    services.running = &rally;
    services.blocksEvents = true;
    mission.OnEnter(player);
    EXPECT_TRUE(services.lines.empty()) << "a running mission blocks event volumes";
    services.blocksEvents = false;
    mission.OnEnter(player);
    EXPECT_EQ(services.ranLines, (Lines{"ChoosePlayMovie INTRO"}));

    // This agent has neither the player flag nor a place in services.players. The volume has no
    // condition, so the agent is the only reason for it to stay silent.
    Handle_Z other = MakeAgent("Agent_Z");
    EvenementVolAgent_G& plain = Volume("PLAYMPEG OUTRO", 5.0f);
    plain.OnEnter(other);
    EXPECT_EQ(plain.used, 0) << "only a player";
}

TEST_F(EventVolumeTest, ActiveIfPreviousDoneWaitsForThePreviousSiblingToBeHidden)
{
    Node_Z& parent = NewNode();
    // The waiting volume is attached first, so that the node attached after it ends up in front of
    // it as its previous sibling.
    EvenementVolAgent_G& next = Volume("ACTIVE_IF_PREVIOUS_DONE\nALWAYS_ACTIVE\nPLAYMPEG NEXT", 0.0f, 0.0f, &parent);
    Node_Z& previous = NewNode();
    Node_Z::AttachTo(previous.GetHandle(), parent, false); // a new child goes first
    ASSERT_EQ(NodeOf(next).prevSibling, &previous);
    next.OnEnter(player);
    EXPECT_TRUE(services.ranLines.empty());
    // Hidden is what counts as done for the previous sibling, even for a bare node with no agent.
    previous.flags |= Node_Z::kHidden;
    next.OnEnter(player);
    EXPECT_EQ(services.ranLines, (Lines{"ChoosePlayMovie NEXT"}));
}

TEST_F(EventVolumeTest, AnimatedItemsAndWeatherEventsStartOnlyOutsideARace)
{
    Node_Z& volumeParent = NewNode();
    EvenementVolAgent_G& event =
        Volume("ALWAYS_ACTIVE\nSTARTANIMATED\nSTARTFX\nPLAYRTC BRIDGE DUMMY_A\nPLAYMPEG INTRO", 0.0f, 0.0f, &volumeParent);
    Node_Z& volumeNode = NodeOf(event);
    // An animated item, a plain agent and a weather event along a spline under the volume.
    Node_Z& itemNode = NewNode();
    Node_Z::AttachTo(itemNode.GetHandle(), volumeNode, false);
    const Handle_Z item = MakeAgent("Agent_Z");
    Agent(item).SetNode(itemNode.GetHandle());
    // This flag is the difference between the item that gets started and the plain agent below,
    // which must be left alone.
    Agent(item).kindFlags |= AgentKindFlags::AnimatedItem;
    Node_Z& plainNode = NewNode();
    Node_Z::AttachTo(plainNode.GetHandle(), volumeNode, false);
    Agent(MakeAgent("Agent_Z")).SetNode(plainNode.GetHandle());
    Node_Z& splineNode = NewNode();
    Node_Z::AttachTo(splineNode.GetHandle(), volumeNode, false);
    auto& spline = *dynamic_cast<Object_Z*>(classes->NewObject(NameKeyOf("Object_Z"), 0).Get());
    spline.type = static_cast<uint16_t>(ObjectType::Spline);
    splineNode.SetObject(&spline);
    Node_Z& eventNode = NewNode();
    // The weather event hangs below the spline node and not directly below the volume, so the
    // volume has to look one level deeper to find it.
    Node_Z::AttachTo(eventNode.GetHandle(), splineNode, false);
    eventNode.SetObject(dynamic_cast<Object_Z*>(classes->NewObject(NameKeyOf("CollisionVol_Z"), 0).Get()));

    services.raceRunning = true;
    event.OnEnter(player);
    EXPECT_TRUE(services.startedItems.empty());
    EXPECT_TRUE(services.weather.empty());
    EXPECT_EQ(services.cutScenes, (Lines{"play BRIDGE DUMMY_A"})) << "cut-scenes and movies play during a race";
    EXPECT_EQ(services.ranLines, (Lines{"ChoosePlayMovie INTRO"}));

    services.raceRunning = false;
    // ALWAYS_ACTIVE lets the same volume fire again, so only the end of the race differs from the
    // first entry.
    event.OnEnter(player);
    EXPECT_EQ(services.startedItems, (std::vector<Handle_Z>{item}));
    EXPECT_EQ(services.weather, (std::vector<Handle_Z>{eventNode.GetHandle()}));
    // Leaving the world stops the weather the volume started and empties its list of tracked
    // events.
    event.RemoveFromWorld();
    EXPECT_EQ(services.stoppedWeather, (std::vector<Handle_Z>{eventNode.GetHandle()}));
    EXPECT_EQ(event.trackList.GetCount(), 0u);
}

TEST_F(EventVolumeTest, AResetShowsTheNodeAgainButKeepsTheVolumeUsed)
{
    EvenementVolAgent_G& event = Volume("PLAYMPEG INTRO");
    event.OnEnter(player);
    // Set by hand, so the test does not depend on what would hide the node in play.
    NodeOf(event).flags |= Node_Z::kHidden;
    event.Reset();
    EXPECT_EQ(NodeOf(event).GetFlags() & Node_Z::kHidden, 0u);
    EXPECT_EQ(event.used, 1);
    // Player 0 entered and never left, yet does not count as inside after a reset.
    EXPECT_EQ(event.playerInside[0], 0);
}
