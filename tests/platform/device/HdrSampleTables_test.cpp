/*
 * Checks the sample tables of the HDR passes, whose entries hold an x and y offset, a weight and a
 * zero. The box filter is written straight from a size, while the blur first builds taps along one
 * axis and then scales them by a direction into the table. Both write only their own entries, so
 * leftovers beyond them stay.
 */
#include "platform/device/HdrSampleTables.h"

#include <gtest/gtest.h>

TEST(HdrSampleTables, TheBoxFilterTakesTheFourTexelsAroundEachTargetAndEndsTheList)
{
    // The table still holds the last frame's blur taps: the reductions must not read them.
    Float4 table[HdrSampleTables::kEntries];
    for (Float4& entry : table)
        entry = {9.0f, 9.0f, 9.0f, 9.0f};
    HdrSampleTables::WriteBoxFilter(table, 64, 32);
    // Sizes that are powers of two make these offsets exact, here -1/128 and -1/64, so plain
    // equality works.
    EXPECT_EQ(table[0], (Float4{-0.5f / 64.0f, -0.5f / 32.0f, 0.25f, 0.0f}));
    EXPECT_EQ(table[1], (Float4{0.5f / 64.0f, -0.5f / 32.0f, 0.25f, 0.0f}));
    EXPECT_EQ(table[2], (Float4{-0.5f / 64.0f, 0.5f / 32.0f, 0.25f, 0.0f}));
    EXPECT_EQ(table[3], (Float4{0.5f / 64.0f, 0.5f / 32.0f, 0.25f, 0.0f}));
    EXPECT_EQ(table[4], (Float4{}));
    EXPECT_EQ(table[5], (Float4{9.0f, 9.0f, 9.0f, 9.0f}));
}

TEST(HdrSampleTables, TheBloomKernelHasElevenWeightsSummingToOneAtHalfTexelOffsets)
{
    HdrSampleTables::BlurTap taps[HdrSampleTables::kEntries];
    HdrSampleTables::BuildBloomTaps(taps);
    float sum = 0.0f;
    for (int i = 0; i < 11; ++i) {
        // Offsets run from -6.5/128 at tap 0 to 3.5/128 at tap 10.
        EXPECT_FLOAT_EQ(taps[i].offset, (static_cast<float>(i) - 6.5f) / 128.0f) << i;
        sum += taps[i].weight;
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_GT(taps[5].weight, taps[4].weight);
    EXPECT_FLOAT_EQ(taps[4].weight, taps[6].weight);
    for (int i = 11; i < HdrSampleTables::kEntries; ++i)
        EXPECT_EQ(taps[i].weight, 0.0f);

    // The horizontal pass writes 15 entries, so 11 to 14 are cleared; the vertical pass 11.
    Float4 table[HdrSampleTables::kEntries];
    for (Float4& entry : table)
        entry = {7.0f, 7.0f, 7.0f, 7.0f};
    HdrSampleTables::WriteBlur(table, taps, 15, 1.0f, 0.0f);
    EXPECT_EQ(table[2], (Float4{taps[2].offset, 0.0f, taps[2].weight, 0.0f}));
    for (int i = 11; i < 15; ++i)
        EXPECT_EQ(table[i], (Float4{})) << i;
    EXPECT_EQ(table[15], (Float4{7.0f, 7.0f, 7.0f, 7.0f}));
    // The last two arguments scale the offset for x and y: tap 3 lies at -3.5/128, giving 21/128
    // and -21/128.
    HdrSampleTables::WriteBlur(table, taps, 11, -6.0f, 6.0f);
    EXPECT_EQ(table[3], (Float4{-6.0f * taps[3].offset, 6.0f * taps[3].offset, taps[3].weight, 0.0f}));
}
