/*
 * Checks the level agent: how messages and direct calls become console lines, level launches and
 * start tasks, and which conditions suspend play or keep the pause menu shut. The fixture defines
 * four levels, and the tests then post a message or call the agent and read the posted lines or
 * the module's state. ReleaseConsoleInterp usually comes first, so that Posted shows just the
 * lines of the step under test. Tests that need running play build it with PlayableGame and then
 * disturb one condition at a time.
 */
#include "game/level/LevelAgent_G.h"

#include "engine/kernel/Movie_Z.h"
#include "game/ai/AiClasses.h"
#include "game/level/LoadingDraw_C.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/MissionManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "tests/support/LevelAgentFixture.h"
#include "tests/support/MoverScene.h"

namespace {

/// A movie player that plays while told so.
class SwitchedMovie : public Movie_Z {
public:
    bool IsPlaying(uint32_t) override { return playing; }
    bool playing = false;
};

class LevelAgentTest : public LevelAgentFixture {
protected:
    LevelAgentTest()
    {
        // The order sets the indices used below: MENU 0, ONE 1, TWO 2 and THREE 3.
        Define({"AddLevel MENU WMENU 0 0", "AddLevel ONE WONE 0 0", "AddLevel TWO WTWO 0 0",
                "AddLevel THREE WTHREE 0 0", "AddCharacter CAR"});
    }

    /// A level that plays, with its game, its player and a game logic agent, past its first
    /// quarter second and with nothing else holding play.
    Game_Z& PlayableGame()
    {
        Game_Z& game = MakeLogicGame("WONE", "GameLogicAgent_G");
        AddPlayer(game, {0.0f, 0.0f, 0.0f});
        level->clock = 1.0f;
        Get<LoadingDraw_C>(module->GetGameManager(GameManagerSlot::LoadingDraw))->EndLoading();
        ReleaseConsoleInterp();
        return game;
    }

    SwitchedMovie movie;
    // Declared after movie, so it is built after the player it points at and destroyed before it.
    ScopedSlot<Movie_Z> movieSlot{gData.movieManager, &movie};
};

} // namespace

TEST_F(LevelAgentTest, TheLevelAgentStartsItsManipulatorInTheGroupThatRunsWhilePaused)
{
    ASSERT_NE(manipulator, nullptr);
    EXPECT_TRUE(manipulator->IsActive());
    EXPECT_EQ(manipulator->GetGroup(), 0);
    EXPECT_EQ(manipulator->owner, level->GetHandle());
    EXPECT_TRUE(level->RunsWhilePaused());
}

TEST_F(LevelAgentTest, MessageValuesRoundToTheLevelIndex)
{
    ReleaseConsoleInterp();
    // 2.6 rounds to 3, which is THREE; cutting off the fraction would give TWO.
    level->PostMsg(LevelAgent_G::kMsgPlayLevel, Handle_Z(), 2.6f);
    RunAgents();
    EXPECT_EQ(Posted(), std::vector<std::string>{"PlayLevel THREE"});
    EXPECT_FLOAT_EQ(front->fadeHold, 1e12f) << "the screen stays black";

    // An index outside the list plays nothing and says so.
    ReleaseConsoleInterp();
    level->PlayLevelByIndex(9);
    EXPECT_TRUE(Posted().empty());
    EXPECT_TRUE(HasLog(">? PlayLevelByIndex: no level 9"));
}

TEST_F(LevelAgentTest, AChangeOfLevelRunsTheShortPlayLevelLine)
{
    ReleaseConsoleInterp();
    // The level to launch is taken from this field and not from the message value, which is no
    // index of the list.
    level->levelIndex = 2;
    level->SetStartCharacter("CAR");
    level->SetLevelText("GATE");
    level->PostMsg(LevelAgent_G::kMsgChangeLevel, Handle_Z(), -1612.0f);
    RunAgents();
    EXPECT_EQ(module->GetPendingLevel().Get(), module->Levels()[2].Get()) << "the level was launched";
    const std::vector<std::string> lines = PostedFromLoadingStart();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AddGamePlayer TWO 1 CAR"), lines.end());
    EXPECT_STREQ(level->GetLevelText(), "");
    EXPECT_EQ(gData.endPauseRequest, 1);

    // Texts that come from the change-level volume are cut to their fields.
    level->SetStartCharacter("A_CHARACTER_NAME_LONGER_THAN_ITS_FIELD");
    // Fifteen characters remain, with the sixteenth place taken by the terminator.
    EXPECT_EQ(std::string(level->GetStartCharacter()), "A_CHARACTER_NAM");
}

TEST_F(LevelAgentTest, BackToTheMenuPlaysTheMenuAndUnpausesTheFade)
{
    ReleaseConsoleInterp();
    level->PostMsg(LevelAgent_G::kMsgBackToMenu, Handle_Z(), 0.0f);
    RunAgents();
    EXPECT_EQ(module->GetPendingLevel().Get(), module->Levels()[0].Get());
    EXPECT_EQ(CountPosted("UnPauseFade"), 1);
}

TEST_F(LevelAgentTest, StartTasksPostTheStartLinesInOrderAndClearThem)
{
    ReleaseConsoleInterp();
    ASSERT_TRUE(level->AddStartLine("First"));
    ASSERT_TRUE(level->AddStartLine("Second"));
    // Any value but 0 will do: the start tasks must set the clock back to 0, which also begins the
    // first quarter second, in which gameplay is suspended, again.
    level->clock = 3.0f;
    level->RunStartTasks();
    EXPECT_EQ(Posted(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_STREQ(level->GetStartLine(0), "");
    EXPECT_FLOAT_EQ(level->clock, 0.0f);
}

TEST_F(LevelAgentTest, StartTasksPlayTheStartCutSceneUnderItsFatherUnlessCutScenesAreOff)
{
    Define({"AddRTC ONE RTC\\GATE"});
    // The cut-scene was added to level ONE, so that level has to be the current one when the start
    // tasks look for GATE.
    module->SetCurrentLevel(module->Levels()[1]);
    const std::string game = Level(1)->gameName;
    ReleaseConsoleInterp();
    level->SetStartCutScene("GATE", "DUMMY");
    level->RunStartTasks();
    EXPECT_EQ(CountPosted("OpenBF RTC\\GATE"), 1);
    EXPECT_EQ(CountPosted("SetRtcFatherDummy DUMMY"), 1);
    EXPECT_EQ(CountPosted("PlayRtc " + game + " GATE"), 1);
    ASSERT_EQ(module->rtcTable.GetEntries().size(), 1u);
    EXPECT_EQ(module->rtcTable.GetEntries()[0].state, RtcLoadedEntry::kPlayRequested);

    ReleaseConsoleInterp();
    level->RunStartTasks();
    EXPECT_TRUE(Posted().empty()) << "the names were cleared";

    module->cutScenesOff = 1;
    level->SetStartCutScene("GATE", "");
    level->RunStartTasks();
    EXPECT_TRUE(Posted().empty()) << "cut-scenes switched off";
    module->cutScenesOff = 0;
    // With cut-scenes on again, a kept name would play now. Silence shows that the names were
    // dropped and not merely held back.
    level->RunStartTasks();
    EXPECT_TRUE(Posted().empty()) << "the switched-off start dropped its names too";
}

TEST_F(LevelAgentTest, ASnapPutsThePlayerOnTheGroundUnderTheRespawnPointOnceAndKeepsThePointOverAHole)
{
    Game_Z& game = PlayableGame();
    auto* player = Get<Player_G>(game.GetPlayer(0));
    ASSERT_NE(player, nullptr);
    player->SetMove(classes->NewObjectAutoName("CreaturesMove_G"));
    auto* move = Get<CreaturesMove_G>(player->GetMove());
    ASSERT_NE(move, nullptr);
    // The sample's ground: a slab 100 units wide whose top is at height 0.
    MoverBoxObject ground;
    // The slab is 2 units thick and its node stands at height -1, so the top lies at 0. Around the
    // centre at 100 it covers 50 to 150 in x and z.
    ground.halfExtents = {50.0f, 1.0f, 50.0f};
    // The distance from the centre to a corner, about 70.7, so the bounds enclose the whole slab.
    ground.bounds[3] = ground.halfExtents.Length();
    ground.flags = 0;
    Node_Z& groundNode = MakeNode(RootOf(game));
    groundNode.SetPosition({100.0f, -1.0f, 100.0f});
    groundNode.SetObject(&ground);
    groundNode.Update();
    groundNode.SetWorld(Get<World_Z>(game.GetWorld())->GetWorldIndex());
    // The node points at a local object. This guard is declared after the slab, so it detaches the
    // slab before it is destroyed, even when an ASSERT leaves the test early.
    struct GroundRelease {
        Node_Z& node;
        ~GroundRelease() { node.SetObject(nullptr); }
    } release{groundNode};
    auto* missions = Get<MissionManager_G>(module->GetGameManager(GameManagerSlot::Mission));
    const Quat facing = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 1.0f);
    module->respawnRotation = facing;

    struct Case {
        const char* what;
        Vec3f point;
        int32_t launchMode;
        bool placed;
        float height;
    };
    // The ground search reaches 3.5 units down but not 4.5. Where it finds nothing the player is
    // still placed, at the point's own height; x and z of 180 lie outside the slab, so height 1
    // stays. A point at the origin counts as none kept, and launch mode 1 skips the placement.
    const Case cases[] = {
        {"onto the ground 1 unit below", {110.0f, 1.0f, 110.0f}, 0, true, 0.0f},
        {"onto the ground 3.5 units below", {120.0f, 3.5f, 90.0f}, 0, true, 0.0f},
        {"the ground 4.5 units below is out of reach", {110.0f, 4.5f, 110.0f}, 0, true, 4.5f},
        {"over a hole the point is kept", {180.0f, 1.0f, 180.0f}, 0, true, 1.0f},
        {"no respawn point kept", {0.0f, 0.0f, 0.0f}, 0, false, 0.0f},
        {"the missions' alternate mode", {110.0f, 1.0f, 110.0f}, 1, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        module->respawnPoint = c.point;
        missions->launchMode = c.launchMode;
        const int32_t before = move->placements;
        EXPECT_FALSE(level->SnapPlayerToRespawn(*player));
        EXPECT_EQ(move->placements, before) << "nothing happens while no snap is pending";
        level->RequestSnapToRespawn();
        EXPECT_EQ(level->SnapPlayerToRespawn(*player), c.placed);
        // The request is used up even when nobody was placed, so a refused snap does not happen
        // later.
        EXPECT_EQ(level->snapPending, 0);
        ASSERT_EQ(move->placements, before + (c.placed ? 1 : 0));
        if (!c.placed)
            continue;
        EXPECT_FLOAT_EQ(move->placedPosition.x, c.point.x);
        EXPECT_NEAR(move->placedPosition.y, c.height, 1e-4f);
        EXPECT_FLOAT_EQ(move->placedPosition.z, c.point.z);
        EXPECT_FLOAT_EQ(move->placedRotation.y, facing.y);
    }
    // The last case leaves the mode at 1.
    missions->launchMode = 0;
}

TEST_F(LevelAgentTest, GameplayIsSuspendedInTheFirstQuarterSecondWhateverElseHolds)
{
    PlayableGame();
    EXPECT_FALSE(IsGameplaySuspended(level));
    // The limit is a quarter second: 0.2 is still inside it and 0.3 is past it. Each condition
    // below is raised alone at 0.3 and lowered again, so a true answer can come from that
    // condition only.
    level->clock = 0.2f;
    EXPECT_TRUE(IsGameplaySuspended(level));
    level->clock = 0.3f;
    EXPECT_FALSE(IsGameplaySuspended(level));

    auto* missions = Get<MissionManager_G>(module->GetGameManager(GameManagerSlot::Mission));
    missions->busy = 1;
    EXPECT_TRUE(IsGameplaySuspended(level));
    missions->busy = 0;
    movie.playing = true;
    EXPECT_TRUE(IsGameplaySuspended(level));
    movie.playing = false;
    // A half-covered screen is enough to suspend play; the overlay need not be full.
    front->overlayLevel = 0.5f;
    EXPECT_TRUE(IsGameplaySuspended(level));
    front->overlayLevel = 0.0f;
    module->holdingCutScenes = 1;
    EXPECT_TRUE(IsGameplaySuspended(level));
    module->holdingCutScenes = 0;
    EXPECT_FALSE(IsGameplaySuspended(level));
}

TEST_F(LevelAgentTest, ThePauseMenuMayOpenOnlyWhenNothingHoldsTheGame)
{
    EXPECT_FALSE(IsGamePausable()) << "no game";
    Game_Z& game = PlayableGame();
    EXPECT_TRUE(IsGamePausable());
    auto* loading = Get<LoadingDraw_C>(module->GetGameManager(GameManagerSlot::LoadingDraw));
    auto* logic = Get<LogicAgent_G>(module->FindAgentByOwner(game.GetHandle()));
    // The menu page row calls through this pointer, so the test stops here if the agent was not
    // found.
    ASSERT_NE(logic, nullptr);
    // Each row raises one hold and then undoes it. The loop checks that the game can be paused
    // again after the release, so a hold that lingers fails under its own name and not under the
    // next one. The lambdas capture by reference and act on the live objects.
    const struct {
        const char* what;
        std::function<void()> hold;
        std::function<void()> release;
    } cases[] = {
        {"teleport", [&] { manipulator->teleportState = 2; }, [&] { manipulator->teleportState = 0; }},
        {"pending teleport", [&] { manipulator->requestPending = 1; }, [&] { manipulator->requestPending = 0; }},
        {"movie", [&] { movie.playing = true; }, [&] { movie.playing = false; }},
        {"loading display", [&] { loading->StartPicture(); }, [&] { loading->EndLoading(); }},
        {"fade", [&] { front->overlayLevel = 1.0f; }, [&] { front->overlayLevel = 0.0f; }},
        {"console line", [&] { module->PostLine("Waiting"); }, [&] { ReleaseConsoleInterp(); }},
        {"menu page", [&] { logic->GetMenuManager()->active = 1; }, [&] { logic->GetMenuManager()->active = 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.hold();
        EXPECT_FALSE(IsGamePausable());
        c.release();
        EXPECT_TRUE(IsGamePausable());
    }
}

TEST_F(LevelAgentTest, KeyedTextsAreSetReplacedAndRemovedByKey)
{
    const auto key = static_cast<int32_t>(NameKeyOf("NAME"));
    level->SetKeyedText("Ann", key, 0);
    // The same key replaces the entry instead of adding a second one, and a null text empties the
    // literal, so nothing of "Ann" remains beside text id 12.
    level->SetKeyedText(nullptr, key, 12);
    ASSERT_EQ(level->KeyedTexts().GetCount(), 1u);
    EXPECT_EQ(level->FindKeyedText(key)->textId, 12);
    EXPECT_STREQ(level->FindKeyedText(key)->literal, "");
    // The copy is cut to 63 characters, which leaves the last of the 64 bytes for the terminator.
    level->SetKeyedText("A literal far longer than the sixty-four bytes that an entry keeps for it", key, 0);
    EXPECT_EQ(std::string(level->FindKeyedText(key)->literal).size(), KeyedText::kLiteralChars - 1);
    level->RemoveKeyedText(key);
    EXPECT_EQ(level->FindKeyedText(key), nullptr);
}
