/*
 * Fills the module's pilot livery list through console lines and checks the entries, their
 * colours, their unlocking by race rewards and the set of distinct items. Entries are appended in
 * line order, so the tests reach them by index. The item set is a second step: it stays empty
 * until EndOfParsePilotLivery builds it from the entries.
 */
#include "game/commands/PilotLiveryCommands.h"

#include "game/level/ScriptManager_G.h"
#include "tests/support/ModuleFixture.h"

#include <string>
#include <vector>

namespace {

class PilotLiveryTest : public ModuleFixture {
protected:
    PilotLiveryTest() { RegisterPilotLiveryCommands(*console); }
    PilotLiveryList& List() { return module->pilotLiveries; }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with the lines run so far.
    void Define(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            ASSERT_TRUE(console.Run(line)) << line;
    }
};

TEST_F(PilotLiveryTest, TheItemNamesPrefixGivesThePartAndTheUnlockWordTheState)
{
    // A null reward stands for a reward key of 0, which an entry has when its last word is ALWAYS
    // or NONE.
    struct Case {
        const char* line;
        int32_t part;
        uint8_t unlocked;
        const char* reward;
    };
    // HEAD, CHEST, LEGS and BODYSUIT give parts 0 to 3 and another prefix gives -1. ALWAYS unlocks
    // the entry, NONE leaves it locked without a race, and another word is taken as the race's
    // name. Case does not matter, as chest2 and always show.
    const Case cases[] = {
        {"AddPilotLivery HEAD1 1 5 ALWAYS", 0, 1, nullptr},
        {"AddPilotLivery CHEST2 1 0 SAMPLE_RACE", 1, 0, "SAMPLE_RACE"},
        {"AddPilotLivery chest2 2 0 none", 1, 0, nullptr},
        {"AddPilotLivery LEGS1 1 0 NONE", 2, 0, nullptr},
        {"AddPilotLivery BODYSUIT 1 0 SAMPLE_RACE", 3, 0, "SAMPLE_RACE"},
        {"AddPilotLivery GLOVES1 1 0 always", -1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(console.Run(c.line));
        const PilotLivery& entry = List()[List().Count() - 1];
        EXPECT_EQ(entry.part, c.part);
        EXPECT_EQ(entry.unlocked, c.unlocked);
        EXPECT_EQ(entry.rewardRaceKey, c.reward != nullptr ? NameKeyOf(c.reward) : 0u);
    }
    EXPECT_EQ(List()[0].variant, 1);
    EXPECT_EQ(List()[0].value, 5);
    EXPECT_EQ(List()[0].itemKey, NameKeyOf("HEAD1"));
    // The unlock word is missing, so the line is refused and the count stays at 6.
    EXPECT_FALSE(console.Run("AddPilotLivery HEAD2 1 0"));
    EXPECT_EQ(List().Count(), 6u);
}

TEST_F(PilotLiveryTest, ColoursGoToTheFirstEntryOfTheirItemAndAFifthReplacesTheFourth)
{
    // The number after the item picks the variant, so the colours go to the second entry. The last
    // two lines match no entry, yet they still succeed.
    Define({"AddPilotLivery HEAD1 1 0 ALWAYS", "AddPilotLivery HEAD1 2 0 ALWAYS",
            "AddPilotLiveryColor HEAD1 2 R255G0B0 R0G255B0 R0G0B255 R1G1B1 R255G128B0",
            "AddPilotLiveryColor HEAD9 2 R255G0B0", "AddPilotLiveryColor HEAD1 3 R255G0B0"});
    const PilotLivery& entry = List()[1];
    EXPECT_EQ(entry.colourCount, 4);
    EXPECT_FLOAT_EQ(entry.colours[1][1], 1.0f);
    EXPECT_FLOAT_EQ(entry.colours[3][0], 1.0f) << "the fifth colour replaced the fourth";
    // Green is 128 of 255, which is 0.50196.
    EXPECT_NEAR(entry.colours[3][1], 0.50196f, 1e-5f);
    EXPECT_EQ(List()[0].colourCount, 0) << "lines naming no entry change nothing";
}

TEST_F(PilotLiveryTest, ARaceEndUnlocksAndListsEveryEntryItRewards)
{
    Define({"AddPilotLivery CHEST2 1 0 SAMPLE_RACE", "AddPilotLivery CHEST2 2 0 SAMPLE_RACE",
            "AddPilotLivery BODYSUIT 1 0 OTHER_RACE", "AddPilotLivery LEGS1 1 0 NONE"});
    // Starts with an entry that was not won, to show that the result list is emptied before it is
    // filled.
    std::vector<PilotLivery*> won = {&List()[3]};
    EXPECT_TRUE(List().UnlockRewardPilotLiveries(won, NameKeyOf("SAMPLE_RACE")));
    EXPECT_EQ(won, (std::vector<PilotLivery*>{&List()[0], &List()[1]})) << "both entries of the item";
    EXPECT_EQ(List().CountUnlockedVariants(NameKeyOf("CHEST2")), 2);
    EXPECT_FALSE(List().UnlockRewardPilotLiveries(won, NameKeyOf("SAMPLE_RACE"))) << "already unlocked";
    EXPECT_TRUE(won.empty());
    // Entries made with NONE also have reward key 0, so a plain key comparison would unlock them
    // here.
    EXPECT_FALSE(List().UnlockRewardPilotLiveries(won, 0)) << "no race unlocks the entries without one";
    EXPECT_EQ(List()[3].unlocked, 0);
    EXPECT_EQ(List().FindPilotLiveryByReward(NameKeyOf("OTHER_RACE")), &List()[2]);
    EXPECT_EQ(List().CountUnlockedPilotLiveries(), 2);
}

TEST_F(PilotLiveryTest, TheFirstUnlockedHeadSkipsLockedNumbersAndTheItemSetHoldsEachItemOnce)
{
    // Heads 1 and 2 are locked, and HEAD3 is open only through its second variant, so the first
    // unlocked head is 3 and its variant rank is 2. Both lookups give -1 when nothing is open.
    Define({"AddPilotLivery HEAD1 1 0 NONE", "AddPilotLivery HEAD2 1 0 NONE", "AddPilotLivery HEAD3 1 0 NONE",
            "AddPilotLivery HEAD3 2 0 ALWAYS"});
    EXPECT_EQ(List().FirstUnlockedHead(), 3);
    EXPECT_EQ(List().FirstUnlockedVariantRank(NameKeyOf("HEAD3")), 2);
    EXPECT_EQ(List().FirstUnlockedVariantRank(NameKeyOf("HEAD1")), -1);
    List()[3].unlocked = 0;
    EXPECT_EQ(List().FirstUnlockedHead(), -1);

    EXPECT_EQ(List().ItemCount(), 0u);
    Define({"EndOfParsePilotLivery"});
    // Four entries name three items, since HEAD3 occurs twice.
    ASSERT_EQ(List().ItemCount(), 3u);
    EXPECT_EQ(List().Item(2).itemKey, NameKeyOf("HEAD3"));
    EXPECT_EQ(List().Item(2).number, -1);
    Define({"EndOfParsePilotLivery"});
    EXPECT_EQ(List().ItemCount(), 3u) << "a second end adds nothing";
    EXPECT_NE(List().FindItemSetEntry(NameKeyOf("HEAD2")), nullptr);
}

} // namespace
