/*
 * Tests how a game loads, plays, stops and shuts cut-scenes through the game manager. Loading
 * gives each cut-scene an agent of its own in the game, and later calls find that agent by the
 * cut-scene's name key. Playing and stopping post messages to the game's other agents; the tests
 * read these straight from the queue, with no game update in between that could consume them.
 */
#include "engine/agents/RtcAgent_Z.h"
#include "engine/anim/Rtc_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/world/RtcPlayer_Z.h"
#include "tests/engine/play/GameFixture.h"

namespace {

/// Reads an agent's queue of messages posted since its last run.
struct PostedMessages : ABC_Agent {
    static bool Holds(const ABC_Agent& agent, int32_t key, float value)
    {
        // Naming nextHead through the derived struct satisfies its access rules, yet the resulting
        // pointer belongs to ABC_Agent and so works on an agent of another type. The walk removes
        // nothing, so the same queue can be asked repeatedly.
        for (const AgentMessage* message = agent.*(&PostedMessages::nextHead); message; message = message->next)
            if (message->key == key && message->value == value)
                return true;
        return false;
    }
};

/// A game of one player on world "W1" with two loaded cut-scenes, each with a camera.
class GameRtcTest : public GameFixture {
protected:
    GameRtcTest() : games(std::make_unique<GameManager_Z>())
    {
        // The base fixture does not register the cut-scene classes, so this has to happen before
        // any test makes or loads one.
        classes->RegisterClass("ResourceObject_Z", "Rtc_Z", &Construct<Rtc_Z>);
        classes->RegisterClass("Manipulator_Z", "RtcPlayer_Z", &Construct<RtcPlayer_Z>);
        index = games->AddGame(MakeWorld("W1"), "W1", 1, false, NameKeyOf("CameraAgent_Z"));
        game = games->GetGame(index);
    }
    ~GameRtcTest() override { games.reset(); }

    Handle_Z MakeRtc(const char* name)
    {
        auto* rtc = Get<Rtc_Z>(classes->NewNamedObject(NameKeyOf("Rtc_Z"), NameKeyOf(name)));
        rtc->data.duration = 1.0f;
        rtc->data.cameraTracks.push_back({});
        return rtc->GetHandle();
    }

    // Searches afresh on each call, so it answers null once the cut-scene has been shut.
    RtcAgent_Z* Agent(const char* name) { return Get<RtcAgent_Z>(game->FindRtcAgent(NameKeyOf(name))); }

    std::unique_ptr<GameManager_Z> games;
    ScopedSlot<GameManager_Z> gamesSlot{gData.gameManager, games.get()};
    int32_t index = -1;
    Game_Z* game = nullptr;
};

TEST_F(GameRtcTest, LoadedCutScenesGetAnAgentThatPlaysAndIsShutByNameOrAllAtOnce)
{
    // A class key of 0 is enough to get an RtcAgent_Z, as the lookup below confirms; the second
    // call names the class outright.
    games->LoadRtcInWorld(index, MakeRtc("INTRO"), 0);
    games->LoadRtcInWorld(index, MakeRtc("OUTRO"), NameKeyOf("RtcAgent_Z"));
    ASSERT_EQ(game->GetRtcAgents().GetCount(), 2u);
    ASSERT_NE(Agent("INTRO"), nullptr);
    // The agent's world is the game's handle, not that of the world the game runs on.
    EXPECT_EQ(Agent("INTRO")->GetWorld(), game->GetHandle());
    EXPECT_TRUE(game->FindRtcAgent(NameKeyOf("NONE")).IsNull());
    EXPECT_TRUE(game->NoRtcActive());

    games->PlayRtcInWorld(index, NameKeyOf("INTRO"), -1);
    EXPECT_TRUE(game->IsRtcPlaying(NameKeyOf("INTRO")));
    EXPECT_FALSE(game->IsRtcPlaying(NameKeyOf("OUTRO")));
    EXPECT_TRUE(game->IsRtcPlaying(NameKeyOf("")));
    // With -1 passed to the play call, the cut-scene runs on viewport 0, so index 0 is active and
    // index 1 is not.
    EXPECT_TRUE(game->IsRtcActive(0));
    EXPECT_FALSE(game->IsRtcActive(1));
    EXPECT_EQ(Agent("INTRO")->GetViewport(), 0);

    // The cut-scene is still playing here. Shutting it both stops it and removes its agent, while
    // OUTRO stays loaded.
    games->ShutRtcInWorld(index, NameKeyOf("INTRO"));
    EXPECT_TRUE(game->FindRtcAgent(NameKeyOf("INTRO")).IsNull());
    EXPECT_TRUE(game->NoRtcActive()) << "shut stops the playing cut-scene";
    EXPECT_EQ(game->GetRtcAgents().GetCount(), 1u);
    games->ShutRtcInWorld(index, NameKeyOf(""));
    EXPECT_EQ(game->GetRtcAgents().GetCount(), 0u);
}

TEST_F(GameRtcTest, PlayingAndStoppingTellTheGamesAgentsWithTheViewport)
{
    games->LoadRtcInWorld(index, MakeRtc("INTRO"), 0);
    // The camera agent of slot 0 stands for the game's agents, which are told about the cut-scene.
    const auto* camera = Get<ABC_Agent>(game->GetCameraAgent(0));
    ASSERT_NE(camera, nullptr);
    games->PlayRtcInWorld(index, NameKeyOf("INTRO"), -1);
    EXPECT_TRUE(PostedMessages::Holds(*camera, RtcAgent_Z::kMsgRtcStarted, 0.0f)) << "message 46, value the viewport";
    // Checked before the stop, so that the end message found afterwards can only come from
    // stopping.
    EXPECT_FALSE(PostedMessages::Holds(*camera, RtcAgent_Z::kMsgRtcEnded, 0.0f));
    Agent("INTRO")->Stop();
    EXPECT_TRUE(PostedMessages::Holds(*camera, RtcAgent_Z::kMsgRtcEnded, 0.0f)) << "then message 47";
}

} // namespace
