// The parameter layers sampled at a point, and the two query caches of a parameter block.
#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/DecorLayerSamplers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A machine counts as empty while the entry of each column up to kPatchCount still has the empty
// key as its keyX.
bool CacheIsEmpty(FractalMachine& machine)
{
    for (int32_t column = 0; column < FractalMachine::kPatchCount; ++column) {
        if (machine.EntryFor(column).keyX != FractalMachine::kEmptyKey)
            return false;
    }
    return true;
}

} // namespace

TEST(DecorLayerSamplers, LayersReadTheirMachinesAndHumidityClamps)
{
    TerrainWorld world;
    // The constant lies above 1 on purpose: SampleLayer has to return 3 unchanged, while the
    // humidity sampler cuts it to 1.
    world.BindConstant(2, 3.0f);
    world.BindConstant(19, 0.25f);
    world.BindConstant(20, 0.5f);
    world.BindConstant(21, 7.0f);
    DecorObjectParameters& block = world.context->Parameters();
    const Vec4f p(10.0f, 0.0f, -20.0f, 1.0f);
    EXPECT_NEAR(SampleLayer(block, p, 2), 3.0f, 1e-4f);
    EXPECT_EQ(SampleHumidityLayer(block, p), 1.0f) << "clamped";
    EXPECT_NEAR(SampleRoadDensityLayer(block, p), 0.25f, 1e-5f);
    EXPECT_NEAR(SampleRoadStraightLayer(block, p), 0.5f, 1e-5f);
    EXPECT_NEAR(SampleWindLayer(block, p), 7.0f, 1e-4f) << "raw";
    EXPECT_EQ(SampleLayer(block, p, 0), 0.0f) << "the height lives in the terrain block";
    EXPECT_EQ(SampleLayer(block, p, 31), 0.0f);
}

TEST(DecorLayerSamplers, AParkLayerTheWorldDoesNotSupplyAnswersZeroWithoutTouchingItsCache)
{
    TerrainWorld world;
    // Park layer n reads machine 26 + n, so this supplies park layer 1 and leaves park layer 0,
    // machine 26, without a source.
    world.BindConstant(27, 0.75f);
    DecorObjectParameters& block = world.context->Parameters();
    const Vec4f p(100.0f, 0.0f, 100.0f, 1.0f);
    EXPECT_EQ(SampleParkLayer(block, p, 0), 0.0f);
    // The zero must come from an early answer. Had the sample gone through the machine, an entry
    // would now hold a key, as machine 27 shows below.
    EXPECT_TRUE(CacheIsEmpty(block.MachineAt(26)));
    EXPECT_NEAR(SampleParkLayer(block, p, 1), 0.75f, 1e-5f);
    EXPECT_FALSE(CacheIsEmpty(block.MachineAt(27)));
    EXPECT_EQ(SampleParkLayer(block, p, 5), 0.0f);
}

TEST(DecorLayerSamplers, QueryCachesStartEmptyWithTheirOwnKeysAndTheCellSamplesOnlyWithTheCacheSwitch)
{
    // The ground shares must exist with the switch on or off; the rule cache follows the switch.
    for (int32_t cacheSwitch : {1, 0}) {
        TerrainWorld world(cacheSwitch);
        DecorObjectParameters& block = world.context->Parameters();
        block.ResetCaches(*world.context);
        const uint32_t* shares = block.CellCache();
        ASSERT_NE(shares, nullptr);
        // The first and the last record are looked at, so a reset that stops early shows up.
        for (int e : {0, DecorObjectParameters::kCellRecords - 1}) {
            // A record begins with its two key words, and the next one starts kCellRecordWords
            // further on.
            EXPECT_EQ(shares[size_t(e) * DecorObjectParameters::kCellRecordWords], 0x80000000u);
            EXPECT_EQ(shares[size_t(e) * DecorObjectParameters::kCellRecordWords + 1], 0x80000000u);
        }
        EXPECT_EQ(block.HasRuleCache(), cacheSwitch != 0);
        // Without the switch there is no rule cache to read, so the key checks below are left out.
        if (cacheSwitch == 0)
            continue;
        for (int e : {0, DecorObjectParameters::kRuleRecords - 1}) {
            uint32_t keys[2];
            // The rule cache is addressed in bytes, so the two keys are copied out rather than
            // read through a cast pointer.
            std::memcpy(keys, block.RuleCache() + size_t(e) * DecorObjectParameters::kRuleRecordBytes, sizeof keys);
            EXPECT_EQ(keys[0], 0x8000000u) << "one hex digit fewer than the ground shares' key";
            EXPECT_EQ(keys[1], 0x8000000u);
        }
    }
}
