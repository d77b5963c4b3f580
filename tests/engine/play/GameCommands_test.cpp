/*
 * Drives the game through console lines and checks both the answer of each command and the state
 * it leaves behind. GameCommandsTest starts with a loaded world and no game, so its lines have to
 * create the game, add players and activate it in that order. GamePlayerCommandsTest starts with a
 * running one-player game and switches cameras, moves or removes the player, changes the number of
 * views and handles cut scenes. A refused line answers false, and several tests check that it
 * changed nothing.
 */
#include "engine/play/GameCommands.h"

#include "engine/agents/RtcAgent_Z.h"
#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/ResourcePath.h"
#include "engine/world/RtcPlayer_Z.h"
#include "tests/engine/play/SpawnFixture.h"
#include "tests/support/TestConsole.h"

namespace {

class GameCommandsTest : public GameFixture {
protected:
    GameCommandsTest()
    {
        RegisterGameManagerCommands(*console);
        RegisterGamePlayerCommands(*console);
        MakeNode("ROOT");
        world = &LoadWorld("TRACK", "ROOT");
    }
    // Destroys the manager, and its games with it, in the body of the destructor, so while the
    // slot and the console declared after it still exist.
    ~GameCommandsTest() override { games.reset(); }

    // Must stay above gamesSlot, which takes the raw pointer when it is built.
    std::unique_ptr<GameManager_Z> games = std::make_unique<GameManager_Z>();
    ScopedSlot<GameManager_Z> gamesSlot{gData.gameManager, games.get()};
    TestConsole console;
    World_Z* world = nullptr;
};

TEST_F(GameCommandsTest, CheckTheirWordsWorldAndCounts)
{
    struct Case { const char* line; bool answer; };
    // All lines run against one manager, so their order matters: ActivateGame and AddGamePlayer
    // are refused until SetGame TRACK 2 has made the game, and player 3 is refused because that
    // game has two.
    const Case cases[] = {
        {"SetGame TRACK 5", false},
        {"SetGame TRACK 0", false},
        {"SetGame NOWHERE 1", false},
        {"SetGame TRACK", false},
        {"ActivateGame TRACK", false},
        {"AddGamePlayer TRACK 1 LodAgent_Z", false},
        {"SetGame TRACK 2", true},
        {"AddGamePlayer TRACK 3 LodAgent_Z", false},
        {"AddGamePlayer TRACK 2", false},
        {"AddGamePlayer TRACK 2 LodAgent_Z", true},
        {"ActivateGame TRACK extra", false},
        {"ActivateGame TRACK", true},
        {"DeactivateGame TRACK", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(console.Run(c.line), c.answer);
    }
    // The refused SetGame lines left no game behind.
    EXPECT_EQ(games->GetGameCount(), 1);
    // The console counts players from one and GetPlayer from zero, so player 2 is at index 1.
    EXPECT_NE(Get<LodAgent_Z>(games->GetGame(0)->GetPlayer(1)), nullptr);
}

TEST_F(GameCommandsTest, ALevelMakesAMonoGameAddsAPlayerAndShowsIt)
{
    ASSERT_TRUE(console.Run("SetMonoGame TRACK 2"));
    ASSERT_TRUE(console.Run("AddGamePlayer TRACK 1 LodAgent_Z 3"));
    ASSERT_TRUE(console.Run("ActivateGame TRACK"));
    const Game_Z* game = games->GetGame(0);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetWorld(), world->GetHandle());
    EXPECT_EQ(game->GetViewCount(), 1);
    EXPECT_EQ(game->GetFirstView(), 0);
    EXPECT_EQ(Get<LodAgent_Z>(game->GetPlayer(0))->GetPlayerOption(), 2);
    // Activating the game is what puts its world and its view node on the viewport.
    EXPECT_EQ(renderer.GetViewport(0).world, world->GetHandle());
    EXPECT_EQ(renderer.GetViewport(0).camera, game->GetViewNode(0));
}

} // namespace

namespace {

// A one-player game on TRACK shown in viewport 0, with its player (a clone of the library's CAR,
// driven by a player agent whose mover the camera follows) added by the console.
class GamePlayerCommandsTest : public SpawnFixture {
protected:
    GamePlayerCommandsTest()
    {
        RegisterGameManagerCommands(*console);
        RegisterGamePlayerCommands(*console);
        // The car must be in the library before the console line asks for a clone of it by name.
        MakeTyped("CAR", nullptr, 0);
        AddLibrary("CARS", {NameKeyOf("CAR")});
        EXPECT_TRUE(console.Run("AddGamePlayer TRACK 1 CAR"));
        games->ActivateGame(0, -1);
    }
    // The cut scene test turns big file writing on and leaves it on, so it is turned off here for
    // the teardown of the base fixture.
    ~GamePlayerCommandsTest() override { classes->SetBigFileWrite(false); }

    // Tells whether the game camera of viewport 0 is running: Scheduled while it drives the view,
    // Waiting while it is switched off.
    RunList CameraRunList() { return Get<CameraAgent_Z>(game->GetCameraAgent(0))->GetRunList(); }

    TestConsole console;
};

TEST_F(GamePlayerCommandsTest, ResetGameCountsViewportsFromOne)
{
    Node_Z& node = MakeTyped("THING", root, 0);
    // The agent is attached to index 0, which the reset command calls viewport 1.
    ASSERT_TRUE(game->AttachAgent(0, node.GetHandle()));
    const CountingAgent* agent = AgentOfNode(node);
    struct Case { const char* line; bool answer; int resets; };
    // The resets add up over the lines, so a refused line must leave the count as it was. REG runs
    // the same command, and 1.5 is taken as viewport 1.
    const Case cases[] = {
        {"REsetGame 0", false, 0}, {"REsetGame 2", false, 0}, {"REsetGame x", false, 0},
        {"REsetGame", false, 0}, {"REsetGame 1", true, 1}, {"REG 1.5", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(console.Run(c.line), c.answer);
        EXPECT_EQ(agent->resets, c.resets);
    }
}

TEST_F(GamePlayerCommandsTest, SwitchCameraUserTwiceReturnsTheViewportToTheGameCamera)
{
    ASSERT_EQ(CameraRunList(), RunList::Scheduled);
    // Unlike REsetGame, this command counts viewports from zero, so 1 is refused although the game
    // has one view.
    EXPECT_FALSE(console.Run("SwitchCameraUser 1"));
    EXPECT_FALSE(console.Run("SwitchCameraUser"));
    EXPECT_TRUE(console.Run("SwitchCameraUser 0"));
    EXPECT_EQ(games->cameraUserFlags[0], 1);
    // Handing the viewport to the user camera stops the game camera without removing it, which is
    // why the second call can bring it back.
    EXPECT_EQ(CameraRunList(), RunList::Waiting);
    EXPECT_TRUE(console.Run("SwitchCameraUser 0"));
    EXPECT_EQ(games->cameraUserFlags[0], 0);
    EXPECT_EQ(CameraRunList(), RunList::Scheduled);
    EXPECT_EQ(Get<LodAgent_Z>(game->GetPlayer(0))->GetViewIndex(), 0);
}

TEST_F(GamePlayerCommandsTest, PlayerCommandsFindTheGameWithThatManyPlayers)
{
    // The number is the game's count of players, not the index of one: TRACK has a single player,
    // so 2 matches no game.
    EXPECT_FALSE(console.Run("DeactivateGamePlayer TRACK 2"));
    EXPECT_TRUE(console.Run("DeactivateGamePlayer TRACK 1"));
    EXPECT_EQ(CameraRunList(), RunList::Waiting);
    EXPECT_TRUE(console.Run("ACtivateGamePlayer TRACK 1"));
    EXPECT_EQ(CameraRunList(), RunList::Scheduled);

    EXPECT_TRUE(console.Run("PlayerGotoCoord 10 2 30"));
    // The command moves the node behind the player's mover, reached from player to move to node;
    // each step is a handle that may be empty.
    auto* move = Get<ObjectMove_Z>(Get<LodAgent_Z>(game->GetPlayer(0))->GetMove());
    ASSERT_NE(move, nullptr);
    const auto* moved = Get<Node_Z>(*move->GetNodeHandle());
    ASSERT_NE(moved, nullptr);
    EXPECT_FLOAT_EQ(moved->GetWorldMatrix().Translation().x, 10.0f);
    EXPECT_FLOAT_EQ(moved->GetWorldMatrix().Translation().z, 30.0f);
    EXPECT_FALSE(console.Run("PlayerGotoCoord a b c"));
    // Three coordinates are accepted above; a fourth word of 1 is refused in this one-player game.
    EXPECT_FALSE(console.Run("PlayerGotoCoord 1 2 3 1"));

    EXPECT_FALSE(console.Run("ReMoveGamePlayer TRACK 2"));
    EXPECT_TRUE(console.Run("ReMoveGamePlayer TRACK 1"));
    // Removing the player empties its slot, while the game itself stays.
    EXPECT_EQ(game->GetPlayer(0), Handle_Z());
}

TEST_F(GamePlayerCommandsTest, ViewportCountsCutScenesAndRemoval)
{
    EXPECT_TRUE(console.Run("SwitchGameToMUlti TRACK 2"));
    EXPECT_EQ(game->GetViewCount(), 2);
    EXPECT_TRUE(console.Run("SwitchGameToMono TRACK"));
    EXPECT_EQ(game->GetViewCount(), 1);
    EXPECT_FALSE(console.Run("SwitchGameToMono NOWHERE"));

    EXPECT_FALSE(console.Run("LoadRTC TRACK INTRO"));
    // Playing and shutting answer true even though the load before them was refused. While big
    // file writing is on, the same play line is refused.
    EXPECT_TRUE(console.Run("PlayRTC TRACK INTRO 2"));
    EXPECT_TRUE(console.Run("SHutRTC TRACK INTRO"));
    classes->SetBigFileWrite(true);
    EXPECT_FALSE(console.Run("PlayRTC TRACK INTRO"));
    EXPECT_FALSE(console.Run("SetPersoCamera"));

    EXPECT_TRUE(console.Run("RemoveGame TRACK"));
    EXPECT_EQ(games->GetGameCount(), 0);
    // The second removal finds no game on TRACK any more.
    EXPECT_FALSE(console.Run("RemoveGame TRACK"));
}

TEST_F(GamePlayerCommandsTest, ACutSceneLoadedFromAFolderIsPlayedAndShutByItsFileName)
{
    classes->RegisterClass("ResourceObject_Z", "Rtc_Z", &Construct<Rtc_Z>);
    classes->RegisterClass("Manipulator_Z", "RtcPlayer_Z", &Construct<RtcPlayer_Z>);
    // The resource is registered under its full path, because the load command turns a folder and
    // a short name into that path: CUTS\INTRO becomes DB:>CUTS>INTRO_RTC.TRTC.
    auto* rtc = Get<Rtc_Z>(
        classes->NewNamedObject(NameKeyOf("Rtc_Z"), ResourcePath::KeyOf("DB:>CUTS>INTRO_RTC.TRTC", "")));
    ASSERT_NE(rtc, nullptr);
    rtc->data.duration = 1.0f;
    ASSERT_TRUE(console.Run("LoadRTC TRACK CUTS\\INTRO"));
    ASSERT_EQ(game->GetRtcAgents().GetCount(), 1u);
    // The agent goes by the file name without its folder, so later commands say INTRO and not
    // CUTS\INTRO.
    EXPECT_EQ(game->FindRtcAgent(NameKeyOf("INTRO")), game->GetRtcAgents()[0]);
    EXPECT_EQ(game->FindRtcAgent(rtc->GetNameKey()), game->GetRtcAgents()[0]) << "and by its resource's name";
    EXPECT_TRUE(console.Run("PlayRTC TRACK INTRO"));
    EXPECT_TRUE(game->IsRtcPlaying(NameKeyOf("INTRO")));
    EXPECT_TRUE(console.Run("SHutRTC TRACK INTRO"));
    // Shutting a cut scene takes its agent out of the game's list, not just out of play.
    EXPECT_EQ(game->GetRtcAgents().GetCount(), 0u);
}

} // namespace
