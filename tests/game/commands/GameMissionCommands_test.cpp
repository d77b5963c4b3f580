/*
 * Runs console lines against a module and checks what they change: the teleport request and the
 * lines queued to follow it, mission status, filters, unlocks, the extras shop, fog of war and
 * menus. The last tests skip the console and call the mission status's host for what follows a
 * race. Tests often set a field to a value the command must overwrite, then read it directly or
 * through GameLogText. World managers exist only once a world has started, so tests that need them
 * call ShowGame first.
 */
#include "game/commands/GameMissionCommands.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NetPlayManager_Z.h"
#include "engine/anim/Rtc_Z.h"
#include "engine/play/Game_Z.h"
#include "game/ai/AiClasses.h"
#include "game/ai/RaceStatusHost.h"
#include "game/weather/WeatherManager_G.h"
#include "game/career/HubInfo.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/commands/GameLog.h"
#include "game/career/LevelData_G.h"
#include "game/career/UnlockList.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/level/MissionManager_G.h"
#include "game/player/PlayerAgents.h"
#include "net/NetworkGameSessionManager_G.h"
#include "tests/support/ScopedSlot.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/vehicles/VehicleClasses.h"
#include "tests/support/LevelAgentFixture.h"
#include "worldgen/terrain/GenWorldPayload.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

class MissionCommandTest : public LevelAgentFixture {
protected:
    // The hub list is static and outlives a test, so it is emptied here and again in the
    // destructor. A leftover hub would let TeleportToHub 0 succeed where a test expects no hub.
    MissionCommandTest() { HubInfo::List().clear(); }
    ~MissionCommandTest() override
    {
        HubInfo::List().clear();
        // The menu and tutorial lines leave this flag raised. It is lowered here, before the base
        // fixture's destructor runs.
        console->ClearFlags(Console_Z::kFlagEngineHold);
    }

    /// A game whose world has started, which brings the world managers (the mission status
    /// among them).
    Game_Z& ShowGame()
    {
        Game_Z& game = MakeGame("TRACK");
        module->StartWorld(game.GetHandle());
        return game;
    }
    MissionStatus_G* Status() { return Get<MissionStatus_G>(module->GetWorldManager(WorldManagerSlot::MissionStatus)); }

    // Makes the in-game player layer and hands it to the module. The fog of war lines fail until
    // this has run; tests keep the returned pointer to set and read the fog and the map, mission
    // and pause HUDs.
    InGamePlayer_G* MakePlayerLayer()
    {
        auto* layer = Get<InGamePlayer_G>(classes->NewObjectAutoName("InGamePlayer_G"));
        module->SetPlayerLayer(layer->GetHandle());
        return layer;
    }
};

} // namespace

TEST_F(MissionCommandTest, TeleportHeadsHalfATurnUnlessAThirdNumberIsGiven)
{
    struct Case {
        const char* line;
        float heading;
    };
    // A third number is used as it stands, in radians. The 0 row matters: an explicit 0 must stay
    // 0 and not be taken for a missing number, which would give the half turn of 3.1415927.
    for (const Case& c :
         {Case{"TeLePort 100 200", 3.1415927f}, Case{"TLP 100 200 0", 0.0f}, Case{"TLP 100 200 1.5", 1.5f}}) {
        // Ends the teleport of the round before. A line given while one runs is ignored, so the
        // old heading would stay in the request.
        manipulator->EndTeleport();
        ASSERT_TRUE(console.Run(c.line)) << c.line;
        // The request may have been taken up already or still be waiting, and either counts as
        // accepted.
        EXPECT_TRUE(manipulator->IsTeleportBusy() || manipulator->requestPending != 0) << c.line;
        EXPECT_FLOAT_EQ(manipulator->ownRequest.targetX, 100.0f) << c.line;
        EXPECT_FLOAT_EQ(manipulator->ownRequest.targetZ, 200.0f) << c.line;
        EXPECT_FLOAT_EQ(manipulator->ownRequest.heading, c.heading) << c.line;
    }
}

TEST_F(MissionCommandTest, ATeleportAskedWhileOneRunsIsIgnored)
{
    // Set by hand to stand for a teleport under way. The new line still answers true, so the
    // result does not tell that it was ignored; only the target does, staying at 0 instead of 5.
    manipulator->teleportState = LevelManipulator_G::kGenerating;
    ASSERT_TRUE(console.Run("TLP 5 6"));
    EXPECT_FLOAT_EQ(manipulator->ownRequest.targetX, 0.0f);
    EXPECT_EQ(manipulator->teleportState, LevelManipulator_G::kGenerating);
}

TEST_F(MissionCommandTest, AfterTeleportLinesKeepFourTheLastReplacedByTheNewest)
{
    // Five lines meet four places. Line1 to Line4 fill them, then Line5 overwrites the last one,
    // so Line4 is lost and the count stays at 4.
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(console.Run(("AddCommandAfterTeleport Line" + std::to_string(i)).c_str()));
    ASSERT_EQ(manipulator->GetTeleportLineCount(), 4);
    EXPECT_STREQ(manipulator->GetTeleportLine(0), "Line1");
    EXPECT_STREQ(manipulator->GetTeleportLine(2), "Line3");
    EXPECT_STREQ(manipulator->GetTeleportLine(3), "Line5");
}

TEST_F(MissionCommandTest, GotoDummyTeleportSelectsByNumberOrByName)
{
    const GameCommandState& state = module->commands;
    // Number and name exclude each other. Camp stores the name and sets the number to 0xFFFF,
    // meaning none; 12 stores the number and empties the name. Code that reads the state can
    // therefore tell which of the two was given.
    ASSERT_TRUE(console.Run("GotoDummyTeleport Camp"));
    EXPECT_EQ(state.teleportDummyNumber, 0xFFFF);
    EXPECT_STREQ(state.teleportDummyName, "Camp");
    ASSERT_TRUE(console.Run("GotoDummyTeleport 12"));
    EXPECT_EQ(state.teleportDummyNumber, 12);
    EXPECT_STREQ(state.teleportDummyName, "");
    EXPECT_FALSE(console.Run("GotoDummyTeleport"));
    EXPECT_FALSE(console.Run("GotoDummyTeleport 3 4"));
    EXPECT_EQ(state.teleportDummyNumber, 12) << "a refused line changes nothing";
}

TEST_F(MissionCommandTest, TeleportToHubFailsWithoutAHubAndElseFacesItsTarget)
{
    HubInfo hub;
    hub.number = 7;
    HubInfo::List().push_back(hub);
    // The list holds a hub at this point, so the missing mission status alone makes the line fail.
    EXPECT_FALSE(console.Run("TeleportToHub 0")) << "no mission status without a shown game";
    // Emptied so that the next two failures come from the empty list, now that ShowGame brings the
    // mission status.
    HubInfo::List().clear();
    ShowGame();
    EXPECT_FALSE(console.Run("TeleportToHub"));
    EXPECT_FALSE(console.Run("TeleportToHub 0"));
    // A failed line must queue nothing, or its lines would be left to follow some later teleport.
    EXPECT_EQ(manipulator->GetTeleportLineCount(), 0);

    hub.number = 7;
    hub.spawn = {10.0f, 0.0f, 20.0f};
    hub.target = {20.0f, 0.0f, 20.0f};
    HubInfo::List().push_back(hub);
    // The argument is a place in the list and need not be whole: 0.4 finds the entry at index 0.
    // The hub's own number, 7, is a separate value and goes into the StartHubHUD line.
    ASSERT_TRUE(console.Run("TeleportToHub 0.4"));
    EXPECT_FLOAT_EQ(manipulator->ownRequest.targetX, 10.0f);
    EXPECT_FLOAT_EQ(manipulator->ownRequest.targetZ, 20.0f);
    // The heading points from spawn to target. From (10, 20) to (20, 20) the offset is 10 in x and
    // 0 in z, a quarter turn, so pi / 2 = 1.5707964.
    EXPECT_FLOAT_EQ(manipulator->ownRequest.heading, 1.5707964f) << "facing +x";
    ASSERT_EQ(manipulator->GetTeleportLineCount(), 3);
    EXPECT_STREQ(manipulator->GetTeleportLine(0), "RemoveAllMaterialLib");
    EXPECT_STREQ(manipulator->GetTeleportLine(1), "StartHubHUD 7");
    EXPECT_STREQ(manipulator->GetTeleportLine(2), "TeleportNeedFadeAtEnd");
}

TEST_F(MissionCommandTest, TeleportToHubTakesASlotOfPlayerZerosVehiclePool)
{
    Game_Z& game = ShowGame();
    auto* player = Get<Player_G>(AddPlayer(game, {0.0f, 0.0f, 0.0f})->GetHandle());
    ASSERT_NE(player, nullptr);
    HubInfo hub;
    HubInfo::List().push_back(hub);
    // Hub 0 exists and hub 3 does not, yet each line takes one slot, which makes 2 in both
    // counters. An early return for a missing hub, placed before the slot is taken, would break
    // this.
    ASSERT_TRUE(console.Run("TeleportToHub 0"));
    EXPECT_FALSE(console.Run("TeleportToHub 3"));
    EXPECT_EQ(player->vehiclePoolTaken, 2) << "the slot is taken before the hub is looked for";
    EXPECT_EQ(player->nextVehiclePoolSlot, 2);
}

TEST_F(MissionCommandTest, TheGameLogShowsTheTeleportTheDummyAndTheYurns)
{
    ASSERT_TRUE(console.Run("TLP 100 200 0"));
    ASSERT_TRUE(console.Run("AddCommandAfterTeleport GAMEStarted"));
    ASSERT_TRUE(console.Run("GotoDummyTeleport Camp"));
    ASSERT_TRUE(console.Run("UnlockAll"));
    const std::string text = GameLogText(*module);
    // 65535 is 0xFFFF, the number left behind when a dummy is chosen by name.
    for (const char* part : {"teleport request 100.00 200.00 heading 0.0000", "after teleport GAMEStarted",
                             "teleport dummy 65535 name Camp", "yurns 99999999"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST_F(MissionCommandTest, MenuAsksHoldTheConsoleAndOpenTheirKindOnPlayingGames)
{
    // Two games stand side by side, one with a game logic agent and one with a menu logic agent.
    // The menu lines name neither, so the test shows that they pick the first kind only.
    Game_Z& playing = MakeLogicGame("WONE", "GameLogicAgent_G");
    Game_Z& menu = MakeLogicGame("WMENU", "MenuLogicAgent_G");
    auto* logic = Get<LogicAgent_G>(module->FindAgentByOwner(playing.GetHandle()));
    auto* menuLogic = Get<LogicAgent_G>(module->FindAgentByOwner(menu.GetHandle()));
    ASSERT_NE(logic, nullptr);
    ASSERT_NE(menuLogic, nullptr);
    struct Case {
        const char* line;
        int32_t kind;
    };
    for (const Case& c : {Case{"AskMenuSave 42 MENU_MISSIONSUCCESS", 11}, Case{"AskFailureMenu 42", 13}}) {
        // Lowered in each round so that the line under test has to raise the hold itself.
        console->ClearFlags(Console_Z::kFlagEngineHold);
        // No menu asked for here has kind -1, so a menu opened on the front end would show.
        menuLogic->GetMenuManager()->lastKind = -1;
        ASSERT_TRUE(console.Run(c.line)) << c.line;
        EXPECT_NE(console->Flags() & Console_Z::kFlagEngineHold, 0u) << c.line;
        EXPECT_EQ(logic->GetMenuManager()->lastKind, c.kind) << c.line;
        EXPECT_EQ(logic->GetMenuManager()->lastParams.values[0], 42) << c.line;
        EXPECT_EQ(logic->pausePlayer, 0) << c.line;
        EXPECT_EQ(menuLogic->GetMenuManager()->lastKind, -1) << "menus of the front end stay shut: " << c.line;
        // Ends this round's pause, so that the next line again meets a playing game.
        EndPause();
    }
}

TEST_F(MissionCommandTest, MissionCommandsAnswerAsTheirRowsSay)
{
    ShowGame();
    struct Case {
        const char* line;
        bool result;
    };
    // The rows share one module and run from top to bottom, and the checks after the loop read
    // what they leave. MissionFilterCheckpoints 2 comes before 3, -1 and the bare line, so a
    // refused value that still changed the filter would be seen. For the same reason, an accepted
    // filter row added further down changes the values expected at the end.
    const Case cases[] = {
        {"KillMission", false},
        {"KillMission 1", false},
        {"STARTMission 5", true},
        {"STARTMission 0 TRUE", true},
        {"MissionFilterCheckpoints 2", true},
        {"MissionFilterCheckpoints 3", false},
        {"MissionFilterCheckpoints -1", false},
        {"MissionFilterCheckpoints", false},
        {"MissionFilterIA 1 2", false},
        {"MissionFilterIA 1", true},
        {"TeleportToMission 0", false},
        {"TeleportToMission 1234", false},
        {"TeleportToMissionName Race", false},
        {"RestartMission", false},
        {"LoseCurrentMission", true},
        {"WinCurrentMission", true},
        {"CheckAutoStart", true},
        {"LAUNCHMission", true},
        {"CompleteObjectif 2", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(console.Run(c.line), c.result) << c.line;
    EXPECT_EQ(module->commands.checkpointFilter, 2) << "refused values leave the filter";
    EXPECT_EQ(module->commands.aiFilter, 1);
}

TEST_F(MissionCommandTest, MissionFilterSwitchesOnWithAValueAndASpan)
{
    const GameCommandState& state = module->commands;
    // The value is cut, not rounded: 7.9 gives 7. A missing span becomes 3000, and the next line
    // shows a given one, 250, replacing it.
    ASSERT_TRUE(console.Run("MissionFilter 7.9"));
    EXPECT_EQ(state.raceFilterOn, 1);
    EXPECT_EQ(state.raceFilterValue, 7);
    EXPECT_EQ(state.raceFilterSpan, 3000);
    ASSERT_TRUE(console.Run("MissionFilter 1 250"));
    EXPECT_EQ(state.raceFilterSpan, 250);
    // The bare line is the off switch and not an error, unlike a bare MissionFilterCheckpoints.
    ASSERT_TRUE(console.Run("MissionFilter"));
    EXPECT_EQ(state.raceFilterOn, 0);
}

TEST(YurnBalance, UnlockAllReplacesSmallBalancesAndAddsToOthersWithoutOverflow)
{
    struct Case {
        int32_t before;
        int32_t after;
    };
    // Balances from -99999999 to -1 get 99999999 added: -50 gives 99999949, -1 gives 99999998 and
    // -99999999 gives 0. The other rows end at exactly 99999999. For 2147483647 the sum would pass
    // the int32_t limit, and for -100000000 it would be -1, still negative. The lowest value is
    // written as -2147483647 - 1 because 2147483648 does not fit an int before the minus sign is
    // applied.
    const Case cases[] = {
        {500, 99999999}, {0, 99999999},          {-50, 99999949}, {2147483647, 99999999},
        {-1, 99999998},  {-100000000, 99999999}, {-99999999, 0},  {-2147483647 - 1, 99999999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedYurnBalance(c.before), c.after) << c.before;
}

TEST_F(MissionCommandTest, LockAllStateRaisesTheBalanceOnlyWhenItTurnsOn)
{
    // A start of -50 shows that the balance is added to: the result is 99999949, whereas a start
    // of 0 would give 99999999 whether it was added to or replaced.
    module->commands.yurnBalance = -50;
    ASSERT_TRUE(console.Run("SwitchLockAllState"));
    EXPECT_EQ(module->commands.yurnBalance, 99999949);
    ASSERT_TRUE(console.Run("SwitchLockAllState"));
    EXPECT_EQ(module->commands.lockAll, 0);
    EXPECT_EQ(module->commands.yurnBalance, 99999949);
    module->commands.yurnBalance = 500;
    // UnlockAll follows the same rule as RaisedYurnBalance: 500 is replaced by 99999999, not
    // raised to 100000499.
    ASSERT_TRUE(console.Run("UnlockAll"));
    EXPECT_EQ(module->commands.yurnBalance, 99999999);
}

TEST_F(MissionCommandTest, BuyAllAndBeRichReachTheExtrasShop)
{
    ExtrasShop_G& shop = module->extrasShop;
    shop.Append(std::make_unique<CPurchaseMovieClip>());
    shop.Append(std::make_unique<CPurchaseMovieStill>());
    shop.Append(std::make_unique<CPurchaseConceptArt>());
    shop.Append(std::make_unique<CPurchaseCheat>());
    ASSERT_TRUE(console.Run("BuyAll"));
    // Cheats are the exception: BuyAll opens the clip, the still and the concept art but leaves
    // the cheat locked. So boughtAll at 1 does not mean that every item is open.
    for (int32_t i = 0; i < shop.Count(); ++i)
        EXPECT_EQ(shop.At(i)->locked, shop.At(i)->typeBit == CPurchase::kCheat ? 1 : 0) << shop.At(i)->typeBit;
    EXPECT_EQ(shop.boughtAll, 1);
    EXPECT_EQ(shop.changed, 1);
    // Lowered so that BeRich has to raise the mark itself.
    shop.changed = 0;
    ASSERT_TRUE(console.Run("BeRich"));
    EXPECT_EQ(shop.balance, 1000000);
    EXPECT_EQ(shop.changed, 1);
}

TEST_F(MissionCommandTest, FogOfWarCommandsNeedPlayerZerosLayer)
{
    // OpenFogOfWar has its three numbers here, so it is the missing layer that makes it fail and
    // not its arguments.
    for (const char* line :
         {"ResetFogOfWar", "OpenFogOfWar 1 2 3", "OpenAllFogOfWar", "CloseFogOfWar", "UnlockFogOfWar", "SaveFogOfWar"})
        EXPECT_FALSE(console.Run(line)) << line;
    InGamePlayer_G* layer = MakePlayerLayer();
    // Two numbers are too few. The count of 1 after the next line shows that the refused one added
    // no circle.
    EXPECT_FALSE(console.Run("OpenFogOfWar 1 2"));
    ASSERT_TRUE(console.Run("OpenFogOfWar 1 2 3"));
    ASSERT_EQ(layer->fog.circles.GetCount(), 1u);
    EXPECT_FLOAT_EQ(layer->fog.circles[0].radius, 3.0f);
    ASSERT_TRUE(console.Run("OpenAllFogOfWar"));
    EXPECT_EQ(layer->fog.allOpen, 1);
    ASSERT_TRUE(console.Run("UnlockFogOfWar"));
    EXPECT_EQ(layer->fog.unlockMode, 2);
    // The fog is in unlockMode 2 by now and CloseFogOfWar still clears it. KillMission differs: in
    // that mode it leaves the circles open.
    ASSERT_TRUE(console.Run("CloseFogOfWar"));
    EXPECT_EQ(layer->fog.allOpen, 0);
    EXPECT_EQ(layer->fog.circles.GetCount(), 0u);
    EXPECT_TRUE(console.Run("SaveFogOfWar"));
}

// Counts the calls of CountBikeHudLine. The console takes a plain function, which cannot reach a
// test's local variables, so the count is global; it outlives a test and must be set to 0 before
// use.
int gBikeHudLines = 0;

bool CountBikeHudLine()
{
    ++gBikeHudLines;
    return true;
}

TEST_F(MissionCommandTest, KillMissionShutsThePlayingBikeCutSceneAndBringsTheHudsBack)
{
    gBikeHudLines = 0;
    // Puts the counter behind the name SetHudsVisibleState, so a line of that name issued by
    // KillMission shows up in gBikeHudLines.
    console->RegisterCommand("SetHudsVisibleState", &*console, &CountBikeHudLine);
    Game_Z& game = ShowGame();
    Define({"AddLevel TRACK TRACK 0 0", "AddRTC TRACK RTC\\VI_BIKE.TRTC"});
    module->SetCurrentLevel(module->Levels()[0]);
    module->rtcTable.PreloadLevelRtc(*Get<LevelData_G>(module->Levels()[0]), "VI_BIKE");
    auto* rtc = Get<Rtc_Z>(classes->NewNamedObject(NameKeyOf("Rtc_Z"), NameKeyOf("VI_BIKE")));
    rtc->data.duration = 5.0f;
    game.AddRtcAgent(0, rtc->GetHandle());
    EXPECT_FALSE(console.Run("KillMission")) << "not playing: left alone, and no mission to leave";
    EXPECT_EQ(gBikeHudLines, 0);
    EXPECT_FALSE(game.FindRtcAgent(NameKeyOf("VI_BIKE")).IsNull());

    game.PlayRtc(NameKeyOf("VI_BIKE"), -1);
    ASSERT_TRUE(game.IsRtcPlaying(NameKeyOf("VI_BIKE")));
    // The answer tells whether a mission was left, not whether the scene was shut, so it is not
    // checked here. The missing agent and the counted HUD line are the proof.
    console.Run("KillMission");
    EXPECT_TRUE(game.FindRtcAgent(NameKeyOf("VI_BIKE")).IsNull()) << "shut";
    EXPECT_EQ(gBikeHudLines, 1);
}

TEST_F(MissionCommandTest, KillMissionLeavesOnlyARaceOrAFlaggedMission)
{
    EXPECT_FALSE(console.Run("KillMission 1")) << "no status";
    ShowGame();
    MissionStatus_G* status = Status();
    ASSERT_NE(status, nullptr);
    struct Case {
        int32_t state;
        uint8_t flag;
        const char* line;
        bool left;
        uint8_t keptVehicle;
    };
    // Each row gives state, flag, line, whether the mission is left, and whether the vehicle is
    // kept. States 2 and 5 are left without the flag, states 0 and 1 are not, and the flag alone
    // is enough in state 0. The argument 1 asks to keep the vehicle but does not force a quit: in
    // state 1 the line still fails.
    const Case cases[] = {
        {0, 0, "KillMission", false, 0}, {1, 0, "KillMission 1", false, 0}, {5, 0, "KillMission 1", true, 1},
        {2, 0, "KillMission", true, 0},  {0, 1, "KillMission", true, 0},
    };
    auto* weather = Get<WeatherManager_G>(module->GetWorldManager(WorldManagerSlot::Weather));
    ASSERT_NE(weather, nullptr);
    for (const Case& c : cases) {
        status->state = c.state;
        status->missionFlag = c.flag;
        // Forced anew in each round, because a quit in the round before has cleared it.
        weather->ForceValue(WeatherManager_G::kForceRain, 1.0f);
        // The counter runs on over the rounds, so each round compares with its value just before
        // the line: one more after a quit, unchanged after a refusal.
        const int32_t quits = status->quitCount;
        EXPECT_EQ(console.Run(c.line), c.left) << c.line << " in state " << c.state;
        EXPECT_EQ(status->quitCount, quits + (c.left ? 1 : 0)) << c.state;
        if (c.left) {
            EXPECT_EQ(status->state, 0);
            EXPECT_EQ(status->missionFlag, 0);
            EXPECT_EQ(status->lastQuitKeptVehicle, c.keptVehicle) << c.line;
        }
        EXPECT_EQ(weather->overrides[WeatherManager_G::kForceRain], c.left ? 0 : 1) << "a quit clears the overrides";
    }
}

TEST_F(MissionCommandTest, TeleportToHubWithoutAnIndexFindsNoHubDuringARace)
{
    HubInfo hub;
    HubInfo::List().push_back(hub);
    ShowGame();
    // No player layer is made in this test, so there is no mission HUD to say where the race is.
    // The line fails but still sets the state from 5 to 0, so a false answer does not mean that
    // nothing changed.
    Status()->state = 5;
    EXPECT_FALSE(console.Run("TeleportToHub")) << "the race's zone is the mission HUD's";
    EXPECT_EQ(Status()->state, 0) << "the race is left all the same";
    EXPECT_FALSE(console.Run("TeleportToHub")) << "a world without map zones has no hub zone";
}

TEST_F(MissionCommandTest, TeleportToMissionNameGoesToTheRaceStartFacingItsWay)
{
    ShowGame();
    auto* visible = Get<VisibleObjectMgr_G>(module->GetWorldManager(WorldManagerSlot::VisibleObjects));
    ASSERT_NE(visible, nullptr);
    MissionInfo race;
    // The stored name has a space, capitals and a line end, yet dustbowl, DUSTBOWL and DustBowl
    // find it, so none of these count in the match. The whole name is still needed: Dust alone
    // finds nothing.
    std::snprintf(race.name, sizeof(race.name), "%s", "Dust Bowl\r\n");
    race.startPosition = {30.0f, 5.0f, -40.0f};
    race.startRotation.rotation = {0.0f, 1.5707964f, 0.0f};
    visible->RaceList()->push_back(race);
    struct Case {
        const char* line;
        bool found;
        int32_t afterLines;
    };
    // The last column is how many lines a row queues to follow the teleport. The numbers 2 1 queue
    // RestartMission 2 1, while a first number of -1 queues nothing, though the teleport itself
    // still happens.
    const Case cases[] = {
        {"TeleportToMissionName dustbowl", true, 0},
        {"TeleportToMissionName DUSTBOWL 2 1", true, 1},
        {"TeleportToMissionName DustBowl -1 1", true, 0},
        {"TeleportToMissionName Dust", false, 0},
        {"TeleportToMissionName", false, 0},
    };
    for (const Case& c : cases) {
        // Without this the next line would meet a running teleport and be ignored. EndTeleport
        // keeps the queued lines, which is why each round compares with the count before it and
        // why the second row's line is still there after the loop.
        manipulator->EndTeleport();
        // Zeroed so that the 30 checked below must come from this round's line.
        manipulator->ownRequest.targetX = 0.0f;
        const int32_t linesBefore = manipulator->GetTeleportLineCount();
        EXPECT_EQ(console.Run(c.line), c.found) << c.line;
        EXPECT_EQ(manipulator->GetTeleportLineCount(), linesBefore + c.afterLines) << c.line;
        if (!c.found)
            continue;
        EXPECT_FLOAT_EQ(manipulator->ownRequest.targetX, 30.0f) << c.line;
        EXPECT_FLOAT_EQ(manipulator->ownRequest.targetZ, -40.0f) << c.line;
        EXPECT_NEAR(manipulator->ownRequest.heading, 1.5707964f, 1e-5f) << "a quarter turn faces +x: " << c.line;
    }
    ASSERT_EQ(manipulator->GetTeleportLineCount(), 1);
    EXPECT_STREQ(manipulator->GetTeleportLine(0), "RestartMission 2 1");
}

TEST_F(MissionCommandTest, GotoDummyNamePutsPlayerZeroOnTheDummyAndFadesIn)
{
    Game_Z& game = ShowGame();
    Agent_Z* player = AddPlayer(game, {1.0f, 2.0f, 3.0f});
    ASSERT_NE(player, nullptr);
    Node_Z& dummy = *Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("Camp")));
    Node_Z::AttachTo(dummy.GetHandle(), *RootOf(game), false);
    // Placed well away from the player's start at (1, 2, 3), so that x 50 and z 70 can come only
    // from the dummy.
    dummy.SetRotation({50.0f, 6.0f, 70.0f}, Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 1.0f));
    dummy.Update();
    // The busy mark is raised here and the fade state zeroed further down, so the command has to
    // change both itself.
    Get<MissionManager_G>(module->GetGameManager(GameManagerSlot::Mission))->busy = 1;
    auto* vehicle = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
    ASSERT_NE(vehicle, nullptr);
    // The vehicle is tied to the player by its handle alone. The command has to follow that handle
    // to place it, which placedCount and placedPosition record.
    Get<Player_G>(player->GetHandle())->vehicle = vehicle->GetHandle();
    front->fadeState = 0;
    ASSERT_TRUE(console.Run("GotoDummyName Camp"));
    const Vec3f at = Get<Node_Z>(player->GetNode())->GetWorldMatrix().Translation();
    EXPECT_FLOAT_EQ(at.x, 50.0f);
    EXPECT_FLOAT_EQ(at.z, 70.0f);
    EXPECT_EQ(vehicle->placedCount, 1) << "the vehicle follows its player";
    EXPECT_FLOAT_EQ(vehicle->placedPosition.z, 70.0f);
    EXPECT_EQ(Get<MissionManager_G>(module->GetGameManager(GameManagerSlot::Mission))->busy, 0);
    EXPECT_NE(front->fadeState, 0) << "the screen fades in";
    // A true answer means only that the line was well formed; the player's x, still 50, shows that
    // nothing moved.
    EXPECT_TRUE(console.Run("GotoDummyName Nowhere")) << "an unknown name moves nobody";
    EXPECT_FLOAT_EQ(Get<Node_Z>(player->GetNode())->GetWorldMatrix().Translation().x, 50.0f);
}

TEST_F(MissionCommandTest, UnlockAllOpensHubsVehiclesAndLiveriesAndSpecialUnlockOnlyReleasesLiveries)
{
    HubInfo::List().resize(2);
    module->vehicles.entries.resize(2);
    // The weaker command runs first, on fresh entries, because UnlockAll sets more of the same
    // fields and would hide what this one leaves alone. It opens the hubs and sets the five low
    // bits of releasedLiveries, 0x1F, but not unlockedLiveries.
    ASSERT_TRUE(console.Run("SpecialUnlockAll"));
    EXPECT_EQ(HubInfo::List()[1].unlocked, 1);
    for (const VehiclesDataMgr_G::Entry& vehicle : module->vehicles.entries) {
        EXPECT_EQ(vehicle.releasedLiveries, 0x1F);
        EXPECT_EQ(vehicle.unlockedLiveries, 0);
        EXPECT_EQ(vehicle.unlocked, 0) << "vehicles stay as they are";
    }
    EXPECT_EQ(module->vehicles.allUnlocked, 0);
    EXPECT_EQ(CountPosted("SaveGameData"), 2) << "each hub asks for a save";

    HubInfo::List()[0].unlocked = 0;
    ASSERT_TRUE(console.Run("UnlockAll"));
    EXPECT_EQ(HubInfo::List()[0].unlocked, 1);
    for (const VehiclesDataMgr_G::Entry& vehicle : module->vehicles.entries) {
        EXPECT_EQ(vehicle.unlocked, 1);
        EXPECT_EQ(vehicle.owned, 1);
        EXPECT_EQ(vehicle.unlockedLiveries, 0x1F);
    }
    EXPECT_EQ(module->vehicles.allUnlocked, 1);
    // The count goes on from the 2 above. Hub 1 was already open and still asks for a save, so the
    // total is 2 + 2 = 4 and not 3.
    EXPECT_EQ(CountPosted("SaveGameData"), 4);
}

TEST_F(MissionCommandTest, StartTutorialHoldsTheScriptAndTellsTheWorldsLogicAgentThroughPlayerZero)
{
    ASSERT_TRUE(console.Run("StartTUTORIAL 5")) << "no player: the hold alone";
    EXPECT_NE(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    // Lowered so that the second line has to raise the hold itself.
    console->ClearFlags(Console_Z::kFlagEngineHold);
    Game_Z& game = MakeLogicGame("TUTO", "GameLogicAgent_G");
    // The command reaches the logic agent by way of player 0, so the game needs a player before
    // the line runs.
    AddPlayer(game, {});
    ASSERT_TRUE(console.Run("StartTUTORIAL 5"));
    EXPECT_NE(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    const auto* logic = Get<LogicAgent_G>(module->FindAgentByOwner(game.GetHandle()));
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->lastPlayerCommand, 17);
    EXPECT_EQ(logic->lastCommandSlot, 0);
    EXPECT_EQ(logic->lastPlayerArguments[0], 5);
    // Only one number was on the line; the place of the next argument holds -1.
    EXPECT_EQ(logic->lastPlayerArguments[1], -1);
    EXPECT_EQ(Get<Player_G>(game.GetPlayer(0))->inputBlockCount, Player_G::kCommandBlockFrames)
        << "the player's controls are blocked for the next five records";
}

TEST_F(MissionCommandTest, TeleportToHubWithoutAnIndexTakesTheHubOfThePlayersMapZone)
{
    Game_Z& game = ShowGame();
    auto* terrain = dynamic_cast<GenWorldTerrain_Z*>(GeneratedWorldOf(game));
    if (terrain == nullptr)
        GTEST_SKIP() << "the game's world is not a generated terrain";
    // Zone 0 is the square from (0, 0) to (100, 100), zone 1 the one beside it in x.
    GenWorldPayload payload;
    // The points are numbered with z running fastest: 0 is (0, 0), 1 is (0, 100), 2 is (100, 0), 3
    // is (100, 100), 4 is (200, 0) and 5 is (200, 100). The edges below use these numbers.
    for (const float x : {0.0f, 100.0f, 200.0f})
        for (const float z : {0.0f, 100.0f})
            payload.zones.AddPoint(x, z);
    for (const auto& [a, b] : {std::pair{0, 1}, {1, 3}, {3, 2}, {2, 0}, {3, 5}, {5, 4}, {4, 2}})
        payload.zones.AddEdge(a, b);
    // Zones list edges by their order of adding, not points. Edge 2 joins points 3 and 2 along x =
    // 100 and belongs to both zones, as their common border.
    payload.zones.AddZone("WEST", {0, 1, 2, 3});
    payload.zones.AddZone("EAST", {2, 4, 5, 6});
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    payload.Write(writer);
    // Made only after the payload is written, since the vector may move its bytes while it grows
    // and an earlier pointer would go stale.
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(terrain->Load(reader));
    ASSERT_EQ(terrain->Zones().ZoneCount(), 2);
    HubInfo west;
    west.number = 0;
    west.spawn = {10.0f, 0.0f, 10.0f};
    HubInfo east;
    east.number = 1;
    east.spawn = {150.0f, 0.0f, 50.0f};
    east.target = {150.0f, 0.0f, 60.0f};
    HubInfo::List() = {west, east};
    // At (120, 40) the player stands in EAST, so with no index the line must choose the hub whose
    // spawn lies there, number 1.
    AddPlayer(game, {120.0f, 0.0f, 40.0f});
    ASSERT_TRUE(console.Run("TeleportToHub"));
    EXPECT_FLOAT_EQ(manipulator->ownRequest.targetX, 150.0f);
    EXPECT_FLOAT_EQ(manipulator->ownRequest.targetZ, 50.0f);
    EXPECT_STREQ(manipulator->GetTeleportLine(1), "StartHubHUD 1");

    // During a race the zone is the one of the race's reference point on the mission HUD.
    InGamePlayer_G* layer = MakePlayerLayer();
    layer->missionHud.present = 1;
    // The point (50, 50) lies in WEST although the player was put in EAST. The target x of 10, the
    // west hub's spawn, shows that the reference point decides and not the player's place.
    layer->missionHud.referenceX = 50.0f;
    layer->missionHud.referenceZ = 50.0f;
    Status()->state = 3;
    manipulator->EndTeleport();
    ASSERT_TRUE(console.Run("TeleportToHub"));
    EXPECT_FLOAT_EQ(manipulator->ownRequest.targetX, 10.0f);
    EXPECT_EQ(Status()->state, 0) << "the race is left";
}

TEST_F(MissionCommandTest, KillMissionDuringARaceClosesTheFogPostsTheMapNoticeAndClosesTheMapPage)
{
    ShowGame();
    MissionStatus_G* status = Status();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->host, nullptr);
    auto* visible = Get<VisibleObjectMgr_G>(module->GetWorldManager(WorldManagerSlot::VisibleObjects));
    ASSERT_NE(visible, nullptr);
    ASSERT_NE(visible->RaceList(), nullptr);
    // The race in progress is set to index 0 below, so the list needs at least one entry.
    visible->RaceList()->resize(1);
    InGamePlayer_G* layer = MakePlayerLayer();
    struct Case {
        int32_t unlockMode;
        size_t circlesLeft;
    };
    for (const Case c : {Case{0, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.unlockMode);
        // Empties what the round before left, so that the one circle opened below is the only one.
        // Mode 0 must then end with no circle and mode 2 with that one.
        layer->fog.Reset();
        layer->fog.unlockMode = c.unlockMode;
        layer->fog.Open(1.0f, 2.0f, 3.0f);
        // The page starts open and the notice at 0, the opposite of what the quit must leave.
        layer->mapHud.open = 1;
        layer->mapHud.notice = 0;
        status->state = 5;
        status->currentRace = 0;
        ASSERT_TRUE(console.Run("KillMission"));
        EXPECT_EQ(layer->fog.circles.GetCount(), c.circlesLeft) << "unlocked fog of war stays open";
        EXPECT_EQ(layer->mapHud.notice, 2);
        EXPECT_FLOAT_EQ(layer->mapHud.noticeTime, 5.0f);
        EXPECT_EQ(layer->mapHud.open, 0);
        char line[80];
        std::snprintf(line, sizeof(line), "map notice 2 5.00 open 0 fog circles %zu all 0 unlock %d\n", c.circlesLeft,
                      c.unlockMode);
        EXPECT_NE(GameLogText(*module).find(line), std::string::npos) << line;
    }
}

TEST_F(MissionCommandTest, AWonTutorialRaceMakesItsHubTheLastTutorialHubAndARecentOne)
{
    ShowGame();
    MissionStatus_G* status = Status();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->host, nullptr);
    EXPECT_FALSE(status->host->RecordTutorialWin(2)) << "no hub lists it";
    HubInfo hub;
    hub.SetName("CANYON");
    hub.number = 4;
    hub.tutorialRaces = {2};
    HubInfo::List().push_back(hub);
    ASSERT_TRUE(status->host->RecordTutorialWin(2));
    ASSERT_TRUE(status->host->RecordTutorialWin(2));
    const GameMgr_G& record = module->GetGameMgr();
    EXPECT_EQ(record.lastTutorialHub, hub.nameKey);
    EXPECT_EQ(record.recentHubs.Count(), 1) << "the same hub again only flags it";
    char line[96];
    // In the expected line, 4:1 is the hub's number, 4, followed by the flag that the repeated win
    // sets.
    std::snprintf(line, sizeof(line), "last tutorial hub %08x recent hubs 1 4:1\n", hub.nameKey);
    EXPECT_NE(GameLogText(*module).find(line), std::string::npos) << line;
}

TEST_F(MissionCommandTest, AfterAnOnlineRaceTheSignedInPlayerRejoinsFreeRideUnlessAnInviteJoinIsPending)
{
    ShowGame();
    MissionStatus_G* status = Status();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->host, nullptr);
    InGamePlayer_G* layer = MakePlayerLayer();
    EXPECT_FALSE(status->host->JoinFreeRideAfterRace()) << "no session manager";
    // This object is passed to nothing, yet the host finds it in the checks below, so making it is
    // what registers it. It must stay after the check that expects no session manager.
    NetworkGameSessionManager_G sessions;
    NetPlayManager_Z netPlay;
    ScopedSlot<NetPlayManager_Z> netPlaySlot{gData.netPlayManager, &netPlay};
    struct Case {
        const char* what;
        int32_t signIn;
        uint8_t inviteJoin;
        bool joins;
    };
    // Joining needs signInState 2 and no pending invitation. Only then is session state 6
    // requested and map notice 1 posted; the other rows must leave both at 0.
    const Case cases[] = {
        {"signed in", 2, 0, true},
        {"signed in, joining an invitation", 2, 1, false},
        {"not signed in", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        netPlay.signInState = c.signIn;
        sessions.inviteJoin[0] = c.inviteJoin;
        // Reset in each round, or the 6 requested by the first row would still be there in the
        // rows that must not join.
        sessions.requestedState = 0;
        layer->mapHud.notice = 0;
        EXPECT_EQ(status->host->JoinFreeRideAfterRace(), c.joins);
        EXPECT_EQ(sessions.requestedState, c.joins ? 6 : 0);
        EXPECT_EQ(layer->mapHud.notice, c.joins ? 1 : 0);
    }

    // Two values are set on the pause HUD and the third goes through the host. The log line shows
    // that they end up in one place, with edited left at 0.
    layer->pauseHud.rankedRace = 1;
    layer->pauseHud.keptVehicle = 2;
    status->host->SetOnlineRaceAdded(true);
    EXPECT_TRUE(status->host->OnlineRaceRanked());
    EXPECT_TRUE(status->host->OnlineRaceAdded());
    EXPECT_NE(GameLogText(*module).find("pause online ranked 1 edited 0 added 1 kept vehicle 2\n"), std::string::npos);
}

TEST_F(MissionCommandTest, BackToFreePlayPutsBothSelectorsAndThePilotActionOfThePlayersVehicleAt47)
{
    Game_Z& game = ShowGame();
    MissionStatus_G* status = Status();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->host, nullptr);
    InGamePlayer_G* layer = MakePlayerLayer();
    EXPECT_FALSE(status->host->ResumeFreePlay()) << "no vehicle agent for player 0";
    EXPECT_EQ(layer->missionHud.vignette, "");
    auto* car = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
    // The host is given no car. It finds this one once it is in the game's world and marked as a
    // player vehicle; the call before that had to fail.
    car->AddToWorld(game.GetWorld());
    car->isPlayerVehicle = 1;
    // The three fields start at 3, 40 and 38, so a 47 in each of them can come only from the call.
    car->selectors[0] = 3;
    car->selectors[1] = 40;
    car->pilotAction = 38; // a finish animation, which keeps the throttle shut
    EXPECT_TRUE(status->host->ResumeFreePlay());
    EXPECT_EQ(car->selectors[0], 47);
    EXPECT_EQ(car->selectors[1], 47);
    EXPECT_EQ(car->pilotAction, 47) << "the player drives again";
    EXPECT_EQ(layer->missionHud.vignette, "VIGNETTAGE");
    // Undoes AddToWorld while the game and its world still exist.
    car->RemoveFromWorld();
}

TEST_F(MissionCommandTest, AWonCareerRaceShowsItsUnlockListAndItsUnlocksOfKinds1023)
{
    ShowGame();
    MissionStatus_G* status = Status();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->host, nullptr);
    auto* visible = Get<VisibleObjectMgr_G>(module->GetWorldManager(WorldManagerSlot::VisibleObjects));
    ASSERT_NE(visible, nullptr);
    ASSERT_NE(visible->RaceList(), nullptr);
    visible->RaceList()->resize(2);
    std::snprintf((*visible->RaceList())[0].name, sizeof(MissionInfo::name), "%s", "Dust Run");
    std::snprintf((*visible->RaceList())[1].name, sizeof(MissionInfo::name), "%s", "Canyon");
    InGamePlayer_G* layer = MakePlayerLayer();
    // Each rule: its target's kind and the requirement, a career race (by index) or a level.
    struct Rule {
        int32_t targetKind;
        int32_t careerRace;
    };
    // The numbers after kinds in the expected lines are places in this table, for vehicle, career
    // and hub targets in that order. For race 0, rule 3 is the first vehicle, so rule 5 is passed
    // over, then come 4 and 2. The fourth number stays -1, since rule 6 asks for a level and not a
    // race. Race 1 meets rule 1 alone.
    const Rule rules[] = {{UnlockCondition::kLevel, 0},   {UnlockCondition::kVehicle, 1},
                          {UnlockCondition::kHub, 0},     {UnlockCondition::kVehicle, 0},
                          {UnlockCondition::kCareer, 0},  {UnlockCondition::kVehicle, 0},
                          {UnlockCondition::kMission, -1}};
    for (const Rule& rule : rules) {
        UnlockEntry entry;
        entry.target.kind = rule.targetKind;
        entry.requirement.kind = rule.careerRace >= 0 ? UnlockCondition::kCareer : UnlockCondition::kLevel;
        entry.requirement.value2 = rule.careerRace >= 0 ? rule.careerRace : 0;
        module->Progression().rules.Add(entry);
    }
    struct Case {
        const char* race;
        const char* line;
    };
    const Case cases[] = {
        {"DUST RUN", "race unlocks vehicle -1 list 0 kinds 3 4 2 -1 notices 0 1 pilot liveries 0\n"},
        {"Canyon", "race unlocks vehicle -1 list 1 kinds 1 -1 -1 -1 notices 0 1 pilot liveries 0\n"},
        {"Nowhere", "race unlocks vehicle -1 list -1 kinds -1 -1 -1 -1 notices 0 0 pilot liveries 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        MissionInfo race;
        std::snprintf(race.name, sizeof(race.name), "%s", c.race);
        // 99 is none of the expected results 0, 1 and -1, so an entry the call failed to write
        // would show in the log line.
        layer->missionHud.unlocks.listEntry = 99;
        status->host->ShowRaceUnlocks(race);
        EXPECT_NE(GameLogText(*module).find(c.line), std::string::npos) << c.line;
    }
}

TEST_F(MissionCommandTest, AWonCareerRaceShowsTheVehicleItUnlocksOnTheMissionHud)
{
    ShowGame();
    MissionStatus_G* status = Status();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->host, nullptr);
    InGamePlayer_G* layer = MakePlayerLayer();
    module->vehicles.entries.resize(4);
    // The race is called DUST RUN below and still meets these keys, so the match ignores case.
    module->vehicles.entries[2].rewardRaceKey = NameKeyOf("Dust Run");
    module->vehicles.entries[3].rewardRaceKey = NameKeyOf("Dust Run");
    module->pilotLiveries.Add("CHEST2", 1, 0, "Dust Run");
    module->pilotLiveries.Add("CHEST2", 2, 0, "Dust Run");
    struct Case {
        const char* race;
        int32_t vehicle;
        const char* line;
    };
    // Two vehicles of one reward race go one per end of the race; its liveries go at once.
    for (const Case c : {Case{"DUST RUN", 2, "race unlocks vehicle 2 list -1 kinds -1 -1 -1 -1 notices 1 0 pilot liveries 2\n"},
                         Case{"DUST RUN", 3, "race unlocks vehicle 3 list -1 kinds -1 -1 -1 -1 notices 1 0 pilot liveries 0\n"},
                         Case{"DUST RUN", -1, "race unlocks vehicle -1 list -1 kinds -1 -1 -1 -1 notices 0 0 pilot liveries 0\n"},
                         Case{"Canyon", -1, "race unlocks vehicle -1 list -1 kinds -1 -1 -1 -1 notices 0 0 pilot liveries 0\n"}}) {
        SCOPED_TRACE(c.race);
        MissionInfo race;
        std::snprintf(race.name, sizeof(race.name), "%s", c.race);
        // Each call uses up what it shows, so the order of the rows matters. The first takes
        // vehicle 2 and both liveries, the second vehicle 3 and no livery, and the third finds
        // nothing left and answers like a race without rewards.
        status->host->ShowRaceUnlocks(race);
        EXPECT_EQ(layer->missionHud.unlocks.vehicle, c.vehicle);
        EXPECT_NE(GameLogText(*module).find(c.line), std::string::npos) << c.line;
    }
}
