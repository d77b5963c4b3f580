/*
 * Checks the blur weights and the per-level table behind the bloom pass. The kernel tests call
 * GaussianHalfKernel directly, while the table tests go through Build, which returns the levels
 * and their count for one screen size. The last test reaches the count through Renderer_Z::Init
 * instead.
 */
#include "engine/render/BloomLevels.h"
#include "engine/render/Renderer_Z.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Table {
    BloomLevel levels[kBloomMaxLevels];
    int32_t count = 0;
};

Table Build(int32_t width, int32_t height)
{
    Table table;
    table.count = BuildBloomLevels(width, height, table.levels);
    return table;
}

} // namespace

TEST(BloomKernel, HalfKernelIsNormalisedAndFalling)
{
    float weights[kBloomTaps] = {};
    ASSERT_EQ(GaussianHalfKernel(kBloomSigma, weights), 15);
    float sum = 0.0f;
    for (int32_t i = 0; i < kBloomTaps; ++i) {
        sum += weights[i];
        if (i > 0) {
            EXPECT_LT(weights[i], weights[i - 1]);
        }
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    // A ratio of neighbouring taps is untouched by the normalisation, so this checks the spread
    // alone: exp(-1 / 28.125) is about 0.965.
    EXPECT_NEAR(weights[1] / weights[0], std::exp(-1.0f / (2.0f * 3.75f * 3.75f)), 1e-6f);
}

TEST(BloomKernel, NoKernelWithoutSpread)
{
    // Without a positive sigma the buffer must stay as it was; 42 is a marker that would reveal a
    // write.
    float weights[1] = {42.0f};
    EXPECT_EQ(GaussianHalfKernel(0.0f, weights), 0);
    EXPECT_EQ(GaussianHalfKernel(-1.0f, weights), 0);
    EXPECT_EQ(weights[0], 42.0f);
}

TEST(BloomLevelTable, LevelCountFollowsTheSmallerSide)
{
    struct Case {
        int32_t width, height, levels;
    };
    // The count steps up when the smaller side reaches 16 and 32: 15 gives 0, 16 and 31 give 1, 32
    // gives 2. Both 256 and 1080 give 4.
    const Case cases[] = {
        {15, 480, 0}, {640, 15, 0}, {1, 1, 0}, {0, 0, 0}, {16, 480, 1}, {17, 17, 1},
        {31, 640, 1}, {32, 640, 2}, {256, 256, 4}, {1920, 1080, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(Build(c.width, c.height).count, c.levels);
    }
}

TEST(BloomLevelTable, LevelsPastTheKernelWeighNothing)
{
    const Table table = Build(256, 256);
    ASSERT_EQ(table.count, 4);
    EXPECT_EQ(table.levels[5].weight, 0.0f);
    EXPECT_EQ(table.levels[5].blend, 0);
    float total = 0.0f;
    // Index 4 is included on purpose: with a count of 4, the entry just past the count still
    // carries weight.
    for (int32_t i = 0; i <= 4; ++i) {
        EXPECT_EQ(table.levels[i].flag, 1);
        EXPECT_GT(table.levels[i].blend, 0);
        total += table.levels[i].weight;
    }
    EXPECT_EQ(table.levels[0].blend, static_cast<int32_t>(std::trunc(128.0f * total)));
}

TEST(BloomLevelTable, StartUpSizeMatchesATallerScreen)
{
    const Table square = Build(256, 256);
    const Table tall = Build(256, 480);
    EXPECT_EQ(square.count, tall.count);
    for (int32_t i = 0; i < kBloomMaxLevels; ++i) {
        EXPECT_EQ(square.levels[i].weight, tall.levels[i].weight);
        EXPECT_EQ(square.levels[i].blend, tall.levels[i].blend);
        EXPECT_EQ(square.levels[i].flag, tall.levels[i].flag);
    }
}

TEST(BloomLevelTable, RendererInitKeepsTheTable)
{
    Renderer_Z renderer;
    renderer.Init(256, 256);
    EXPECT_EQ(renderer.bloomLevelCount, 4);
    // A second Init must replace the earlier count of 4, not keep it.
    renderer.Init(15, 15);
    EXPECT_EQ(renderer.bloomLevelCount, 0);
}
