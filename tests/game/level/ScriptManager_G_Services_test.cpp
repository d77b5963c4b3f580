/*
 * Runs the module's smaller services one at a time against a module that already knows two levels
 * and one character. Each test drives the module directly or through a console command, then reads
 * the result from return values, from level and manager records, or from the log and the posted
 * commands. The fixture's constructor runs the definitions first, so level 0 is MENU, level 1 is
 * ONE and character 0 is Hero throughout. Managers are fetched from the module by slot, so a test
 * can change their fields and see the module's next answer change.
 */
#include "engine/text/TextLanguage.h"
#include "game/career/CareerClasses.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "tests/support/LevelFlowFixture.h"

#include <string>

namespace {

class ModuleServicesTest : public LevelFlowFixture {
protected:
    // The order of these lines fixes the indices the tests rely on: Level(0) is MENU, Level(1) is
    // ONE, and a level made later gets index 2.
    ModuleServicesTest() { Define({"AddLevel MENU WMENU 0 0", "AddLevel ONE WONE 0 0", "AddCharacter Hero"}); }

    // Appends a new group to the module's list, so the first call makes group 0 and the second
    // group 1, the indices PickDialogLine takes.
    DialogGroup_G& AddDialogGroup()
    {
        const Handle_Z handle = classes->NewObjectAutoName("DialogGroup_G");
        module->DialogGroups().Add(handle);
        return *Get<DialogGroup_G>(handle);
    }

    VibrationManager_C* Vibration() { return Get<VibrationManager_C>(module->GetGameManager(GameManagerSlot::Vibration)); }
};

} // namespace

TEST_F(ModuleServicesTest, CharactersAreFoundWithoutRegardToCaseAndUnknownOnesAreLogged)
{
    struct Case {
        const char* name;
        int32_t index;
    };
    // "Heroes" begins with a known name and still gives -1, so the whole name has to match; an
    // empty name matches nothing either.
    for (const Case& c : {Case{"Hero", 0}, Case{"HERO", 0}, Case{"hero", 0}, Case{"Heroes", -1}, Case{"", -1}})
        EXPECT_EQ(module->FindCharacter(c.name), c.index) << c.name;
    EXPECT_TRUE(HasLog("Unknown perso : Heroes"));
}

TEST_F(ModuleServicesTest, ADialogueLineIsPickedAmongTheGroupsLines)
{
    DialogGroup_G& single = AddDialogGroup();
    module->PickDialogLine(0, 31);
    ASSERT_EQ(single.lines.GetCount(), 1u);
    EXPECT_EQ(single.lines[0], 31);
    EXPECT_EQ(single.next, 0) << "a group of one line always says it";

    DialogGroup_G& three = AddDialogGroup();
    // The pick may differ from round to round, so the test checks its range and not a value. The
    // upper bound is read again after each call because the call also changes the group's lines.
    for (int32_t round = 0; round < 20; ++round) {
        module->PickDialogLine(1, round);
        EXPECT_GE(three.next, 0);
        EXPECT_LT(three.next, static_cast<int32_t>(three.lines.GetCount()));
    }
    // Only groups 0 and 1 exist here, so 5 lies past the end and -1 before the start.
    module->PickDialogLine(5, 1);
    module->PickDialogLine(-1, 1);
    EXPECT_EQ(single.lines.GetCount(), 1u) << "a group index out of range changes nothing";
}

TEST_F(ModuleServicesTest, IsModeIsFalseInTheStoryAndTrueForAnyDemoInTheDemos)
{
    struct Case {
        const char* modeName;
        int32_t mode;
        bool expected;
    };
    // Mode 3 holds in both demos, mode 1 only in the preview and mode 2 only in the public demo.
    // In the story even mode 3 is false.
    const Case cases[] = {
        {"Story", 3, false},           {"Story", 0, false},          {"Demo_PREVIEW", 3, true},
        {"Demo_PREVIEW", 1, true},     {"Demo_PREVIEW", 2, false},   {"Demo_PublicDemo", 3, true},
        {"Demo_PublicDemo", 2, true},  {"Demo_PublicDemo", 1, false},
    };
    for (const Case& c : cases) {
        module->SetGameTscFolder("Game", c.modeName);
        EXPECT_EQ(module->IsGameMode(c.mode), c.expected) << c.modeName << " " << c.mode;
    }
}

TEST_F(ModuleServicesTest, AMovedNodeIsRecordedOnceAndGoesBackToItsFirstParent)
{
    Game_Z& game = MakeGame("WONE");
    Node_Z* root = RootOf(game);
    Node_Z& first = MakeNode(root);
    Node_Z& node = MakeNode(&first);
    Node_Z& second = MakeNode(root);
    Node_Z& third = MakeNode(root);

    // The node goes from first to second, then to third, then to third again. One record has to
    // cover all three calls, and it must keep first as the parent to return to, not second, which
    // was merely the last stop.
    module->MoveNodeUnder(node.GetHandle(), second.GetHandle(), true);
    EXPECT_EQ(node.parent, &second);
    module->MoveNodeUnder(node.GetHandle(), third.GetHandle(), false);
    EXPECT_EQ(node.parent, &third);
    module->MoveNodeUnder(node.GetHandle(), third.GetHandle(), false);
    EXPECT_EQ(module->MovedNodeCount(), 1u);

    Node_Z& fixed = MakeNode(&first);
    // The flag is set once the node already hangs under first, so the refused move has a parent to
    // leave unchanged and adds no record.
    fixed.SetFlagsTree(ScriptManager_G::kUnmovableNodeFlag);
    module->MoveNodeUnder(fixed.GetHandle(), second.GetHandle(), true);
    EXPECT_EQ(fixed.parent, &first) << "an unmovable node stays";
    EXPECT_EQ(module->MovedNodeCount(), 1u);

    // Restoring also empties the list, so a later move would record its parent afresh.
    module->RestoreMovedNodes();
    EXPECT_EQ(node.parent, &first);
    EXPECT_EQ(module->MovedNodeCount(), 0u);
}

TEST_F(ModuleServicesTest, SelectingALanguageSetsMilesForTheEnglishSpeakingIdsOnly)
{
    for (const int32_t id : {1, 2, 10, 19, 20, 21, 0}) {
        LanguageRecord record;
        record.id = id;
        // Every record gets the same value here, so the different units expected below can only
        // come from the id.
        record.values[1] = 1;
        module->Languages().Add(record);
    }
    struct Case {
        int32_t id;
        uint8_t miles;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 0}, Case{10, 1}, Case{19, 1}, Case{20, 1}, Case{21, 0}, Case{0, 0}}) {
        EXPECT_TRUE(module->SelectLanguage(c.id)) << c.id;
        EXPECT_EQ(module->GetUnitsFlag(), c.miles) << c.id;
        EXPECT_EQ(module->GetSavedUnitsFlag(), c.miles) << c.id;
    }
    // Language 1 sets the flag to 1 first. Had it been 0, a failed selection that cleared the
    // units would look the same as one that kept them.
    ASSERT_TRUE(module->SelectLanguage(1));
    EXPECT_FALSE(module->SelectLanguage(7)) << "no record has that id";
    EXPECT_EQ(module->GetUnitsFlag(), 1) << "an unknown id keeps the units";
    module->SetUnitsFromLanguage();
    // The system language depends on the machine running the test, so the expected flag is worked
    // out from it and not written as a number.
    EXPECT_EQ(module->GetUnitsFlag(), ScriptManager_G::IsMilesLanguage(GetSystemLanguage()) ? 1 : 0);
    ASSERT_TRUE(module->SelectLanguage(1));
    // 100 km * 0.6213712 = 62.13712 miles; the second function takes metres, so 1000 m gives the
    // miles of a single kilometre.
    EXPECT_FLOAT_EQ(ScriptManager_G::KmToMiles(100.0f), 62.13712f);
    EXPECT_FLOAT_EQ(ScriptManager_G::MetresToMiles(1000.0f), 0.6213712f);
}

TEST_F(ModuleServicesTest, GetMemoryStatsWritesTheLinesOfTheLevelsThatKeepStatistics)
{
    LevelData_G* one = Level(1);
    one->statisticsFlag = 1;
    // Byte counts are printed in units of 1048576 with two decimals: 2 * 1048576 becomes 2.00 and
    // 524288 becomes 0.50. The count 7 is printed as it is.
    one->statisticsBytes[0] = 2u * 1048576u;
    one->statisticsBytes[1] = 524288u;
    one->statisticsCount = 7;
    EXPECT_TRUE(console.Run("GetMemoryStats"));
    EXPECT_TRUE(HasLog("ONE : 2.00 0.50 7"));
    EXPECT_FALSE(HasLog("MENU :")) << "a level without its statistics byte writes nothing";
}

TEST_F(ModuleServicesTest, TheCompletionRatioCountsDoneMissionsAndIsZeroWithoutMissions)
{
    EXPECT_FLOAT_EQ(module->CompletionRatio(), 0.0f) << "no mission: nothing to divide by";
    EXPECT_FLOAT_EQ(module->CountedCompletionRatio(), 0.0f);
    LevelMissionEntry done;
    done.sets[0].done = 1;
    // Each level gets one done and one open mission, in opposite order, so the ratio is 2 / 4 =
    // 0.5 and doesn't depend on where the done entry stands.
    Level(1)->progress.missions.Add(done);
    Level(1)->progress.missions.Add(LevelMissionEntry{});
    Level(0)->progress.missions.Add(LevelMissionEntry{});
    Level(0)->progress.missions.Add(done);
    EXPECT_FLOAT_EQ(module->CompletionRatio(), 0.5f);
    EXPECT_FLOAT_EQ(module->CountedCompletionRatio(), 0.5f);

    auto* missions = Get<MissionManager_G>(module->GetGameManager(GameManagerSlot::Mission));
    // Launch mode 2 reads sets[1], and the entries above set done in sets[0] alone, so no mission
    // counts as done.
    missions->launchMode = 2;
    EXPECT_FLOAT_EQ(module->CompletionRatio(), 0.0f) << "a launch mode reads the other done byte";
    // Back to mode 0, where the ratio was 0.5, so that the zero below can come only from the
    // kind's flag. The entries have the default kind, so clearing it leaves nothing to count and
    // the result must be 0, not a division by zero.
    missions->launchMode = 0;
    missions->kindOptions[0].flags[9] = 0;
    EXPECT_FLOAT_EQ(module->CountedCompletionRatio(), 0.0f) << "kind 0 no longer counts";
}

TEST_F(ModuleServicesTest, VibrationStartsOnlyAfterTheGameStartedAndWhileItIsOn)
{
    VibrationManager_C* vibration = Vibration();
    ASSERT_NE(vibration, nullptr);
    EXPECT_FALSE(module->Vibrate(1, Handle_Z(), 0, 1.0f)) << "before GAMEStarted";
    ASSERT_TRUE(console.Run("GAMEStarted"));
    EXPECT_TRUE(module->Vibrate(1, Handle_Z(), 0, 1.0f));
    EXPECT_EQ(vibration->running, 1);

    module->EnableVibration();
    EXPECT_TRUE(vibration->IsActive());
    // Counted from here because earlier calls may already have stopped vibrations; only the two
    // stops made by DisableVibration matter.
    const int32_t stopsBefore = vibration->stopAllCount;
    module->DisableVibration();
    EXPECT_EQ(vibration->on, 0);
    EXPECT_EQ(vibration->running, 0);
    EXPECT_FALSE(vibration->IsActive());
    EXPECT_EQ(vibration->stopAllCount, stopsBefore + 2) << "stopped before and after the deactivation";
    EXPECT_FALSE(module->Vibrate(1, Handle_Z(), 0, 1.0f)) << "vibration is off";

    // Switching vibration on again is enough: the game's start is remembered and GAMEStarted need
    // not run a second time.
    module->EnableVibration();
    EXPECT_EQ(vibration->on, 1);
    EXPECT_TRUE(module->Vibrate(2, Handle_Z(), 1, 0.5f));
}

TEST_F(ModuleServicesTest, LevelLookUpsAnswerPositionsAndNullWhenNothingMatches)
{
    const Handle_Z made = module->NewLevel();
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(module->LevelIndex(made), 2);
    EXPECT_EQ(module->LevelIndex(Handle_Z()), -1);
    // Kind 1 makes the new level a menu level. ONE stands between the two menu levels and is
    // skipped, so the second menu level is the one at index 2.
    Get<LevelData_G>(made)->kind = 1;
    EXPECT_EQ(module->NthMenuLevel(0), module->Levels()[0]);
    EXPECT_EQ(module->NthMenuLevel(1), made);
    EXPECT_TRUE(module->NthMenuLevel(2).IsNull());

    Level(1)->progress.missions.Add(LevelMissionEntry{});
    EXPECT_EQ(module->LevelOfMission(&Level(1)->progress.missions[0]), module->Levels()[1]);
    // The stray entry holds the same default values as the stored one, yet finds no level: the
    // look-up goes by the entry's address, not by its contents.
    const LevelMissionEntry stray;
    EXPECT_TRUE(module->LevelOfMission(&stray).IsNull());

    EXPECT_EQ(module->FindCharacterByKey(NameKeyOf("Hero")), 0);
    EXPECT_EQ(module->FindCharacterByKey(NameKeyOf("Nobody")), -1);
}

TEST_F(ModuleServicesTest, OpeningAllMissionsUsesTheLaunchModesBytes)
{
    // Both sets start as done and the value as non-zero, so the test can tell what the call resets
    // from what it leaves alone.
    LevelMissionEntry entry;
    entry.sets[0].done = 1;
    entry.sets[1].done = 1;
    entry.value = 4;
    Level(1)->progress.missions.Add(entry);
    auto* missions = Get<MissionManager_G>(module->GetGameManager(GameManagerSlot::Mission));
    missions->launchMode = 2;
    module->OpenAllMissions();
    // Read back from the level, since the local entry was only the source for the list's own copy.
    const LevelMissionEntry& opened = Level(1)->progress.missions[0];
    EXPECT_EQ(opened.sets[1].unlocked, 1);
    EXPECT_EQ(opened.sets[1].done, 0);
    EXPECT_EQ(opened.sets[0].unlocked, 0) << "the other mode's bytes stay";
    EXPECT_EQ(opened.sets[0].done, 1);
    EXPECT_EQ(opened.value, 0);
    EXPECT_EQ(module->GetProgressState(), ScriptManager_G::kAllMissionsOpenState);
    // Level 0 has no missions and is marked all the same.
    EXPECT_EQ(Level(0)->unlocksApplied, 1);
}

TEST_F(ModuleServicesTest, PlayersAreCountedAndFoundInTheFirstGame)
{
    EXPECT_EQ(module->GetPlayerCount(), 0);
    EXPECT_TRUE(module->GetGamePlayer(0).IsNull()) << "no game";
    Game_Z& game = MakeGame("WONE");
    ASSERT_TRUE(game.AddPlayer(1, NameKeyOf("Player_G"), 1));
    EXPECT_EQ(module->GetPlayerCount(), game.GetPlayerCount());
    EXPECT_EQ(module->GetGamePlayer(0), game.GetPlayer(0));
    // The player count is one past the last valid index, so it gives a null handle just as -1
    // does.
    EXPECT_TRUE(module->GetGamePlayer(game.GetPlayerCount()).IsNull());
    EXPECT_TRUE(module->GetGamePlayer(-1).IsNull());
}

TEST_F(ModuleServicesTest, AnInformationIsShownOncePerEntryUntilTheMarksAreCleared)
{
    module->InfosOnce().Add({4, 0});
    module->InfosOnce().Add({5, 0});
    module->ShowInfoOnce(4, 900);
    module->ShowInfoOnce(4, 901);
    // Id 6 has no entry in the list and posts nothing, so an information must be listed before it
    // can be shown this way.
    module->ShowInfoOnce(6, 902);
    EXPECT_EQ(Posted(), (std::vector<std::string>{"AddTextInfos -1 900", "VOID"}));
    module->ClearShownInfos();
    module->ShowInfoOnce(4, 903);
    // Posted commands pile up, so the first pair is still there. Text 901 is missing because entry
    // 4 was already marked when it was asked for.
    EXPECT_EQ(Posted(), (std::vector<std::string>{"AddTextInfos -1 900", "VOID", "AddTextInfos -1 903", "VOID"}));
}
