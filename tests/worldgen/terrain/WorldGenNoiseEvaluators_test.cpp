/*
 * Pins the noise shapings, band weights, water combination and dune shares to values worked out by
 * hand, mostly at the edges of their ranges. The pure functions are called with plain numbers. The
 * samplers get a TerrainWorld for context and a GroundQuery, the record that keeps raw noise
 * values together with a memo bit for each. Storing a value in that record before the call fixes
 * what a sampler reads, so the expected results do not depend on the terrain.
 */
#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/WorldGenNoiseEvaluators.h"

#include <algorithm>
#include <array>
#include <functional>

TEST(WorldGenNoiseEvaluators, ShapingsMeetTheirEdgeValues)
{
    // The value is a callable so that functions with different parameters fit in one table; name
    // is printed when a row fails.
    struct Case {
        const char* name;
        std::function<float()> value;
        float expected;
    };
    // The band rows use limits 10 and 20 with a ramp of 2 outside each: 8.5 is 0.5 into the ramp
    // that starts at 8, giving 0.5 / 2 = 0.25, and 21 has 1 of the 2 left, giving 0.5. At 22 the
    // upper ramp has just reached 0.
    const Case cases[] = {
        {"grass peak at 1.3", [] { return noiseshape::GrassPeak(1.3f); }, 0.0f},
        {"grass peak at 1.35", [] { return noiseshape::GrassPeak(1.35f); }, 0.5f},
        {"grass peak at 1.4", [] { return noiseshape::GrassPeak(1.4f); }, 1.0f},
        {"road noise at 0.25", [] { return noiseshape::RoadNoise(0.25f); }, 0.015625f},
        {"road noise at 2", [] { return noiseshape::RoadNoise(2.0f); }, -1.0f},
        {"share at 0.25", [] { return noiseshape::Share(0.25f); }, 0.001953125f},
        {"share at 1.5", [] { return noiseshape::Share(1.5f); }, 0.5f},
        {"share at 2", [] { return noiseshape::Share(2.0f); }, 0.0f},
        {"grass at 0.1", [] { return noiseshape::Grass(0.1f); }, 0.0008f},
        {"grass at 1.3", [] { return noiseshape::Grass(1.3f); }, 1.0f},
        {"perturbation at 0.25 and 0.75", [] { return noiseshape::Perturbation(0.25f, 0.75f); }, 0.5625f},
        {"cover at 0.2", [] { return noiseshape::Cover(0.2f); }, 0.0128f},
        {"stone at 0.5", [] { return noiseshape::Stone(0.5f); }, 0.5f + 0.5f * (1.0f - std::pow(0.5f, 8.0f))},
        {"band below its ramp", [] { return BandWeight(8.5f, 10.0f, 20.0f, 2.0f); }, 0.25f},
        {"band inside", [] { return BandWeight(12.0f, 10.0f, 20.0f, 2.0f); }, 1.0f},
        {"band above", [] { return BandWeight(21.0f, 10.0f, 20.0f, 2.0f); }, 0.5f},
        {"band beyond its ramp", [] { return BandWeight(22.0f, 10.0f, 20.0f, 2.0f); }, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value(), c.expected, 1e-6f) << c.name;
}

TEST(WorldGenNoiseEvaluators, CachedFieldsReadTheRecordAndTheCoverKeepsMachine25)
{
    TerrainWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    GroundQuery record;
    // Store fills the value and sets its memo bit, so the samplers below take 0.2 and 0.1 as the
    // raw noise. The cover then comes to 8 * 0.2^4 = 0.0128, the same figure as in the shaping
    // table.
    record.Store(record.noise16, GroundQuery::kNoise16, 0.2f);
    record.Store(record.noise2, GroundQuery::kNoise2, 0.1f);
    const Vec3f p(10.0f, 0.0f, 20.0f);
    EXPECT_NEAR(SampleCoverField(p, block, record), 0.0128f, 1e-6f);
    // Sampling the cover also leaves machine 25 in the record, though the test stored no value for
    // it.
    EXPECT_TRUE(record.TestMemo(GroundQuery::kMachine25));
    EXPECT_FLOAT_EQ(record.machine25, 0.5f) << "machine 25 is not set up";
    EXPECT_FLOAT_EQ(SampleStoneFieldRaw(p, block, record), 0.2f);
    EXPECT_NEAR(SampleGrassField(p, block, record), 0.0008f, 1e-6f);
    // An empty record samples and keeps the raw value.
    GroundQuery fresh;
    const float grass = SampleGrassField(p, block, fresh);
    EXPECT_TRUE(fresh.TestMemo(GroundQuery::kNoise2));
    EXPECT_FLOAT_EQ(grass, noiseshape::Grass(fresh.noise2));
}

TEST(WorldGenNoiseEvaluators, CombinedWaterWeighsTheGulchAgainstTheLakes)
{
    FormWater gulch;
    gulch.running = true;
    gulch.waterValue = 1.0f;
    FormWater lake;
    lake.waterValue = 2.0f;
    // The lake still carries a waterValue of 2 here, but with a lake depth of 0 the share goes
    // wholly to the gulch.
    const CombinedWater onlyGulch = CombineWaterAnswers(2.0f, gulch, 0.0f, lake);
    EXPECT_FLOAT_EQ(onlyGulch.share, 1.0f);
    EXPECT_FLOAT_EQ(onlyGulch.depth, 2.0f);
    EXPECT_FLOAT_EQ(onlyGulch.water, 2.0f);
    const CombinedWater onlyLake = CombineWaterAnswers(0.0f, FormWater{}, 3.0f, lake);
    EXPECT_FLOAT_EQ(onlyLake.share, 0.0f);
    EXPECT_FLOAT_EQ(onlyLake.depth, 3.0f);
    const CombinedWater both = CombineWaterAnswers(3.0f, gulch, 6.0f, lake);
    EXPECT_FLOAT_EQ(both.share, 2.0f / 6.0f);
    // A context without gulches or lakes has no water.
    TerrainWorld world;
    const CombinedWater none = CombineWaterAt(*world.context, {0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(none.depth, 0.0f);
    EXPECT_FLOAT_EQ(none.share, 0.0f);
}

TEST(WorldGenNoiseEvaluators, DuneSharesStartWithinASlackOfTheirThreshold)
{
    // The first argument is the threshold and the second the base taken off: 9.995 misses 10 by
    // 0.005 and still counts, giving 9.995 - 4 = 5.995, while a miss of 0.02 gives 0. In the third
    // call 2 passes the threshold of -5, but 2 - 4 is negative and is held at 0.
    EXPECT_FLOAT_EQ(DuneShareFrom(10.0f, 4.0f, 9.995f), 5.995f);
    EXPECT_FLOAT_EQ(DuneShareFrom(10.0f, 4.0f, 9.98f), 0.0f);
    EXPECT_FLOAT_EQ(DuneShareFrom(-5.0f, 4.0f, 2.0f), 0.0f) << "never below 0";
    EXPECT_FLOAT_EQ(LayerAltitudeLimit(std::array<float, 3>{9.0f, 9.0f, 2.0f}.data()), 2000.0f);

    TerrainWorld world;
    GroundQuery deepSand;
    deepSand.Store(deepSand.duneValue, GroundQuery::kDuneValue, 0.9f);
    float offset = 0.0f;
    const float low = DuneShareAbove(-1000.0f, *world.context, {10.0f, 0.0f, 10.0f}, deepSand, offset);
    // The call writes offset. It started at 0, so a share above 0 shows that a positive offset
    // came back.
    EXPECT_FLOAT_EQ(low, std::max(offset, 0.0f));
    EXPECT_GT(low, 0.0f);
    EXPECT_FLOAT_EQ(DuneShareAbove(1000.0f, *world.context, {10.0f, 0.0f, 10.0f}, deepSand, offset), 0.0f);

    GroundQuery noSand;
    noSand.Store(noSand.duneValue, GroundQuery::kDuneValue, 0.05f);
    // With a dune value of 0.05 the share is 0 even at -1000, the level that gave a positive share
    // for 0.9.
    EXPECT_FLOAT_EQ(DuneShareAbove(-1000.0f, *world.context, {10.0f, 0.0f, 10.0f}, noSand, offset), 0.0f);
}
