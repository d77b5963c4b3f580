/*
 * Runs the commands that fill the extras shop and checks the items they append, then buying and
 * availability. Items are found by position, so the order of the command lines decides which item
 * each later check looks at. Buying works on a balance passed by reference, while availability
 * also reads the mission progress of the module's levels.
 */
#include "game/commands/ExtrasCommands.h"

#include "game/career/ExtrasShop_G.h"
#include "game/level/ScriptManager_G.h"
#include "tests/support/LevelFlowFixture.h"

#include <string>

namespace {

class ExtrasTest : public LevelFlowFixture {
protected:
    ExtrasShop_G& Shop() { return module->extrasShop; }
};

TEST_F(ExtrasTest, EachExtrasCommandAppendsItsKindOfItemWithTheWordsItUses)
{
    struct Case {
        const char* line;
        int32_t typeBit;
        int32_t first, second, price;
        const char* label;
        const char* secondLabel;
        int32_t category;
    };
    // Numbers lose their fraction, so 4.9 becomes 4. The first three kinds ignore the 99 and keep
    // price -1. The last text is cut to 31 characters, which with the terminator fills 32.
    const Case cases[] = {
        {"AddExtraMulti MULTI_A 1 2 99 LABEL_M", CPurchase::kMulti, 1, 2, -1, "LABEL_M", "", 191},
        {"AddExtraSolo SOLO_A 3 4.9 99 LABEL_S", CPurchase::kSolo, 3, 4, -1, "LABEL_S", "", 192},
        {"AddExtraCHAMPIONSHIP CHAMP_A 5 6 99 LABEL_C", CPurchase::kChampionship, 5, 6, -1, "LABEL_C", "", 178},
        {"AddExtraCHEAT CHEAT_A 7 8 3000", CPurchase::kCheat, 7, 8, 3000, "", "", 193},
        {"AddExtraMovieClip CLIP_A 0 0 1500 CLIP_TEXT", CPurchase::kMovieClip, 0, 0, 1500, "", "CLIP_TEXT", 186},
        {"AddExtraMovieStill STILL_A 0 0 500 STILL_TEXT", CPurchase::kMovieStill, 0, 0, 500, "", "STILL_TEXT", 190},
        {"AddExtraConceptArt ART_A 0 0 250 ART_TEXT_WITH_MORE_THAN_32_CHARACTERS", CPurchase::kConceptArt, 0, 0, 250,
         "", "ART_TEXT_WITH_MORE_THAN_32_CHAR", 161},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(console.Run(c.line));
        // A new item goes to the end, so the last position is the one this line has just made.
        const CPurchase* item = Shop().At(Shop().Count() - 1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->typeBit, c.typeBit);
        EXPECT_EQ(item->listPosition, Shop().Count() - 1);
        EXPECT_EQ(item->locked, 1);
        EXPECT_EQ(item->firstValue, c.first);
        EXPECT_EQ(item->secondValue, c.second);
        EXPECT_EQ(item->price, c.price);
        EXPECT_STREQ(item->label, c.label);
        EXPECT_STREQ(item->secondLabel, c.secondLabel);
        int32_t category = 0;
        item->GetCategoryText(category);
        EXPECT_EQ(category, c.category);
    }
    EXPECT_EQ(Shop().FindPurchase(NameKeyOf("CLIP_A")), Shop().At(4));
    EXPECT_EQ(static_cast<CPurchaseMainStoryLevels*>(Shop().At(1))->groupValue, 3);
    EXPECT_EQ(static_cast<CPurchaseCheat*>(Shop().At(3))->cheatValue, -1) << "no word 5";
    EXPECT_EQ(static_cast<CPurchaseCheat*>(Shop().At(3))->on, 0);
    // The eighth item, at position 7, carries the optional fifth word as its cheat value.
    ASSERT_TRUE(console.Run("AddExtraCHEAT CHEAT_B 0 0 10 42"));
    EXPECT_EQ(static_cast<CPurchaseCheat*>(Shop().At(7))->cheatValue, 42);
    EXPECT_FALSE(console.Run("AddExtraSolo"));
    EXPECT_EQ(Shop().Count(), 8);
}

TEST_F(ExtrasTest, BuyingPaysThePriceAndAPriceAboveTheBalanceIsRefused)
{
    ASSERT_TRUE(console.Run("AddExtraCHEAT CHEAT_A 0 0 3000"));
    CPurchase& item = *Shop().At(0);
    struct Case {
        int32_t balance;
        bool bought;
        int32_t after;
        uint8_t locked;
    };
    // A balance of 2000 cannot pay 3000 and stays as it is, with the item still locked. From 5000
    // the price leaves 2000 and the item is unlocked.
    for (const Case& c : {Case{2000, false, 2000, 1}, Case{5000, true, 2000, 0}}) {
        SCOPED_TRACE(c.balance);
        // A purchase clears the lock, so it is set again to make the rows independent.
        item.locked = 1;
        int32_t balance = c.balance;
        EXPECT_EQ(item.Buy(balance), c.bought);
        EXPECT_EQ(balance, c.after);
        EXPECT_EQ(item.locked, c.locked);
    }
}

TEST_F(ExtrasTest, SoloAndMultiItemsAreAvailableByTheirGroupValue)
{
    // Gives one level with a single mission in group 0, and items at positions 0, 1 and 2 in the
    // order of their lines.
    Define({"AddLevel L1 WL1 0 0", "AddMISSION WL1 MISSION_GLOBAL1", "AddExtraSolo SOLO 0 0", "AddExtraMulti MULTI 0 0",
            "AddExtraMovieClip CLIP 0 0 10"});
    auto& solo = static_cast<CPurchaseSolo&>(*Shop().At(0));
    auto& multi = static_cast<CPurchaseMulti&>(*Shop().At(1));
    EXPECT_TRUE(Shop().At(2)->IsAvailable(module->Levels()));
    EXPECT_FALSE(multi.IsAvailable(module->Levels())) << "group value 3";
    multi.groupValue = 0;
    EXPECT_TRUE(multi.IsAvailable(module->Levels()));
    solo.groupValue = 0;
    EXPECT_FALSE(solo.IsAvailable(module->Levels())) << "no mission of the group was played";
    // A key other than 0 marks the mission as played, which opens the solo item of group 0. Group
    // 1 has no mission here, so the item closes again below.
    Level(0)->progress.missions[0].key = 1;
    EXPECT_TRUE(solo.IsAvailable(module->Levels()));
    solo.groupValue = 1;
    EXPECT_FALSE(solo.IsAvailable(module->Levels()));
}

} // namespace
