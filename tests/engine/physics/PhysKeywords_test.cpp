/*
 * Feeds keyword texts through ApplyPhysKeywords and reads the resulting fields back from the body,
 * then checks the line splitter on its own. A table pairs each text with one float field, reached
 * through a member pointer, and the value expected there. A second test puts several lines in one
 * text to show that their effects add up on the same body.
 */
#include "engine/physics/PhysKeywords.h"

#include "engine/kernel/NameKey_Z.h"
#include "engine/physics/PhysicObj_Z.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct KeywordCase {
    const char* text;
    float PhysicObj_Z::*field;
    float expected;
};

} // namespace

TEST(PhysKeywords, EachValueKeywordIsDefaultedAndClampedAsTheTableSays)
{
    // A missing, zero or non-numeric density gives the default 500, while 5 is a real value and is
    // raised to the lower bound 10. SPEEDFACTOR is divided by 100 before clamping, so 10 becomes
    // 0.1 and then 0.25. Unmatched words leave the field as it was, hence 2000 for
    // MASSEVOLUMIQUEX.
    const KeywordCase cases[] = {
        {"MASSEVOLUMIQUE 0", &PhysicObj_Z::density, 500.0f},
        {"MASSEVOLUMIQUE", &PhysicObj_Z::density, 500.0f},
        {"MASSEVOLUMIQUE 5", &PhysicObj_Z::density, 10.0f},
        {"MASSEVOLUMIQUE 9000", &PhysicObj_Z::density, 4000.0f},
        {"MASSEVOLUMIQUE 750.5", &PhysicObj_Z::density, 750.5f},
        {"SPEEDFACTOR 10", &PhysicObj_Z::speedFactor, 0.25f},
        {"SPEEDFACTOR 500", &PhysicObj_Z::speedFactor, 2.0f},
        {"SPEEDFACTOR 100", &PhysicObj_Z::speedFactor, 1.0f},
        {"DELAY", &PhysicObj_Z::destroyDelay, 0.5f},
        {"DELAY 250", &PhysicObj_Z::destroyDelay, 0.25f},
        {"DISAPPEAREXPLO 1000", &PhysicObj_Z::destroyDelay, 1.0f},
        {"EXPLODAMAGE 40", &PhysicObj_Z::maxHealth, 40.0f},
        {"MINPOWER", &PhysicObj_Z::health, 0.0f},
        {"DAMAGE", &PhysicObj_Z::damageValue, 1.0f},
        {"DAMAGE 3", &PhysicObj_Z::damageValue, 3.0f},
        {"EXPLOFX boom", &PhysicObj_Z::destroyDelay, 0.01f},
        {"EXPLOFX boom", &PhysicObj_Z::maxHealth, 0.0f},
        {"EXPLOFX", &PhysicObj_Z::destroyDelay, -1.0f},
        {"REPLACE wreck", &PhysicObj_Z::health, 0.0f},
        {"massevolumique 20", &PhysicObj_Z::density, 20.0f},
        {"\tSPEEDFACTOR\t\t150\r\n", &PhysicObj_Z::speedFactor, 1.5f},
        {"MASSEVOLUMIQUE 20\n\rMASSEVOLUMIQUE 30", &PhysicObj_Z::density, 30.0f},
        {"MASSEVOLUMIQUEX 20", &PhysicObj_Z::density, 2000.0f},
        {"EXPLODAMAGEDAMAGE 20", &PhysicObj_Z::damageValue, 1.0f},
        {"MASSEVOLUMIQUE abc", &PhysicObj_Z::density, 500.0f},
    };
    for (const KeywordCase& k : cases) {
        // A new body for each row keeps one row's values from passing for another's defaults.
        PhysicObj_Z body;
        ApplyPhysKeywords(k.text, body);
        EXPECT_FLOAT_EQ(body.*k.field, k.expected) << k.text;
    }
}

TEST(PhysKeywords, FlagKeywordsAndNamesReachTheBody)
{
    PhysicObj_Z body;
    ApplyPhysKeywords("HRDEPTH\nhimmobile\nNOMAGNET\nEXPLOTOUCH\nEXPLOFX boom\nREPLACE wreck\n", body);
    EXPECT_EQ(body.surfaceFromGround, 1);
    EXPECT_EQ(body.heldHorizontally, 1);
    EXPECT_EQ(body.noMagnet, 1);
    EXPECT_EQ(body.destroyOnTouch, 1);
    EXPECT_EQ(body.fixedSmallSteps, 1);
    EXPECT_EQ(body.explodesOnTouch, 1);
    EXPECT_EQ(body.explosionEffect, NameKeyOf("boom"));
    EXPECT_EQ(body.replacementObject, NameKeyOf("wreck"));
}

TEST(PhysKeywords, ALineKeepsFiveWordsOfAtMostSixtyThreeCharacters)
{
    const PhysKeywordLine six = SplitPhysKeywordLine("a b c d e f");
    EXPECT_EQ(six.count, 5);
    EXPECT_STREQ(six.words[4], "e");
    // The 37 characters past the limit are dropped, not carried into the next word, so "7" is
    // still words[1].
    const std::string longWord(100, 'X');
    const PhysKeywordLine cut = SplitPhysKeywordLine(longWord + " 7");
    EXPECT_EQ(cut.count, 2);
    EXPECT_EQ(std::string(cut.words[0]), std::string(63, 'X'));
    EXPECT_STREQ(cut.words[1], "7");
}
