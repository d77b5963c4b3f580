/*
 * Checks the module's searches and small services: agents by owner, logic kind or class, animation
 * banks, multiplayer entries, keyed records, words, libraries, menu sounds, dialog groups, unlocks
 * and level statistics. Most tests build a few objects, tie them to the module and compare what a
 * search returns. A failed search answers with a null handle, a null pointer, false or -1,
 * depending on its return type. Handles are resolved at the time of the search, so deleting an
 * object changes the answer without telling the module.
 */
#include "engine/agents/Agent_Z.h"
#include "game/career/CareerClasses.h"
#include "game/items/ItemMovers.h"
#include "game/level/IsToBePlayed.h"
#include "game/level/ModuleClasses.h"
#include "tests/support/LevelFlowFixture.h"

#include <cstring>
#include <string>

namespace {

class ModuleLookupsTest : public LevelFlowFixture {
protected:
    // The new agent comes back through the handle passed in. The class name is added to a failure
    // message because a misspelt class would otherwise show up only as a null handle later on.
    Handle_Z MakeAgent(const char* className)
    {
        Handle_Z agent;
        module->NewAgentByClassName(className, nullptr, agent);
        EXPECT_NE(agent.Get(), nullptr) << className;
        return agent;
    }

    // The module reads the front layer through a handle, so the layer has to be registered before
    // a menu sound can play. The second global layer stays null.
    FrontGlobalInGameData_G& MakeFrontLayer()
    {
        const Handle_Z front = classes->NewObjectAutoName("FrontGlobalInGameData_G");
        module->SetGlobalLayers(front, Handle_Z());
        return *Get<FrontGlobalInGameData_G>(front);
    }
};

} // namespace

TEST_F(ModuleLookupsTest, OwnedAgentsAreFoundByFlagLogicKindAndLink)
{
    // The menu game is made first on purpose. A search that simply took the first game's agent
    // would return the menu's logic, so it has to pass over it.
    Game_Z& menu = MakeGame("WMENU");
    Game_Z& play = MakeGame("WPLAY");
    const Handle_Z menuLogic = MakeAgent("MenuLogicAgent_G");
    const Handle_Z playLogic = MakeAgent("GameLogicAgent_G");
    module->BindLogicAgent(menuLogic, menu.GetHandle());
    module->BindLogicAgent(playLogic, play.GetHandle());

    EXPECT_EQ(module->FindRunningLogicAgent(), playLogic) << "the first game's logic is a menu's";
    auto* flagged = Get<ABC_Agent>(playLogic);
    // The search by owner needs the flag as well as the matching owner. Binding had set it, as the
    // earlier owner is found again once it is restored, and without it the agent is not seen
    // although it is still bound.
    flagged->ClearFlags(ScriptManager_G::kOwnedAgentFlag);
    EXPECT_TRUE(module->FindFlaggedAgentByOwner(play.GetHandle()).IsNull());
    flagged->SetFlags(ScriptManager_G::kOwnedAgentFlag);
    EXPECT_EQ(module->FindFlaggedAgentByOwner(play.GetHandle()), playLogic);
    EXPECT_TRUE(module->FindFlaggedAgentByOwner(Handle_Z()).IsNull());

    EXPECT_TRUE(module->GetMainPlayerLink().IsNull()) << "a logic agent keeps no link";
}

TEST_F(ModuleLookupsTest, TheMainPlayerLinkIsTheFirstGamesAgentsLinkWhileItResolves)
{
    EXPECT_TRUE(module->GetMainPlayerLink().IsNull()) << "no game";
    Game_Z& game = MakeGame("WONE");
    const Handle_Z keeper = MakeAgent("Throwable_Z");
    // Three things must hold for a link to be returned: there is a game, an agent is bound to it,
    // and that agent's link resolves. The test adds them one at a time and then deletes the target
    // to break the last.
    module->BindLogicAgent(keeper, game.GetHandle());
    EXPECT_TRUE(module->GetMainPlayerLink().IsNull()) << "no link kept yet";
    Node_Z& target = MakeNode(nullptr);
    Get<Agent_Z>(keeper)->SetLinkA(target.GetHandle());
    EXPECT_EQ(module->GetMainPlayerLink(), target.GetHandle());
    classes->Delete(target.GetHandle(), false);
    EXPECT_TRUE(module->GetMainPlayerLink().IsNull()) << "a link that no longer resolves is none";
}

TEST_F(ModuleLookupsTest, AnimationSlotsAreTheBanksOfTheObjectKey)
{
    const Handle_Z object = MakeNode(nullptr).GetHandle();
    // The slot is the position at which the bank was added, so BIKE is 0 and QUAD is 1. Asking for
    // them in the other order shows that the result does not depend on earlier searches.
    animations.AddBank(NameKeyOf("BIKE"));
    animations.AddBank(NameKeyOf("QUAD"));
    EXPECT_EQ(module->FindAnimSlot(NameKeyOf("QUAD"), object), 1);
    EXPECT_EQ(module->FindAnimSlot(NameKeyOf("BIKE"), object), 0);
    EXPECT_EQ(module->FindAnimSlot(NameKeyOf("TRUCK"), object), -1);
    EXPECT_EQ(module->FindAnimSlot(NameKeyOf("QUAD"), Handle_Z()), -1) << "an object that does not resolve";
}

TEST_F(ModuleLookupsTest, TheNodeOfAnAgentClassIsTheFirstLiveOne)
{
    Game_Z& game = MakeGame("WONE");
    const NameKey_Z classKey = NameKeyOf("GameLogicAgent_G");
    EXPECT_TRUE(module->FindNodeOfAgentClass(classKey).IsNull()) << "no agent";
    const Handle_Z nodeless = MakeAgent("GameLogicAgent_G");
    const Handle_Z plain = MakeAgent("Agent_Z");
    EXPECT_TRUE(module->FindNodeOfAgentClass(classKey).IsNull()) << "an agent without a node gives none";
    Node_Z& node = MakeNode(RootOf(game));
    Node_Z& plainNode = MakeNode(RootOf(game));
    Get<Agent_Z>(plain)->SetNode(plainNode.GetHandle());
    Get<Agent_Z>(nodeless)->SetNode(node.GetHandle());
    EXPECT_EQ(module->FindNodeOfAgentClass(classKey), node.GetHandle());
    // The other agent was made first and has a node by now, yet the search for Agent_Z returns the
    // node of the plain agent. The class has to match exactly, so an agent of another class does
    // not answer for it.
    EXPECT_EQ(module->FindNodeOfAgentClass(NameKeyOf("Agent_Z")), plainNode.GetHandle());
}

TEST_F(ModuleLookupsTest, NamedEntriesAreFoundByTheirKeysAndNames)
{
    MultiGameEntry entry;
    std::strcpy(entry.levelName, "Canyon");
    module->MultiGames().push_back(MultiGameEntry{});
    module->MultiGames().push_back(entry);
    struct Case {
        const char* name;
        int32_t index;
    };
    // The names are compared without regard to case but over their full length, so "Canyo" does
    // not match "Canyon".
    for (const Case& c : {Case{"CANYON", 1}, Case{"canyon", 1}, Case{"Canyo", -1}, Case{"", 0}})
        EXPECT_EQ(module->FindMultiGame(c.name), c.index) << c.name;

    // Key 7 stands in both lists with different words. The result must be 1 from list 0 and not 8
    // from list 1, while key 9 shows that the second list is reached when the first has no match.
    module->KeyedRecords(0).Add({7, {1, 2, 3, 4, 5}});
    module->KeyedRecords(1).Add({9, {6}});
    module->KeyedRecords(1).Add({7, {8}});
    ASSERT_NE(module->FindKeyedRecord(7), nullptr);
    EXPECT_EQ(module->FindKeyedRecord(7)->words[0], 1) << "the first list is searched first";
    ASSERT_NE(module->FindKeyedRecord(9), nullptr);
    EXPECT_EQ(module->FindKeyedRecord(9)->words[0], 6);
    EXPECT_EQ(module->FindKeyedRecord(3), nullptr);

    for (const char* word : {"QUAD", "quad", "Dragster"})
        EXPECT_TRUE(ScriptManager_G::IsWordInTable(word)) << word;
    // "END" is not accepted as a word in either case, and "QUADS" shows that a word which only
    // begins with a known one is refused.
    for (const char* word : {"END", "end", "", "QUADS"})
        EXPECT_FALSE(ScriptManager_G::IsWordInTable(word)) << word;

    EXPECT_FALSE(module->IsObjectLibLoaded("HERO"));
    // The lookup goes by the name of the object in the library list and not by its class, so a
    // plain node named HERO can stand in for a library.
    const Handle_Z library = classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("HERO"));
    systemDatas->objectLibraries.Add(library);
    EXPECT_TRUE(module->IsObjectLibLoaded("HERO"));
    EXPECT_FALSE(module->IsObjectLibLoaded("VILLAIN"));
}

TEST_F(ModuleLookupsTest, MenuSoundsPlayTheFrontLayersInterfaceSounds)
{
    EXPECT_EQ(module->PlayMenuSound(0), -1) << "no front layer";
    FrontGlobalInGameData_G& front = MakeFrontLayer();
    const Handle_Z click = classes->NewObjectAutoName("Node_Z");
    front.interfaceSounds.Add(click);
    EXPECT_EQ(module->PlayMenuSound(1), -1) << "an index past the sounds";
    EXPECT_EQ(module->PlayMenuSound(-1), -1);
    // The result is the sound track in use, which the test needs in order to see which sound it
    // plays and to free it later.
    const int32_t track = module->PlayMenuSound(0);
    ASSERT_GE(track, 0);
    EXPECT_EQ(sound.Track(track).sound, click);
    EXPECT_EQ(module->PlayMenuSoundOnce(0), -1) << "already playing without an emitter";
    // Frees the track so that the sound no longer counts as playing. The same call that was
    // refused two lines earlier is then accepted.
    sound.ResetTrack(track);
    EXPECT_GE(module->PlayMenuSoundOnce(0), 0);
    EXPECT_GE(module->PlayMenuSoundLooped(0), 0);
}

TEST_F(ModuleLookupsTest, ADialogGroupIsMadeWithItsValuesAtTheEndOfTheList)
{
    DynArray_Z<int32_t> lines;
    lines.Add(4);
    lines.Add(5);
    // The three numbers differ so that a swapped argument would show: 1.5 goes to valueA, 3.0 to
    // valueB and 0.25 to valueD. The flag is stored as a number, so true reads back as 1.
    const Handle_Z handle = module->CreateDialogGroup(lines, 1.5f, 3.0f, 0.25f, true);
    const auto* group = Get<DialogGroup_G>(handle);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(module->DialogGroups().GetCount(), 1u);
    EXPECT_EQ(module->DialogGroups()[0], handle);
    EXPECT_EQ(group->lines.GetCount(), 2u);
    EXPECT_EQ(group->lines[1], 5);
    EXPECT_FLOAT_EQ(group->valueA, 1.5f);
    EXPECT_FLOAT_EQ(group->valueB, 3.0f);
    EXPECT_FLOAT_EQ(group->valueD, 0.25f);
    EXPECT_EQ(group->flag, 1);
}

TEST_F(ModuleLookupsTest, TheUnlockPassRunsTheProgressionThenTheConditions)
{
    auto* conditions = Get<IT_Condition>(module->GetGameManager(GameManagerSlot::Condition));
    ASSERT_NE(conditions, nullptr);
    // Counters are taken before the call and compared by difference, since setting up the module
    // may already have run a pass. ApplyUnlocks hands its argument on to the progression, which is
    // why 0 is read back here and 1 after the reset.
    const int32_t evaluations = conditions->evaluations;
    const int32_t passes = module->Progression().unlockPasses;
    module->ApplyUnlocks(0);
    EXPECT_EQ(module->Progression().unlockPasses, passes + 1);
    EXPECT_EQ(module->Progression().lastUnlockFlag, 0);
    EXPECT_EQ(conditions->evaluations, evaluations + 1);

    module->ResetProgress();
    EXPECT_EQ(module->GetProgressState(), 0);
    EXPECT_EQ(module->Progression().lastUnlockFlag, 1) << "a reset runs the pass with 1";
    EXPECT_EQ(conditions->evaluations, evaluations + 2);
}

TEST_F(ModuleLookupsTest, AConditionThatNamesNoMissionFindsNone)
{
    Define({"AddLevel ONE WONE 0 0"});
    // The level is only declared, not played, so there is no current level whose name could
    // replace a null one. Both forms have to end in a null pointer without failing.
    EXPECT_EQ(module->FindConditionMission("MISSION_GLOBAL0", "Race"), nullptr);
    EXPECT_EQ(module->FindConditionMission(nullptr, "Race"), nullptr) << "the current level's name, none";
}

TEST_F(ModuleLookupsTest, InitLanguageMcAsksTheSaveManagerForTheProfilesLanguage)
{
    auto* cards = Get<MemoryCardManager_C>(module->GetGameManager(GameManagerSlot::MemoryCard));
    ASSERT_NE(cards, nullptr);
    EXPECT_TRUE(console.Run("InitLanguageMC"));
    EXPECT_EQ(cards->languageChoices, 1);
}

TEST_F(ModuleLookupsTest, PlayingALevelWritesTheLevelStatistics)
{
    Define({"AddLevel ONE WONE 0 0"});
    LevelData_G* level = Level(0);
    level->statisticsFlag = 1;
    // Sizes are logged in units of 1048576 bytes with two decimals. Twice that amount prints as
    // 2.00 and half of it as 0.50, and the count of 3 follows as a whole number. The numbers are
    // set before PlayLevel because that call writes the line.
    level->statisticsBytes[0] = 2u * 1048576u;
    level->statisticsBytes[1] = 1048576u / 2u;
    level->statisticsCount = 3;
    module->PlayLevel("WONE", "");
    EXPECT_TRUE(HasLog(std::string(level->gameName) + " : 2.00 0.50 3"));
}
