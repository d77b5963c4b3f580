/*
 * Checks how sand changes the height of the ground. Surface turns a base height and a sand value
 * into a surface height, Term gives how far a point lies below that surface and zero above it, and
 * Terms answers for a whole block of points. The sand value is read from the world unless a
 * GroundQuery record already holds one, which is how several tests choose their band.
 */
#include "worldgen/terrain/DecorSandDunes.h"

#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/GroundQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The sand value preset in a record, as a query that has read it before.
GroundQuery SandRecord(float sand)
{
    GroundQuery record;
    // Store also marks the value as known; without the mark a reader would evaluate the world
    // instead of using the preset.
    record.Store(record.duneValue, GroundQuery::kDuneValue, sand);
    return record;
}

class SandDunes : public testing::Test {
protected:
    // Must stay above dunes, which is initialised through world.context: members are built in
    // declaration order.
    TerrainWorld world{0};
    DecorSandDunes& dunes = world.context->Dunes();
    const Vec3f p{123.0f, 0.0f, -456.0f};
};

} // namespace

TEST_F(SandDunes, LittleSandMakesNoDuneAboveTheBaseLess100)
{
    GroundQuery record = SandRecord(0.05f);
    float surface = 0.0f;
    // 0.05 lies under the first band at 0.1, so the surface is 500 - 100 = 400: a point on it
    // gives 0, one at 390 gives 10.
    EXPECT_EQ(dunes.Term(p, 400.0f, 500.0f, surface, record), 0.0f);
    EXPECT_EQ(surface, 400.0f);
    EXPECT_EQ(dunes.Term(p, 390.0f, 500.0f, surface, record), 10.0f);
}

TEST_F(SandDunes, EachSandBandGivesItsOffset)
{
    float offset = 0.0f;
    // 0.15 is midway from 0.1 to 0.2, and -45 is midway from -100 to the 10 that Shape is given
    // below.
    GroundQuery thin = SandRecord(0.15f);
    EXPECT_NEAR(dunes.Surface(p, thin, 20.0f, offset), 20.0f - 45.0f, 1e-3f);
    EXPECT_NEAR(offset, -45.0f, 1e-3f);
    GroundQuery deep = SandRecord(0.75f);
    dunes.Surface(p, deep, 0.0f, offset);
    EXPECT_FLOAT_EQ(offset, dunes.Shape({p.x * 0.5f, 0.0f, p.z * 0.5f}, 10.0f, 50.0f));
    GroundQuery ripples = SandRecord(0.35f);
    dunes.Surface(p, ripples, 0.0f, offset);
    EXPECT_FLOAT_EQ(offset, dunes.Shape({p.x * 4.0f, 0.0f, p.z * 4.0f}, 10.0f, 5.0f));
    // The surface still drops by 100, but the offset is reported as 0; the call has to overwrite
    // the ripple height left from before.
    GroundQuery none = SandRecord(0.0999f);
    EXPECT_EQ(dunes.Surface(p, none, 0.0f, offset), -100.0f);
    EXPECT_EQ(offset, 0.0f);
}

TEST_F(SandDunes, TermIsZeroJustAboveTheSurfaceAndTheFullDifferenceBelow)
{
    world.BindConstant(12, 0.8f);
    // Left empty, so Surface has to read the sand from the world, here the constant 0.8, and keep
    // it in the record.
    GroundQuery record;
    float offset = 0.0f;
    const float surface = dunes.Surface(p, record, 100.0f, offset);
    EXPECT_EQ(record.TestMemo(GroundQuery::kDuneValue), GroundQuery::kDuneValue);
    EXPECT_NEAR(record.duneValue, 0.8f, 1e-5f);
    float out = 0.0f;
    EXPECT_EQ(dunes.Term(p, surface + 0.001f, 100.0f, out), 0.0f);
    EXPECT_EQ(out, surface);
    EXPECT_NEAR(dunes.Term(p, surface - 7.0f, 100.0f, out), 7.0f, 1e-4f);
    EXPECT_NEAR(dunes.SandDepth(p), offset, 1e-4f);
    // Cover ends a short way above the surface: none at 1.5, the full offset at 0.5.
    EXPECT_EQ(dunes.SandCover(p, surface + 1.5f, 100.0f), 0.0f);
    EXPECT_NEAR(dunes.SandCover(p, surface + 0.5f, 100.0f), offset, 1e-4f);
}

TEST_F(SandDunes, ShapeStaysWithinItsRange)
{
    // The pattern c - 0.33 m + 13 spans about 0 to 38: a + b x pattern / 38 stays near a..a + b.
    for (int i = 0; i < 500; ++i) {
        const Vec3f q(float(i) * 13.7f - 3000.0f, 0.0f, float(i) * 7.3f + 100.0f);
        const float v = dunes.Shape(q, 10.0f, 50.0f);
        EXPECT_GT(v, 10.0f - 10.0f);
        EXPECT_LT(v, 10.0f + 50.0f * 1.5f);
    }
}

// A block's terms are each point's term alone, bit for bit, in blocks of every length up to and past
// the block: sand values at each band's edges (where a pattern weight is zero and the pattern is
// not read), NaN sand, points at the zeros, far out and NaN, heights above and below the surface.
TEST_F(SandDunes, TermsOfABlockAreEachPointsTermAlone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float sands[] = {0.0f, 0.0999f, 0.1f, 0.15f, 0.2f, 0.35f, 0.4999f, 0.5f, 0.62f, 0.7499f, 0.75f, 0.9f, 1.0f, nan};
    const Vec3f spots[] = {p, {0.0f, 0.0f, -0.0f}, {-0.0f, 0.0f, 0.0f}, {60000.0f, 0.0f, -59999.5f},
                           {1e30f, 0.0f, 3.0f}, {nan, 0.0f, 12.0f}, {-17.25f, 0.0f, 40.125f}};
    const float heights[] = {-200.0f, 0.0f, 11.0f, 35.0f, 400.0f, nan};
    struct Case {
        Vec3f at;
        float sand, h, base;
    };
    std::vector<Case> cases;
    for (const float sand : sands) {
        for (const Vec3f& spot : spots) {
            const size_t i = cases.size();
            // 14 sands by 7 spots make 98 cases. Heights repeat every 6 and bases every 5, so they
            // shift against the spots: case 8 has sand 0.0999, the second spot, height 11 and base
            // 6.5.
            cases.push_back({spot, sand, heights[i % std::size(heights)], float(i % 5) * 3.5f - 4.0f});
        }
    }
    for (int length = 1; length <= DecorSandDunes::kTermBlock + 5; ++length) {
        SCOPED_TRACE(length);
        for (size_t start = 0; start < cases.size(); start += size_t(length)) {
            const int n = int(std::min(size_t(length), cases.size() - start));
            std::vector<Vec3f> points;
            std::vector<float> h, base;
            std::vector<float> fills(static_cast<size_t>(n));
            std::vector<GroundQuery> records;
            for (int i = 0; i < n; ++i) {
                const Case& c = cases[start + size_t(i)];
                points.push_back(c.at);
                h.push_back(c.h);
                base.push_back(c.base);
                records.push_back(SandRecord(c.sand));
            }
            dunes.Terms(points.data(), h.data(), base.data(), records.data(), n, fills.data());
            for (int i = 0; i < n; ++i) {
                const Case& c = cases[start + size_t(i)];
                GroundQuery alone = SandRecord(c.sand);
                float surface = 0.0f;
                const float term = dunes.Term(c.at, c.h, c.base, surface, alone);
                // Compared as bits because NaN never equals itself, while 0.0 and -0.0 compare
                // equal as floats.
                EXPECT_EQ(std::bit_cast<uint32_t>(fills[size_t(i)]), std::bit_cast<uint32_t>(term))
                    << "case " << start + size_t(i) << ": alone " << term << ", in a block " << fills[size_t(i)];
            }
        }
    }
}
