/*
 * Runs unlock, teleport and restart console lines against a two-level setup and checks the state
 * they leave in the progression, the mission records, the race list and the player's layer.
 * UnlockNeed lines put rules into one list; a later pass compares their requirements with the
 * current records and opens the targets. The tests therefore change a record, run a pass and then
 * look at the target. Tests of teleport and restart start a world first, because the race list and
 * the mission status come from the module's world managers. Hub records sit in a static list that
 * outlives a test, so the fixture empties it before and after.
 */
#include "game/commands/GameUnlockCommands.h"

#include "engine/kernel/Console_Z.h"
#include "game/ai/AiClasses.h"
#include "game/career/CareerClasses.h"
#include "game/career/ExtrasShop_G.h"
#include "game/career/HubInfo.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "tests/support/LevelAgentFixture.h"

#include <cstdio>

namespace {

// Two playable levels, L1 with the global missions 3 and 5, L2 with none.
class UnlockTest : public LevelAgentFixture {
protected:
    UnlockTest()
    {
        // The order of the AddMISSION lines fixes the indices used below: Mission(0) is
        // MISSION_GLOBAL3 and Mission(1) is MISSION_GLOBAL5.
        Define({"AddLevel L1 WL1 0 0", "AddLevel L2 WL2 0 1", "AddMISSION WL1 MISSION_GLOBAL3",
                "AddMISSION WL1 MISSION_GLOBAL5"});
        HubInfo::List().clear();
    }
    ~UnlockTest() override { HubInfo::List().clear(); }

    // Gives a reference into level 0's own record, so a test wins or opens a mission by writing to
    // its flags. The index must not be negative, since the cast would turn it into a huge unsigned
    // one.
    LevelMissionEntry& Mission(int index) { return Level(0)->progress.missions[static_cast<uint32_t>(index)]; }
    UnlockList& Rules() { return module->Progression().rules; }
    // With the default flag 0 a rule that has just opened its target keeps its new mark; a test
    // passes 1 to acknowledge it.
    void Pass(int32_t flag = 0) { module->ApplyUnlocks(flag); }

    Game_Z& ShowGame()
    {
        Game_Z& game = MakeGame("TRACK");
        // Status() and Visible() read managers of the started world, so a test that uses them
        // calls ShowGame() first.
        module->StartWorld(game.GetHandle());
        return game;
    }
    MissionStatus_G* Status() { return Get<MissionStatus_G>(module->GetWorldManager(WorldManagerSlot::MissionStatus)); }
    VisibleObjectMgr_G* Visible()
    {
        return Get<VisibleObjectMgr_G>(module->GetWorldManager(WorldManagerSlot::VisibleObjects));
    }
    InGamePlayer_G* MakePlayerLayer()
    {
        auto* layer = Get<InGamePlayer_G>(classes->NewObjectAutoName("InGamePlayer_G"));
        // The commands find the player's HUD through the layer the module holds; until this call
        // RestartMission refuses to run.
        module->SetPlayerLayer(layer->GetHandle());
        return layer;
    }
    MissionInfo Race(const char* name, int32_t reference)
    {
        MissionInfo race;
        std::snprintf(race.name, sizeof(race.name), "%s", name);
        // x and z differ and neither is zero, so a check on the teleport target would notice
        // swapped axes or a position that was never filled in.
        race.startPosition = {12.0f, 0.0f, 34.0f};
        race.missionReference = reference;
        return race;
    }
};

} // namespace

TEST_F(UnlockTest, ALevelOpensOnceTheMissionItNeedsIsWonAndCarriesANewMark)
{
    ASSERT_TRUE(console.Run("UnlockNeed LEVEL WL2 MISSION WL1 MISSION_GLOBAL3"));
    ASSERT_EQ(Rules().Count(), 1u);
    EXPECT_EQ(Rules()[0].requirement.kind, UnlockCondition::kMission);
    // The stored value is the number in the name less one, 3 - 1 = 2. It is not the record's
    // index, which is 0 here because GLOBAL3 was the first mission added.
    EXPECT_EQ(Rules()[0].requirement.value3, 2) << "names count from 1";
    EXPECT_STREQ(Rules()[0].requirement.text, "M WL1 GLOBAL3") << "the first \"MISSION_\" is dropped";
    Pass();
    EXPECT_EQ(Level(1)->progress.unlocked, 0) << "the mission is not won yet";
    // Set 0 holds the flags that count in launch mode 0. Changing them opens nothing by itself;
    // the level stays shut until the next pass reads them.
    Mission(0).sets[0].done = 1;
    Pass();
    EXPECT_EQ(Level(1)->progress.unlocked, 1);
    EXPECT_EQ(Rules()[0].newMark, 1);
    Pass(1);
    EXPECT_EQ(Rules()[0].newMark, 0) << "a pass with the flag acknowledges";
}

TEST_F(UnlockTest, RulesThatAddNothing)
{
    // The lines use ALWAYS as a target, a mission WL1 does not have, an unknown level, a vehicle
    // absent from the catalogue, and a requirement that lacks its mission name. All of them still
    // answer true, so the result of UnlockNeed does not tell whether a rule was added; the count
    // does.
    for (const char* line : {"UnlockNeed ALWAYS x LEVEL WL1", "UnlockNeed LEVEL WL2 MISSION WL1 MISSION_GLOBAL25",
                             "UnlockNeed LEVEL NOWHERE ALWAYS x", "UnlockNeed VEHICLE Car LEVEL WL1",
                             "UnlockNeed LEVEL WL2 MISSION WL1"}) {
        EXPECT_TRUE(console.Run(line)) << line;
        EXPECT_EQ(Rules().Count(), 0u) << line;
    }
}

TEST_F(UnlockTest, ATargetOfTwoRulesWaitsForBothAndAlwaysLeavesNoMark)
{
    // Rules 0 and 1 share the target WL2, and their requirements are joined: one won mission out
    // of two is not enough. Rule 2 has a requirement that holds from the start, so the first pass
    // opens it.
    Define({"UnlockNeed LEVEL WL2 MISSION WL1 MISSION_GLOBAL3", "UnlockNeed LEVEL WL2 MISSION WL1 MISSION_GLOBAL5",
            "UnlockNeed DIFFICULTY MODE_HARD ALWAYS x"});
    Mission(0).sets[0].done = 1;
    Pass();
    EXPECT_EQ(Level(1)->progress.unlocked, 0);
    // MODE_HARD is slot 2 of the difficulty flags.
    EXPECT_EQ(module->Progression().difficultyUnlocked[2], 1);
    EXPECT_EQ(Rules()[2].newMark, 0);
    Mission(1).sets[0].done = 1;
    Pass();
    EXPECT_EQ(Level(1)->progress.unlocked, 1);
}

TEST_F(UnlockTest, AChainOpensInOnePassAndForcingMakesItsRequirementsHold)
{
    // L2 needs L1, the ability needs L2; L1 opens once every counted mission is won.
    Define({"UnlockNeed LEVEL WL2 LEVEL WL1", "UnlockNeed ABILITY LONGJUMP LEVEL WL2",
            "UnlockNeed LEVEL WL1 ALLMISSIONS x"});
    Pass();
    EXPECT_EQ(module->Progression().abilityMask, 0u);
    // The 1 picks the LONGJUMP rule. Its requirement is WL2 open, WL2's own rule needs WL1, and
    // WL1's rule needs all missions, so forcing works back through the chain: the missions are
    // marked done and both levels open.
    Rules().ForceUnlock(module->MakeProgressionView(), 1);
    EXPECT_EQ(Level(1)->progress.unlocked, 1);
    EXPECT_EQ(Level(0)->progress.unlocked, 1);
    EXPECT_EQ(Mission(0).sets[0].done, 1) << "forcing every mission done";
    // Forcing prepares the requirement of the ability's rule, and this pass then opens the
    // ability. LONGJUMP is bit 3 of the mask, hence 1 << 3 = 8.
    Pass();
    EXPECT_EQ(module->Progression().abilityMask, 8u);
}

TEST_F(UnlockTest, RuleDetailsAndForcedMissionsFollowTheirTarget)
{
    // The three detail lines name a target, LEVEL WL2, and their values land on the rule that
    // UnlockNeed made for that target. They add no rules of their own.
    Define({"UnlockNeed LEVEL WL2 MISSION WL1 MISSION_GLOBAL3", "UnlockTT 77 LEVEL WL2",
            "UnlockRTC INTRO_L2 LEVEL WL2", "UnlockPlayMission MISSION WL1 MISSION_GLOBAL5 LEVEL WL2"});
    EXPECT_EQ(Rules()[0].message, 77);
    EXPECT_STREQ(Rules()[0].rtc, "INTRO_L2");
    EXPECT_EQ(Rules()[0].playLevel, 0);
    // playLevel is a level index, but playMission is a mission reference and has to be resolved
    // before it can be compared with a record.
    EXPECT_EQ(module->FindMissionByReference(Rules()[0].playMission), &Mission(1));
    // UnlockPlayMission named GLOBAL5 as a mission to play, which does not make it the target of a
    // rule. The command therefore opens it directly and leaves its done flag alone.
    ASSERT_TRUE(console.Run("ForceUnLock x WL1 MISSION_GLOBAL5"));
    EXPECT_EQ(Mission(1).sets[0].done, 0);
    EXPECT_EQ(Mission(1).sets[0].unlocked, 1) << "no rule opens it: it opens at once";
    EXPECT_EQ(module->FindConditionMission("WL1", "MISSION_GLOBAL3"), &Mission(0));
    EXPECT_EQ(module->FindConditionMission("WL1", "MISSION_GLOBAL4"), nullptr);
}

TEST_F(UnlockTest, APurchaseRuleOpensASoloItemOnceItsRequirementHolds)
{
    // The item has to be in the shop before the rule line runs, because the rule stores the item's
    // index.
    Define({"AddExtraSolo SOLO_SET 1 2 -1 SOLO_LABEL", "UnlockNeed PURCHASE SOLO_SET MISSION WL1 MISSION_GLOBAL3"});
    const CPurchase& item = *module->extrasShop.At(0);
    EXPECT_EQ(item.price, -1);
    EXPECT_EQ(static_cast<const CPurchaseSolo&>(item).groupValue, 3);
    Pass();
    EXPECT_EQ(item.locked, 1);
    Mission(0).sets[0].done = 1;
    Pass();
    EXPECT_EQ(item.locked, 0);
}

TEST_F(UnlockTest, ForcingAMissionOrALevelMakesWhatItsFirstRuleNeedsHold)
{
    Define({"UnlockNeed MISSION WL1 MISSION_GLOBAL5 MISSION WL1 MISSION_GLOBAL3",
            "UnlockNeed LEVEL WL2 MISSION WL1 MISSION_GLOBAL5"});
    UnlockList& rules = Rules();
    // Level 1 is the target of the second rule, which needs mission 1 won. Mission 1 is itself the
    // target of the first rule, which needs mission 0 won, so both missions end up done.
    rules.ForceUnlockLevel(module->MakeProgressionView(), 1);
    EXPECT_EQ(Mission(0).sets[0].done, 1) << "the chain is forced from its start";
    EXPECT_EQ(Mission(1).sets[0].done, 1);
    EXPECT_EQ(Level(1)->progress.unlocked, 0) << "forcing makes requirements hold; the pass opens the targets";
    Pass();
    EXPECT_EQ(Mission(1).sets[0].unlocked, 1);
    EXPECT_EQ(Level(1)->progress.unlocked, 1);

    // Fresh flags undo what was forced while both rules stay in the list, so UnlockMission starts
    // again from a closed chain.
    Mission(0).sets[0] = MissionFlags();
    Mission(1).sets[0] = MissionFlags();
    rules.UnlockMission(module->MakeProgressionView(), Mission(1));
    EXPECT_EQ(Mission(0).sets[0].done, 1) << "the rule that targets it is forced";
    EXPECT_EQ(Mission(1).sets[0].unlocked, 0);
    // The variable rules refers to this same list, so the next call finds no rule for the mission
    // and sets its unlocked flag itself.
    Rules().Clear();
    rules.UnlockMission(module->MakeProgressionView(), Mission(1));
    EXPECT_EQ(Mission(1).sets[0].unlocked, 1) << "without a rule it opens at once";
}

TEST_F(UnlockTest, TeleportToMissionOpensTheEntryClearsItsMarkAndGoesToItsRace)
{
    ShowGame();
    const int32_t reference = MissionReference(0, 1);
    // WL2 is closed, so this rule would keep the mission shut in any pass. The command removes the
    // rule instead of making its requirement hold.
    Define({"UnlockNeed MISSION WL1 MISSION_GLOBAL5 LEVEL WL2"});
    Mission(1).sets[0].third = 1;
    Visible()->RaceList()->push_back(Race("Other", 0));
    Visible()->RaceList()->push_back(Race("Quarry", reference));
    char line[64];
    std::snprintf(line, sizeof(line), "TeleportToMission %d", reference);
    ASSERT_TRUE(console.Run(line));
    EXPECT_EQ(Rules().Count(), 0u) << "the rule that kept it shut is gone";
    EXPECT_EQ(Mission(1).sets[0].unlocked, 0) << "no rule opens it any more";
    EXPECT_EQ(Mission(1).sets[0].third, 0);
    // The start position set by Race() arrives as the target of the manipulator's request.
    EXPECT_FLOAT_EQ(manipulator->ownRequest.targetX, 12.0f);
    EXPECT_FLOAT_EQ(manipulator->ownRequest.targetZ, 34.0f);
    // A number that leads to no mission makes the command answer false; zero and a negative number
    // are among them.
    for (const char* refused : {"TeleportToMission 0", "TeleportToMission 3", "TeleportToMission 196609",
                                "TeleportToMission -5"})
        EXPECT_FALSE(console.Run(refused)) << refused;
}

TEST_F(UnlockTest, RestartMissionNeedsTheHudAndTheRaceAndNoTimedMessage)
{
    ShowGame();
    MissionStatus_G* status = Status();
    ASSERT_NE(status, nullptr);
    Visible()->RaceList()->push_back(Race("A", 0));
    Visible()->RaceList()->push_back(Race("B", 0));
    EXPECT_FALSE(console.Run("RestartMission 1")) << "no player layer";
    InGamePlayer_G* layer = MakePlayerLayer();
    EXPECT_EQ(layer->missionHud.present, 1) << "a new layer makes its race page";
    layer->missionHud.present = 0;
    EXPECT_FALSE(console.Run("RestartMission 1")) << "no mission HUD";
    layer->missionHud.present = 1;
    EXPECT_FALSE(console.Run("RestartMission 5")) << "no race 5";
    // Without an argument the command takes the status's current race, which no restart has set so
    // far. The same line succeeds further down, after race 1 has been restarted.
    EXPECT_FALSE(console.Run("RestartMission")) << "no current race yet";
    // A refused restart can still change state. The running race is left before the message time
    // is looked at, so state drops from 3 to 0 although the command answers false.
    layer->missionHud.messageTime = 2.0f;
    status->state = 3;
    EXPECT_FALSE(console.Run("RestartMission 1"));
    EXPECT_EQ(status->state, 0) << "the running race is left first";
    layer->missionHud.messageTime = 0.0f;
    // These leftovers are planted so that the checks after the restart can show the counters, the
    // menu input and the option being reset.
    layer->missionHud.counters[0] = 9;
    layer->menuInput = 1;
    status->lastOption = -3;
    ASSERT_TRUE(console.Run("RestartMission 1"));
    EXPECT_EQ(status->currentRace, 1);
    EXPECT_EQ(status->lastOption, 0) << "a negative last option counts as 0";
    EXPECT_EQ(status->state, MissionStatus_G::kRunningState);
    EXPECT_EQ(layer->missionHud.mode, InGamePlayer_G::MissionHud::kIdleMode);
    EXPECT_EQ(layer->missionHud.counters[0], 0);
    EXPECT_EQ(layer->menuInput, 0);
    EXPECT_EQ((*Visible()->RaceList())[1].stateBytes[1], 1);
    EXPECT_EQ((*Visible()->RaceList())[1].stateBytes[7], 1);
    ASSERT_TRUE(console.Run("RestartMission"));
    EXPECT_EQ(status->currentRace, 1) << "the current race by default";
    // The second argument is the option to start with, and it replaces the remembered one.
    ASSERT_TRUE(console.Run("RestartMission 0 2"));
    EXPECT_EQ(status->lastOption, 2);
}

TEST_F(UnlockTest, TeleportToMissionNameEvaluatesConditionsAndReadiesTheHudForARestart)
{
    ShowGame();
    InGamePlayer_G* layer = MakePlayerLayer();
    layer->missionHud.present = 1;
    layer->missionHud.counters[1] = 4;
    layer->menuInput = 1;
    // The race has mission reference 0, a number TeleportToMission refuses, so here the name is
    // what leads to it.
    Visible()->RaceList()->push_back(Race("Quarry", 0));
    ASSERT_TRUE(console.Run("TeleportToMissionName Quarry 0 1"));
    auto* conditions = module->GameManagerAs<IT_Condition>(GameManagerSlot::Condition);
    ASSERT_NE(conditions, nullptr);
    // The condition manager keeps the context of its last evaluation, which shows that the command
    // ran one and for which race name.
    EXPECT_EQ(conditions->lastContext.eventKind, 1);
    EXPECT_EQ(conditions->lastContext.missionKey, NameKeyOf("Quarry"));
    EXPECT_EQ(layer->missionHud.counters[1], 0);
    EXPECT_EQ(layer->menuInput, 0);
}

TEST_F(UnlockTest, UnlockAllUnlocksEveryReward)
{
    // Two entries, so that a command that stopped after the first would be noticed.
    module->rewards.Add(RewardEntry{1, 0});
    module->rewards.Add(RewardEntry{2, 0});
    ASSERT_TRUE(console.Run("UnlockAll"));
    for (const RewardEntry& reward : module->rewards)
        EXPECT_EQ(reward.unlocked, 1) << reward.number;
    module->rewards.Clear();
}

TEST_F(UnlockTest, VehicleHubAndShopConditionsResolveByName)
{
    VehiclesDataMgr_G::Entry buggy;
    std::snprintf(buggy.pictureName, sizeof(buggy.pictureName), "Buggy");
    module->vehicles.entries.push_back(buggy);
    HubInfo hub;
    // The number differs from the hub's list index, 0, so the check on the requirement below tells
    // which of the two the rule stores.
    hub.number = 7;
    hub.nameKey = NameKeyOf("CANYON");
    HubInfo::List().push_back(hub);
    // The shop takes ownership with the move, so the item is read back through At(0) afterwards.
    auto item = std::make_unique<CPurchaseCheat>();
    item->nameKey = NameKeyOf("CHEAT_FLY");
    module->extrasShop.Append(std::move(item));

    // Names are resolved while these lines run: the rules keep indices and the hub's number, so
    // the vehicle, the hub and the item must already exist.
    Define({"UnlockNeed VEHICLE Buggy HUB CANYON", "UnlockNeed PURCHASE CHEAT_FLY VEHICLE Buggy"});
    ASSERT_EQ(Rules().Count(), 2u);
    EXPECT_EQ(Rules()[0].target.value2, 0) << "the catalogue index";
    EXPECT_EQ(Rules()[0].requirement.value2, 7) << "the hub's uid";
    EXPECT_EQ(Rules()[1].target.value, 0) << "the shop item's index";
    Pass();
    EXPECT_EQ(module->vehicles.entries[0].unlocked, 0) << "the hub is closed";
    EXPECT_EQ(module->extrasShop.At(0)->locked, 1);
    HubInfo::List()[0].Unlock();
    // One ApplyUnlocks call carries the change along the chain: the open hub unlocks the vehicle,
    // and the vehicle unlocks the shop item.
    Pass();
    EXPECT_EQ(module->vehicles.entries[0].unlocked, 1);
    EXPECT_EQ(module->extrasShop.At(0)->locked, 0) << "the vehicle opened the item in the next pass";
    EXPECT_EQ(module->extrasShop.changed, 1);
}

TEST_F(UnlockTest, ConditionSwitchesReadTheCurrentLevelsMissionRecordsByNameInTheLaunchModesFlags)
{
    // The switch lines give a mission name without a level, and it is looked up in the current
    // level, so that has to be set first.
    module->SetCurrentLevel(module->Levels()[0]);
    auto* conditions = module->GameManagerAs<IT_Condition>(GameManagerSlot::Condition);
    auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    ASSERT_NE(conditions, nullptr);
    Node_Z& gate = MakeNode(nullptr);
    // DEFAULTHIDE sets the starting state and is not an entry, so the entries are 0 for
    // UNHIDE_M_OPEN, 1 for HIDE_M_WON and 2 for HIDE_L_OPEN. They apply in order, and a later one
    // that fires overrides an earlier one.
    SetParams(gate, "CONDITION_OBJECT\nDEFAULTHIDE\nUNHIDE_M_OPEN MISSION_GLOBAL5\nHIDE_M_WON MISSION_GLOBAL5\n"
                    "HIDE_L_OPEN WL2\n");
    conditions->Scan(gate.GetHandle(), false);
    const ConditionRecord* record = conditions->FindRecord(gate.GetHandle());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->entries[2].levelIndex, 1) << "the level is looked up when the line is read";

    struct Case {
        uint8_t storyOpen, storyWon, menuOpen;
        int32_t launchMode;
        bool shown;
    };
    // In the third case entries 0 and 1 both fire, and the later hide wins. The fourth opens the
    // mission in set 0 but runs in launch mode 1, which reads set 1, so the node stays hidden; the
    // fifth is the reverse.
    const Case cases[] = {
        {0, 0, 0, 0, false}, {1, 0, 0, 0, true}, {1, 1, 0, 0, false}, {1, 0, 0, 1, false}, {0, 0, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.storyOpen) << int(c.storyWon) << int(c.menuOpen) << c.launchMode);
        Mission(1).sets[0].unlocked = c.storyOpen;
        Mission(1).sets[0].done = c.storyWon;
        Mission(1).sets[1].unlocked = c.menuOpen;
        missions->launchMode = c.launchMode;
        conditions->Evaluate(0);
        EXPECT_EQ((gate.flags & Node_Z::kHidden) == 0, c.shown);
        EXPECT_EQ(module->FindMissionByReference(record->entries[0].missionReference), &Mission(1));
    }
    Level(1)->progress.unlocked = 1;
    conditions->Evaluate(0);
    // One bit per entry that fired: the last case left the mission open in set 1, giving bit 0,
    // and the open level adds bit 2, so 1 + 4 = 5. Entry 1 is silent because the mission is not
    // won in that set.
    EXPECT_EQ(record->lastFired, 0x5) << "the open level hides it last";
}
