/*
 * Checks the reader that fills a tree's PropertyData from text lines and the printer that lists
 * the result. A line is recognised by a key after three free characters, and its numbers are taken
 * from a fixed column and scaled; a field that no line sets keeps its default.
 */
#include "worldgen/terrain/DecorPreload.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using PropertyData = cA_DecorPreLoadTree::cA_PropertyData;

int32_t Read(const std::string& text, PropertyData& data)
{
    return ReadTreeProperties(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()), data);
}

} // namespace

TEST(TreeProperties, KeysStandAtTheFourthCharacterAndValuesAtTheTwentySecond)
{
    struct Case {
        const char* what;
        const char* text;
        float min;
        float max;
    };
    // The column is fixed, so one extra blank puts "=20" where the first digit belongs: that
    // number reads as 0, 20 becomes the maximum and 60 goes unused. Ranges are widened by 0.001 at
    // both ends, so 20 60 becomes 0.199 to 0.601, and samples of exactly 0 and 1 fall inside 0
    // 100.
    const Case cases[] = {
        {"two numbers", "abc12/11/2007 19:32 =20 60\n", 0.199f, 0.601f},
        {"a blank where the first digit is expected", "abc12/11/2007 19:32  =20 60\n", -0.001f, 0.201f},
        {"a key followed by nothing", "abc12/11/2007 19:32\n", -0.001f, 0.001f},
        {"every sample of [0, 1]", "xyz12/11/2007 19:32 =0 100", -0.001f, 1.001f},
        {"a line of a key only is ignored", "12/11/2007 19:32\n", 0.499f, 1.001f},
        {"carriage returns, blanks and empty lines between lines", "\r\n  \nabc12/11/2007 19:32 =20 60\r\n", 0.199f, 0.601f},
        {"the last of a repeated key wins", "abc12/11/2007 19:32 =20 60\nabc12/11/2007 19:32 =30 40\n", 0.299f, 0.401f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so the ignored line shows the default range, 0.5 to 1 before
        // widening.
        PropertyData data;
        EXPECT_EQ(Read(c.text, data), 0);
        EXPECT_FLOAT_EQ(data.humidity.min, c.min);
        EXPECT_FLOAT_EQ(data.humidity.max, c.max);
    }
    PropertyData full;
    Read("xyz12/11/2007 19:32 =0 100", full);
    EXPECT_TRUE(full.humidity.Holds(0.0f));
    EXPECT_TRUE(full.humidity.Holds(1.0f));
}

TEST(TreeProperties, SingleValuesAreScaledByTheirKey)
{
    PropertyData data;
    Read("// 12/11/2007 20:01 :25\n"
         "// 12/11/2007 19:29 :50\n"
         "// 12/11/2007 19:30 :90\n"
         "// 12/11/2007 20:00 :2\n"
         "// 25/01/2009 13:52 :40\n"
         "// 12/11/2007 19:25 :80 120\n"
         "// 17/04/2008 19:35 :10 20\n"
         "// 12/11/2007 19:41 :1 2\n"
         "// 99/99/9999 99:99 :7 7\n",
         data);
    EXPECT_FLOAT_EQ(data.selectionWeight, 0.25f);
    EXPECT_FLOAT_EQ(data.normalFollow, 0.5f);
    // The text gives degrees, the field holds radians.
    EXPECT_FLOAT_EQ(data.maxTilt, 90.0f * 0.01745329f);
    EXPECT_EQ(data.flags, cA_DecorPreLoadTree::kFlagNoTrunk);
    EXPECT_FLOAT_EQ(data.trunkRadiusFactor, 0.4f);
    EXPECT_FLOAT_EQ(data.size.min, 0.799f);
    EXPECT_FLOAT_EQ(data.size.max, 1.201f);
    EXPECT_FLOAT_EQ(data.flooded.max, 0.201f);
    // No line above sets this range, so it still has its default.
    EXPECT_FLOAT_EQ(data.sanded.max, 1.001f);
    EXPECT_FLOAT_EQ(data.further[6].max, 0.021f);
}

TEST(TreeProperties, ARangeWithOneNumberIsRefusedAndKeepsTheOldRange)
{
    PropertyData data;
    // The second line makes the result 1 and leaves 40 70 in place. A key with no numbers at all
    // is accepted instead, as 0 0.
    EXPECT_EQ(Read("abc12/11/2007 19:33 =40 70\nabc12/11/2007 19:33 =60\n", data), 1);
    EXPECT_FLOAT_EQ(data.altitude.min, 0.399f);
    EXPECT_FLOAT_EQ(data.altitude.max, 0.701f);
}

TEST(TreeProperties, TheBlockPrintsOneNamedLinePerField)
{
    PropertyData data;
    Read("// 12/11/2007 20:01 :25\n", data);
    const std::string text = FormatTreeProperties(data);
    EXPECT_NE(text.find("selectionWeight 0.2500\n"), std::string::npos);
    EXPECT_NE(text.find("altitudeSlope -0.0010 0.5010\n"), std::string::npos);
    EXPECT_NE(text.find("flags 0\n"), std::string::npos);
}
