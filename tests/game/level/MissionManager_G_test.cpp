/*
 * Checks the mission manager of a level in play whose registry holds no missions: its resets, its
 * lookups, its pending success menu and the bytes that hold play back. The tests write the
 * manager's fields directly, call one notification or update, and read the fields or the console
 * queue afterwards. The busy byte stops both gameplay and the success menu, while the start hold
 * is a separate byte cleared by other events. Non-default values are set first, so that a reset
 * leaves a visible trace.
 */
#include "game/level/MissionManager_G.h"

#include "game/commands/GameLog.h"
#include "game/level/LoadingDraw_C.h"
#include "tests/support/LevelAgentFixture.h"

#include <string>

namespace {

/// A level in play past its first quarter second, with nothing holding play, and the game's
/// mission manager.
class MissionManagerTest : public LevelAgentFixture {
protected:
    MissionManagerTest()
    {
        Define({"AddLevel MENU WMENU 0 0", "AddLevel ONE WONE 0 0", "AddCharacter CAR"});
        missions = Get<MissionManager_G>(module->GetGameManager(GameManagerSlot::Mission));
        Game_Z& game = MakeLogicGame("WONE", "GameLogicAgent_G");
        AddPlayer(game, {0.0f, 0.0f, 0.0f});
        // Both the clock and the end of loading matter: either one could otherwise count as a
        // reason to hold play, and the suspend checks start from a level that runs freely.
        level->clock = 1.0f;
        Get<LoadingDraw_C>(module->GetGameManager(GameManagerSlot::LoadingDraw))->EndLoading();
        // Drops the lines queued while building the game. Several tests expect an empty queue, and
        // Update waits while the console is busy.
        ReleaseConsoleInterp();
    }

    MissionManager_G* missions = nullptr;
};

} // namespace

TEST_F(MissionManagerTest, InitLowersKindZerosPriorityAndClearsTheBytesButNotTheOtherOptions)
{
    // These two options must survive Init, unlike the bytes set after them.
    missions->kindOptions[1].priority = 5;
    missions->kindOptions[0].flags[0] = 1;
    missions->busy = 1;
    missions->startHold = 1;
    missions->keepLoadingDisplay = 1;
    missions->launchMode = 2;
    missions->successMission = 7;
    missions->successMenuKind = 3;
    missions->levelValue = 4;
    ManipulatorManager_Z* scheduler = gData.manipulatorManager;
    gData.manipulatorManager = nullptr;  // a second Init must not join the scheduler twice
    missions->Init();
    gData.manipulatorManager = scheduler;

    EXPECT_EQ(missions->kindOptions[0].priority, 0);
    EXPECT_EQ(missions->kindOptions[1].priority, 5);
    EXPECT_EQ(missions->kindOptions[0].flags[0], 1);
    EXPECT_EQ(missions->busy, 0);
    EXPECT_EQ(missions->startHold, 0);
    EXPECT_EQ(missions->keepLoadingDisplay, 0);
    EXPECT_EQ(missions->launchMode, 0);
    EXPECT_EQ(missions->successMission, 0);
    // The success menu kind returns to 11, not to zero; it is the kind that leads to the success
    // menu in Update.
    EXPECT_EQ(missions->successMenuKind, 11);
    EXPECT_EQ(missions->levelValue, 0);
}

TEST_F(MissionManagerTest, TheEmptyRegistryFindsStartsAndWinsNothing)
{
    // Zero and a negative number are included because neither may be taken for a valid record.
    // Lookups answer -1 or null, and StartMission must cope with an unknown record without queuing
    // a line.
    for (const int32_t record : {0, 1, 42, -3}) {
        EXPECT_EQ(missions->FindMissionIndex(record), -1) << record;
        EXPECT_EQ(missions->FindMission(record), nullptr) << record;
        missions->StartMission(record);
        EXPECT_FALSE(missions->WinMission(record)) << record;
    }
    missions->LoseCurrentMission();
    EXPECT_EQ(missions->MissionCount(), 0u);
    EXPECT_FALSE(missions->HasCurrentMission());
    EXPECT_EQ(missions->GetCurrentMissionRecord(), 0);
    EXPECT_FALSE(missions->BlocksEventVolume());
    EXPECT_TRUE(Posted().empty());
}

TEST_F(MissionManagerTest, KeepLoadingDisplayAnswersTrueOnceAndALevelChangeClearsTheLevelValue)
{
    EXPECT_FALSE(missions->KeepsLoadingDisplay());
    missions->keepLoadingDisplay = 1;
    // Asking also consumes the byte: the first call answers true and clears it, so a caller must
    // keep the answer instead of asking twice.
    EXPECT_TRUE(missions->KeepsLoadingDisplay());
    EXPECT_FALSE(missions->KeepsLoadingDisplay());

    missions->levelValue = 9;
    missions->OnLevelChange(1);
    EXPECT_EQ(missions->levelValue, 0);
}

TEST_F(MissionManagerTest, ThePendingSuccessMenuWaitsForPlayAndAnIdleConsole)
{
    // Kind 11 is in force here. The mission number stays pending through both refusals, so the
    // menu is delayed and not lost.
    missions->successMission = 12;
    missions->busy = 1;
    missions->Update(0.02f);
    EXPECT_TRUE(Posted().empty()) << "play is suspended";
    EXPECT_EQ(missions->successMission, 12);

    missions->busy = 0;
    // Any waiting line makes the console busy. Without the release that follows, the next Update
    // would be held back as well.
    module->PostLine("StillRunning");
    missions->Update(0.02f);
    EXPECT_EQ(missions->successMission, 12) << "the console runs a script";
    ReleaseConsoleInterp();

    missions->Update(0.02f);
    EXPECT_EQ(Posted(), std::vector<std::string>{"AskMenuSave 12 MENU_MISSIONSUCCESS"});
    EXPECT_EQ(missions->successMission, 0);

    ReleaseConsoleInterp();
    missions->successMission = 5;
    // Kind 13 has no console line, but the pending number is still consumed. It would otherwise be
    // looked at again on each update.
    missions->successMenuKind = 13;
    missions->Update(0.02f);
    EXPECT_TRUE(Posted().empty()) << "another menu kind queues nothing";
    EXPECT_EQ(missions->successMission, 0);
}

TEST_F(MissionManagerTest, TheBusyByteSuspendsPlayUntilTheWorldStartUpOrARelinkClearsIt)
{
    EXPECT_FALSE(IsGameplaySuspended(level));
    missions->busy = 1;
    EXPECT_TRUE(IsGameplaySuspended(level));
    missions->NotifyWorldStarted();
    EXPECT_FALSE(IsGameplaySuspended(level));

    missions->busy = 1;
    // An empty handle is enough: the byte is cleared whichever player was relinked.
    missions->NotifyPlayerRelinked(Handle_Z());
    EXPECT_EQ(missions->busy, 0);
    missions->busy = 1;
    missions->keepLoadingDisplay = 1;
    missions->levelValue = 3;
    missions->Reinit();
    EXPECT_EQ(missions->busy, 0);
    EXPECT_EQ(missions->keepLoadingDisplay, 0);
    EXPECT_EQ(missions->levelValue, 0);

    // The start hold has its own two ways out, the level start and a restart, and is set again
    // between them so that each is proved separately.
    missions->startHold = 1;
    missions->NotifyLevelStarted(Handle_Z());
    EXPECT_EQ(missions->startHold, 0);
    missions->startHold = 1;
    missions->NotifyRestart();
    EXPECT_EQ(missions->startHold, 0);
}

TEST_F(MissionManagerTest, TheGameLogShowsTheManagersOptionsAndBytes)
{
    missions->busy = 1;
    missions->launchMode = 2;
    missions->successMission = 6;
    const std::string text = GameLogText(*module);
    // The whole line is matched as one text, so the order and wording of the fields are part of
    // the check. The values 1, 2 and 6 are the ones set above; the rest are defaults.
    EXPECT_NE(text.find("missions 0 level value 0 busy 1 start hold 0 keep loading 0 launch mode 2 success 6 kind 11"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  mission kind 0 display 0 priority 0 flags 0 0 1 1 0 0 1 1 0 1 1 0 spare 0 save results 1"),
              std::string::npos);
    EXPECT_NE(text.find("  mission kind 1 display 0 priority 1 flags"), std::string::npos);
}
