/*
 * Runs the game's console commands for teleports, missions, balances and fog of war, and checks
 * both the answer and the state left behind. A line goes through the console to the command, which
 * changes the level manipulator, the module's command state, the shop or the player layer; the
 * tests then read those directly. A false answer stands for a refused line, but a true one does
 * not prove that anything happened, as the ignored teleport shows.
 */
#include "game/module/GameMissionCommands.h"

#include "engine/kernel/Console_Z.h"
#include "game/career/HubInfo.h"
#include "game/module/GameLog.h"
#include "game/module/LogicAgent_G.h"
#include "tests/game/module/LevelAgentFixture.h"

#include <cstdint>
#include <string>

namespace {

class MissionCommandTest : public LevelAgentFixture {
protected:
    // The hub list is static, so it is emptied before and after a test. The menu commands leave
    // the console's hold flag set, which the destructor takes away again.
    MissionCommandTest() { HubInfo::List().clear(); }
    ~MissionCommandTest() override
    {
        HubInfo::List().clear();
        console->ClearFlags(Console_Z::kFlagEngineHold);
    }

    // The fog commands find the layer through the module, so creating it is not enough: it must
    // also be set there.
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
    // A heading of 0 must be told apart from no heading: "TLP 100 200 0" keeps 0, while the line
    // with two numbers gets half a turn.
    for (const Case& c :
         {Case{"TeLePort 100 200", 3.1415927f}, Case{"TLP 100 200 0", 0.0f}, Case{"TLP 100 200 1.5", 1.5f}}) {
        // A teleport still running from the row before would make the next line be ignored.
        manipulator->EndTeleport();
        ASSERT_TRUE(console.Run(c.line)) << c.line;
        // The request may have been started at once or still be waiting; either is accepted.
        EXPECT_TRUE(manipulator->IsTeleportBusy() || manipulator->requestPending != 0) << c.line;
        EXPECT_FLOAT_EQ(manipulator->ownRequest.targetX, 100.0f) << c.line;
        EXPECT_FLOAT_EQ(manipulator->ownRequest.targetZ, 200.0f) << c.line;
        EXPECT_FLOAT_EQ(manipulator->ownRequest.heading, c.heading) << c.line;
    }
}

TEST_F(MissionCommandTest, ATeleportAskedWhileOneRunsIsIgnored)
{
    manipulator->teleportState = LevelManipulator_G::kGenerating;
    // The line still answers true although it is ignored, so the caller cannot tell from the
    // result.
    ASSERT_TRUE(console.Run("TLP 5 6"));
    EXPECT_FLOAT_EQ(manipulator->ownRequest.targetX, 0.0f);
    EXPECT_EQ(manipulator->teleportState, LevelManipulator_G::kGenerating);
}

TEST_F(MissionCommandTest, AfterTeleportLinesKeepFourTheLastReplacedByTheNewest)
{
    // Five lines meet four places: Line1 to Line3 stay, and Line5 takes the place of Line4.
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
    ASSERT_TRUE(console.Run("GotoDummyTeleport Camp"));
    // 0xFFFF marks a selection by name. Choosing a number empties the name, so the two ways never
    // hold at once in this state.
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
    EXPECT_FALSE(console.Run("TeleportToHub"));
    EXPECT_FALSE(console.Run("TeleportToHub 0"));
    // The refused lines must not have queued any command for after a teleport.
    EXPECT_EQ(manipulator->GetTeleportLineCount(), 0);

    HubInfo hub;
    hub.number = 7;
    hub.spawn = {10.0f, 0.0f, 20.0f};
    hub.target = {20.0f, 0.0f, 20.0f};
    HubInfo::List().push_back(hub);
    // The argument 0.4 selects the only hub in the list. The queued StartHubHUD line carries the
    // hub's own number 7, not the argument.
    ASSERT_TRUE(console.Run("TeleportToHub 0.4"));
    EXPECT_FLOAT_EQ(manipulator->ownRequest.targetX, 10.0f);
    EXPECT_FLOAT_EQ(manipulator->ownRequest.targetZ, 20.0f);
    // The target lies 10 units along +x from the spawn point, and headings count from +z, so the
    // angle is a quarter turn.
    EXPECT_FLOAT_EQ(manipulator->ownRequest.heading, 1.5707964f) << "facing +x";
    ASSERT_EQ(manipulator->GetTeleportLineCount(), 3);
    EXPECT_STREQ(manipulator->GetTeleportLine(0), "RemoveAllMaterialLib");
    EXPECT_STREQ(manipulator->GetTeleportLine(1), "StartHubHUD 7");
    EXPECT_STREQ(manipulator->GetTeleportLine(2), "TeleportNeedFadeAtEnd");
}

TEST_F(MissionCommandTest, TheGameLogShowsTheTeleportTheDummyAndTheYurns)
{
    ASSERT_TRUE(console.Run("TLP 100 200 0"));
    ASSERT_TRUE(console.Run("AddCommandAfterTeleport GAMEStarted"));
    ASSERT_TRUE(console.Run("GotoDummyTeleport Camp"));
    ASSERT_TRUE(console.Run("UnlockAll"));
    // The log is made from the state the four commands left. The dummy's 65535 is the 0xFFFF that
    // a selection by name sets.
    const std::string text = GameLogText(*module);
    for (const char* part : {"teleport request 100.00 200.00 heading 0.0000", "after teleport GAMEStarted",
                             "teleport dummy 65535 name Camp", "yurns 99999999"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST_F(MissionCommandTest, MenuAsksHoldTheConsoleAndOpenTheirKindOnPlayingGames)
{
    // Both games have a logic agent with its own menu manager, so the test can tell whether an ask
    // reached the wrong one.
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
        // The flag is cleared for each row; otherwise the second row would pass on what the first
        // one left.
        console->ClearFlags(Console_Z::kFlagEngineHold);
        // -1 is none of the kinds asked for, so a menu opened by mistake would show.
        menuLogic->GetMenuManager()->lastKind = -1;
        ASSERT_TRUE(console.Run(c.line)) << c.line;
        EXPECT_NE(console->Flags() & Console_Z::kFlagEngineHold, 0u) << c.line;
        EXPECT_EQ(logic->GetMenuManager()->lastKind, c.kind) << c.line;
        EXPECT_EQ(logic->GetMenuManager()->lastParams.values[0], 42) << c.line;
        EXPECT_EQ(logic->pausePlayer, 0) << c.line;
        EXPECT_EQ(menuLogic->GetMenuManager()->lastKind, -1) << "menus of the front end stay shut: " << c.line;
        // The ask leaves its game paused, which must end before the next row asks again.
        EndPause();
    }
}

TEST_F(MissionCommandTest, MissionCommandsAnswerAsTheirRowsSay)
{
    struct Case {
        const char* line;
        bool result;
    };
    // The rows run in order on one module with no mission set up. Checkpoint filters of 3 and -1
    // are refused, as is a missing or surplus argument. Winning or losing the current mission
    // answers true even so, while restarting it answers false.
    const Case cases[] = {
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
    ASSERT_TRUE(console.Run("MissionFilter 7.9"));
    // The value loses its fraction, 7.9 becoming 7, and the span is 3000 unless a second number is
    // given. Without numbers the command switches the filter off.
    EXPECT_EQ(state.raceFilterOn, 1);
    EXPECT_EQ(state.raceFilterValue, 7);
    EXPECT_EQ(state.raceFilterSpan, 3000);
    ASSERT_TRUE(console.Run("MissionFilter 1 250"));
    EXPECT_EQ(state.raceFilterSpan, 250);
    ASSERT_TRUE(console.Run("MissionFilter"));
    EXPECT_EQ(state.raceFilterOn, 0);
}

TEST(YurnBalance, UnlockAllReplacesSmallBalancesAndAddsToOthersWithoutOverflow)
{
    struct Case {
        int32_t before;
        int32_t after;
    };
    // Among these rows, balances from -99999999 to -1 have 99999999 added: -50 gives 99999949, and
    // -99999999 gives 0. The others become 99999999 outright, so the largest int does not
    // overflow. The smallest int is written as a difference because 2147483648 does not fit an
    // int.
    const Case cases[] = {
        {500, 99999999}, {0, 99999999},          {-50, 99999949}, {2147483647, 99999999},
        {-1, 99999998},  {-100000000, 99999999}, {-99999999, 0},  {-2147483647 - 1, 99999999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedYurnBalance(c.before), c.after) << c.before;
}

TEST_F(MissionCommandTest, LockAllStateRaisesTheBalanceOnlyWhenItTurnsOn)
{
    module->commands.yurnBalance = -50;
    ASSERT_TRUE(console.Run("SwitchLockAllState"));
    EXPECT_EQ(module->commands.yurnBalance, 99999949);
    // Switching off must not raise the balance again; a second raise would replace it by 99999999,
    // as it does with the 500 below.
    ASSERT_TRUE(console.Run("SwitchLockAllState"));
    EXPECT_EQ(module->commands.lockAll, 0);
    EXPECT_EQ(module->commands.yurnBalance, 99999949);
    module->commands.yurnBalance = 500;
    ASSERT_TRUE(console.Run("UnlockAll"));
    EXPECT_EQ(module->commands.yurnBalance, 99999999);
}

TEST_F(MissionCommandTest, BuyAllAndBeRichReachTheExtrasShop)
{
    ExtrasShop_G& shop = module->extrasShop;
    // Kind 8 is the one that BuyAll must leave unbought; the other three are bought.
    for (int32_t kind : {16, 32, 64, 8})
        shop.Add({kind, 0});
    ASSERT_TRUE(console.Run("BuyAll"));
    for (const ExtrasShop_G::Purchase& purchase : shop.Purchases())
        EXPECT_EQ(purchase.bought, purchase.kind == 8 ? 0 : 1) << purchase.kind;
    EXPECT_EQ(shop.changed, 1);
    // Cleared by hand, so that the flag seen after BeRich comes from BeRich.
    shop.changed = 0;
    ASSERT_TRUE(console.Run("BeRich"));
    EXPECT_EQ(shop.balance, 1000000);
    EXPECT_EQ(shop.changed, 1);
}

TEST_F(MissionCommandTest, FogOfWarCommandsNeedPlayerZerosLayer)
{
    // No layer has been set yet, so even lines with complete arguments are refused.
    for (const char* line :
         {"ResetFogOfWar", "OpenFogOfWar 1 2 3", "OpenAllFogOfWar", "CloseFogOfWar", "UnlockFogOfWar", "SaveFogOfWar"})
        EXPECT_FALSE(console.Run(line)) << line;
    InGamePlayer_G* layer = MakePlayerLayer();
    // Opening a circle takes three numbers, of which the last is the radius.
    EXPECT_FALSE(console.Run("OpenFogOfWar 1 2"));
    ASSERT_TRUE(console.Run("OpenFogOfWar 1 2 3"));
    ASSERT_EQ(layer->fog.circles.GetCount(), 1u);
    EXPECT_FLOAT_EQ(layer->fog.circles[0].radius, 3.0f);
    ASSERT_TRUE(console.Run("OpenAllFogOfWar"));
    EXPECT_EQ(layer->fog.allOpen, 1);
    ASSERT_TRUE(console.Run("UnlockFogOfWar"));
    EXPECT_EQ(layer->fog.unlockMode, 2);
    ASSERT_TRUE(console.Run("CloseFogOfWar"));
    // Closing undoes both ways of opening: the flag that opens everything and the single circles.
    EXPECT_EQ(layer->fog.allOpen, 0);
    EXPECT_EQ(layer->fog.circles.GetCount(), 0u);
    EXPECT_TRUE(console.Run("SaveFogOfWar"));
}
