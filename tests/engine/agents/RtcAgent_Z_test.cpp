/*
 * Plays a short cut scene through its agent and checks what the agent asks of the game. The
 * recording game writes requests down as strings in the order they arrive, so a test compares
 * whole sequences. The fixture prepares one scene with an actor and a camera track, and
 * NewRtcAgent puts an agent for it into the game. Playing, reaching the end, stopping, resetting,
 * shutting and the end message are then tried in turn, all sharing that one game and its list.
 */
#include "engine/agents/RtcAgent_Z.h"
#include "engine/agents/RtcGameLink.h"
#include "engine/anim/Rtc_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/RtcPlayer_Z.h"
#include "tests/engine/agents/TestAgents.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A game that records what its cut-scene agents ask of it.
class RecordingRtcGame : public BaseObject_Z, public RtcGameLink {
public:
    Handle_Z GetRtcWorld() const override { return Handle_Z(); }
    void SuspendForRtc() override { calls.push_back("suspend"); }
    void ResumeAfterRtc() override { calls.push_back("resume"); }
    void SleepViewportPlayers(int32_t viewport) override { calls.push_back("sleep " + std::to_string(viewport)); }
    void GiveViewportBack(int32_t viewport) override { calls.push_back("back " + std::to_string(viewport)); }
    void PostMsgToAllAgents(int32_t key, Handle_Z, float value) override
    {
        // The key and the value, cut to a whole number, go into the text: key 47 with value 2.0 is
        // recorded as "post 47 2". The sender is left out.
        calls.push_back("post " + std::to_string(key) + " " + std::to_string(static_cast<int>(value)));
    }
    // Kept as a state and not as a call, so it does not show up in the compared sequences.
    void MarkPlayerNodes(bool marked) override { playersMarked = marked; }

    bool playersMarked = false;

    std::vector<std::string> calls;
};

class RtcAgentTest : public AgentFixture {
protected:
    void SetUp() override
    {
        AgentFixture::SetUp();
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Rtc_Z", &Construct<Rtc_Z>);
        classes->RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        classes->RegisterClass("Manipulator_Z", "RtcPlayer_Z", &Construct<RtcPlayer_Z>);
        classes->RegisterClass("BaseObject_Z", "RecordingRtcGame", &Construct<RecordingRtcGame>);
        game = classes.Get<RecordingRtcGame>(classes->NewObject(NameKeyOf("RecordingRtcGame"), 0));
        Node_Z& actor = *classes.Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("ACTOR")));
        rtc = classes.Get<Rtc_Z>(classes->NewNamedObject(NameKeyOf("Rtc_Z"), NameKeyOf("INTRO")));
        // One second long, so a single update of two seconds is certain to pass the end.
        rtc->data.duration = 1.0f;
        RtcObjectEntry entry;
        // The entry gives the player one node to bind, which the first test then finds as
        // BoundNode(0).
        entry.node = actor.GetHandle();
        rtc->data.entries.push_back(entry);
        rtc->data.cameraTracks.push_back({});     // a camera: the game's viewport is taken
    }
    void TearDown() override
    {
        // The objects go first, while the base fixture is still up and the two slots still lead to
        // nodePool and scheduler, which live as long as the fixture.
        classes.DeleteAll();
        AgentFixture::TearDown();
    }

    RtcAgent_Z& NewRtcAgent(uint32_t extraFlags = 0)
    {
        Handle_Z handle;
        scripts.NewAgentByClassName("RtcAgent_Z", nullptr, handle);
        auto& agent = *classes.Get<RtcAgent_Z>(handle);
        // Flags and scene are in place before the agent joins the game. After that call the tests
        // expect it to have a player.
        agent.SetFlags(extraFlags);
        agent.rtc = rtc->GetHandle();
        agent.AddToWorld(game->GetHandle());
        return agent;
    }

    Mat4x4Buffer_Z nodePool;
    // Each slot is declared after the object it points at. Members are destroyed in reverse order,
    // so the slot lets go first.
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    RecordingRtcGame* game = nullptr;
    Rtc_Z* rtc = nullptr;
};

TEST_F(RtcAgentTest, PlayingTwiceBindsOnceAndTheEndGivesTheViewportBackAndTellsTheGame)
{
    RtcAgent_Z& agent = NewRtcAgent();
    RtcPlayer_Z* player = agent.Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(agent.GetRtcName(), NameKeyOf("INTRO"));
    agent.Play(2);
    EXPECT_TRUE(game->playersMarked);
    EXPECT_TRUE(player->IsActive());
    EXPECT_NE(agent.GetFlags() & RtcAgent_Z::kFlagBound, 0u);
    Node_Z* copy = player->BoundNode(0);
    ASSERT_NE(copy, nullptr);
    // The player stops itself here, without a call to Stop, and the agent has to notice and tidy
    // up after it.
    player->Update(2.0f);
    EXPECT_FALSE(player->IsActive()) << "stopped at its end";
    EXPECT_FALSE(game->playersMarked);
    // The sleep comes from Play. The end then gives the viewport back and posts message 47, with
    // the viewport number as its value.
    EXPECT_EQ(game->calls, (std::vector<std::string>{"sleep 2", "back 2", "post 47 2"}));

    agent.Play(2);
    // The binding outlives the end of the scene, so playing again gives the same node. Shut is
    // what drops it, clearing the entries and the flag.
    EXPECT_EQ(player->BoundNode(0), copy) << "no second bind without a shut";
    agent.Shut();
    EXPECT_FALSE(player->IsActive()) << "shut stops a playing player first";
    EXPECT_TRUE(player->GetBoundEntries().empty());
    EXPECT_EQ(agent.GetFlags() & RtcAgent_Z::kFlagBound, 0u);
}

TEST_F(RtcAgentTest, KeepingTheGameCameraOrSuspendingTheGameChoosesWhatPlayAndStopTouch)
{
    RtcAgent_Z& keeper = NewRtcAgent(RtcOwnerLink::kKeepGameCamera);
    keeper.Play(0);
    EXPECT_EQ(keeper.Player()->GetPlayFlags() & RtcPlayer_Z::kKeepViewportCamera, RtcPlayer_Z::kKeepViewportCamera);
    keeper.Stop();
    // The scene has a camera track, yet no sleep or back is recorded: keeping the game's camera
    // leaves the viewport alone. The closing post still comes.
    EXPECT_EQ(game->calls, (std::vector<std::string>{"post 47 0"}));

    // Both agents report to the same game, so the first one's calls are cleared before the second
    // plays.
    game->calls.clear();
    RtcAgent_Z& suspender = NewRtcAgent(RtcAgent_Z::kFlagSuspendsGame);
    suspender.Play(1);
    suspender.Stop();
    // With this flag, suspend and resume take the place of the sleep and back pair.
    EXPECT_EQ(game->calls, (std::vector<std::string>{"suspend", "resume", "post 47 1"}));
}

TEST_F(RtcAgentTest, ResetStopsAPlayingAgentAndOnlyReinitialisesAnIdleOne)
{
    RtcAgent_Z& agent = NewRtcAgent();
    agent.Reset();
    EXPECT_TRUE(game->calls.empty()) << "idle: nothing stopped";
    agent.Play(0);
    agent.Reset();
    EXPECT_FALSE(agent.Player()->IsActive());
    // An idle reset recorded nothing above, so this post shows that resetting during play goes
    // through the stop.
    EXPECT_EQ(game->calls.back(), "post 47 0");
}

TEST_F(RtcAgentTest, Message47StopsTheAgent)
{
    RtcAgent_Z& agent = NewRtcAgent();
    agent.Play(3);
    agent.PostMsg(RtcAgent_Z::kMsgRtcEnded, Handle_Z(), 3.0f);
    // The state is checked after this update because it is the step that delivers posted messages.
    scripts.Update(0.1f);
    EXPECT_FALSE(agent.Player()->IsActive());
}

} // namespace
