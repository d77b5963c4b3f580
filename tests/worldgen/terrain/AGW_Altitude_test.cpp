#include "worldgen/terrain/AGW_Altitude.h"

#include "tests/support/BitsDigest.h"
#include "tests/support/TerrainBenchWorld.h"
#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/GroundQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace {

// Rock machine far below the rock threshold, so no rock and no slope rock.
constexpr float kNoRocks = -10.0f;

// A world with bumps in the base, rocks, dunes and the mask of the caller's choosing.
class TerrainAltitude : public testing::Test {
protected:
    TerrainWorld world;

    // Heights 200 to 296 on a 64-sample grid.
    void BindBumpyBase()
    {
        world.BindImage(0, 64, 10000.0f, [](int32_t x, int32_t z) { return 200 + (x * 37 + z * 11) % 97; });
    }
};

} // namespace

TEST(TerrainAltitudeGains, FollowTheBaseSlope)
{
    struct Case {
        float normalY;
        float gainA;
        float gainB;
    };
    const Case cases[] = {{1.0f, 0.8f, 0.3f}, {0.9f, 0.8f, 0.3f}, {0.7f, 3.2f + 0.8f, 3.3f},
                          {0.4f, 8.8f, 3.3f}, {0.1f, 8.8f, 3.3f}, {0.85f, 1.6f, 1.05f}};
    for (const Case& c : cases) {
        const AGW_Altitude::SlopeGains gains = AGW_Altitude::GainsForSlope(c.normalY);
        EXPECT_NEAR(gains.gainA, c.gainA, 1e-5f) << c.normalY;
        EXPECT_NEAR(gains.gainB, c.gainB, 1e-5f) << c.normalY;
    }
}

TEST(TerrainAltitudeGains, HalfDetailAddsNothingAndTheEndsAddHalfTheGain)
{
    EXPECT_EQ(AGW_Altitude::DetailOffset(8.8f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(AGW_Altitude::DetailOffset(8.8f, 0.0f), -4.4f);
    EXPECT_FLOAT_EQ(AGW_Altitude::DetailOffset(8.8f, 1.0f), 4.4f);
    EXPECT_FLOAT_EQ(AGW_Altitude::DetailOffset(2.0f, 0.75f), 0.75f);   // s = 0.5: 2 x 0.5 x 1.5 / 2
}

TEST_F(TerrainAltitude, FullMaskGivesTheBaseFieldWhateverNoiseRocksAndDunesGive)
{
    BindBumpyBase();
    world.BindConstant(18, 1.0f);
    world.BindConstant(10, 1.0f);   // rocks everywhere
    world.BindConstant(12, 0.9f);   // high dunes
    FractalMachine& base = world.Source().BaseField();
    for (const Vec3f p : {Vec3f(0.0f, 0.0f, 0.0f), Vec3f(1234.5f, 0.0f, -77.25f), Vec3f(-50.0f, 0.0f, 60.0f)}) {
        const float expected = base.Evaluate(p.x, p.z);
        EXPECT_NEAR(world.Source().ComputeTerrainAltitude(p, AGW_Altitude::kModeBare), expected, 1e-3f);
        EXPECT_NEAR(world.Source().ComputeTerrainAltitude(p, 0), expected, 1e-3f);   // low ground: no bulge
    }
}

TEST_F(TerrainAltitude, BareModeStopsBeforeTheHighGroundBulge)
{
    world.BindConstant(0, 3000.0f);
    world.BindConstant(18, 1.0f);
    const Vec3f p(10.0f, 0.0f, 20.0f);
    EXPECT_NEAR(world.Source().ComputeTerrainAltitude(p, AGW_Altitude::kModeBare), 3000.0f, 2e-3f);
    // Level ground well above the snow line: the full 0.3 share of the ramp, never more.
    EXPECT_NEAR(world.Source().ComputeTerrainAltitude(p, 0), 3000.3f, 2e-3f);
    EXPECT_NEAR(world.Source().ComputeTerrainAltitude(p, AGW_Altitude::kModeNoShaping), 3000.3f, 2e-3f);
    GroundQuery record;
    EXPECT_NEAR(world.Source().ComputeTerrainAltitudeQuery(p, record), 3000.3f, 2e-3f);
}

TEST_F(TerrainAltitude, DetailsRocksAndDunesAddUpWithoutMask)
{
    world.BindConstant(0, 100.0f);
    world.BindConstant(10, kNoRocks);
    GroundQuery record;
    record.Store(record.detailA, GroundQuery::kDetailA, 1.0f);
    record.Store(record.detailB, GroundQuery::kDetailB, 0.5f);
    const Vec3f p(5.0f, 0.0f, 5.0f);
    EXPECT_NEAR(world.Source().ComputeTerrainAltitudeQuery(p, record), 100.4f, 1e-3f);   // + gainA / 2 on level ground
    GroundQuery low;
    low.Store(low.detailA, GroundQuery::kDetailA, 0.0f);
    low.Store(low.detailB, GroundQuery::kDetailB, 0.0f);
    EXPECT_NEAR(world.Source().ComputeTerrainAltitudeQuery(p, low), 100.0f - 0.4f - 0.15f, 1e-3f);
}

TEST_F(TerrainAltitude, QueryEqualsTheUncachedHeightAndKeepsEachTerm)
{
    BindBumpyBase();
    world.BindConstant(12, 0.6f);
    world.BindConstant(18, 0.25f);
    for (const Vec3f p : {Vec3f(3.5f, 0.0f, -8.25f), Vec3f(700.0f, 0.0f, 900.0f), Vec3f(-4000.0f, 0.0f, 15.0f)}) {
        GroundQuery record;
        const float height = world.Source().ComputeTerrainAltitudeQuery(p, record);
        EXPECT_FLOAT_EQ(height, world.Source().ComputeTerrainAltitude(p, 0));
        const uint32_t terms = GroundQuery::kBaseValue | GroundQuery::kNormal | GroundQuery::kDetailA |
                               GroundQuery::kDetailB | GroundQuery::kRockOutput | GroundQuery::kDuneOutput |
                               GroundQuery::kTerrainMask | GroundQuery::kDuneValue | GroundQuery::kFormMarks;
        EXPECT_EQ(record.memo, terms);
        for (const uint8_t mark : record.formMarks)
            EXPECT_EQ(mark, 1);
        // A second request reads the kept terms: a changed mask shows, nothing is recomputed.
        record.terrainMask = 1.0f;
        EXPECT_NEAR(world.Source().ComputeTerrainAltitudeQuery(p, record), record.baseValue, 1e-3f);
    }
}

TEST_F(TerrainAltitude, LandscapeHeightIsTheBasePlusTheDuneTerm)
{
    world.BindConstant(0, 50.0f);
    world.BindConstant(12, 0.8f);
    const Vec3f p(30.0f, 0.0f, 40.0f);
    GroundQuery record;
    Vec3f normal;
    const float height = world.Source().ComputeLandscapeAltitudeQuery(record, p, normal);
    float surface = 0.0f;
    const float dune = world.context->Dunes().Term(p, 50.0f, 50.0f, surface);
    EXPECT_NEAR(height, 50.0f + dune, 1e-3f);
    EXPECT_GT(dune, 0.0f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-6f);
    EXPECT_EQ(record.TestMemo(GroundQuery::kBaseValue | GroundQuery::kNormal | GroundQuery::kDuneOutput),
              GroundQuery::kBaseValue | GroundQuery::kNormal | GroundQuery::kDuneOutput);
    EXPECT_FLOAT_EQ(world.Source().ComputeLandscapeAltitude(p, normal), height);
}

// The heights of the benchmarks' points, pinned: a faster height must give every bit of every
// sample as this one does, in both caching contexts, along a camera's ground and across the map,
// in each mode, and again when the points come back to caches that hold them.
TEST(TerrainAltitudeDigests, BenchmarkPointsGiveTheStoredHeights)
{
    struct Case {
        const char* name;
        int32_t cacheSwitch;
        bool scattered;
        uint32_t mode;
        uint64_t digest;
    };
    const Case cases[] = {
        {"path, query context", 0, false, 0, 0xEADB1C3C7D09C0FEull},
        {"path, generation context", 1, false, 0, 0xEADB1C3C7D09C0FEull},
        {"scattered, query context", 0, true, 0, 0x96AFA9E3EBAEB475ull},
        {"scattered, generation context", 1, true, 0, 0x96AFA9E3EBAEB475ull},
        {"path, no shaping", 0, false, AGW_Altitude::kModeNoShaping, 0xEADB1C3C7D09C0FEull},
        {"scattered, bare", 1, true, AGW_Altitude::kModeBare, 0x6D8AE0DD714B872Dull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainBenchWorld world(c.cacheSwitch);
        AGW_Altitude& source = world.context->Altitude().Source();
        const AltitudePoints points = c.scattered ? AltitudePoints::AcrossTheMap() : AltitudePoints::AlongPath();
        for (int pass = 0; pass < 2; ++pass) {
            BitsDigest digest;
            for (int i = 0; i < AltitudePoints::kCount; ++i)
                digest.Add(source.ComputeTerrainAltitude({points.x[size_t(i)], 0.0f, points.z[size_t(i)]}, c.mode));
            const uint64_t hash = digest.Value();
            EXPECT_EQ(hash, c.digest) << "pass " << pass << std::hex << ": 0x" << hash;
        }
    }
}

// Rows of points give each point the height that it gets alone, bit for bit: along a camera's
// ground and across the map, in both caching contexts, in each mode the callers use, and in rows
// whose length is no multiple of the block (the last block part full).
TEST(TerrainAltitudeDigests, RowsOfPointsGiveTheHeightsOfSinglePoints)
{
    struct Case {
        const char* name;
        int32_t cacheSwitch;
        bool scattered;
        uint32_t mode;
    };
    const Case cases[] = {
        {"path, query context", 0, false, 0},
        {"path, generation context", 1, false, 0},
        {"scattered, query context", 0, true, 0},
        {"scattered, generation context, bare", 1, true, AGW_Altitude::kModeBare},
        {"path, generation context, bare", 1, false, AGW_Altitude::kModeBare},
        {"scattered, no shaping", 0, true, AGW_Altitude::kModeNoShaping},
    };
    const int rowLengths[] = {61, 8, 1, 3, 64, 17, 9, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainBenchWorld alone(c.cacheSwitch);
        TerrainBenchWorld rows(c.cacheSwitch);
        const AltitudePoints points = c.scattered ? AltitudePoints::AcrossTheMap() : AltitudePoints::AlongPath();
        std::vector<Vec3f> at;
        for (int i = 0; i < AltitudePoints::kCount; ++i)
            at.emplace_back(points.x[size_t(i)], 0.0f, points.z[size_t(i)]);
        std::vector<float> heights(at.size());
        int row = 0;
        for (int i = 0; i < AltitudePoints::kCount; ++row) {
            const int n = std::min(rowLengths[row % 8], AltitudePoints::kCount - i);
            rows.context->Altitude().Source().ComputeTerrainAltitudes(at.data() + i, n, heights.data() + i, c.mode);
            i += n;
        }
        int differing = 0;
        for (size_t i = 0; i < at.size(); ++i) {
            const float h = alone.context->Altitude().Source().ComputeTerrainAltitude(at[i], c.mode);
            if (std::bit_cast<uint32_t>(h) != std::bit_cast<uint32_t>(heights[i]) && differing++ < 3)
                ADD_FAILURE() << "point " << i << ": alone " << h << ", in a row " << heights[i];
        }
        EXPECT_EQ(differing, 0);
    }
}
