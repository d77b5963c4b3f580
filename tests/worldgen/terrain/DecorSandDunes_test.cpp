#include "worldgen/terrain/DecorSandDunes.h"

#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/GroundQuery.h"

#include <gtest/gtest.h>

namespace {

// The sand value preset in a record, as a query that has read it before.
GroundQuery SandRecord(float sand)
{
    GroundQuery record;
    record.Store(record.duneValue, GroundQuery::kDuneValue, sand);
    return record;
}

class SandDunes : public testing::Test {
protected:
    TerrainWorld world{0};
    DecorSandDunes& dunes = world.context->Dunes();
    const Vec3f p{123.0f, 0.0f, -456.0f};
};

} // namespace

TEST_F(SandDunes, LittleSandMakesNoDuneAboveTheBaseLess100)
{
    GroundQuery record = SandRecord(0.05f);
    float surface = 0.0f;
    EXPECT_EQ(dunes.Term(p, 400.0f, 500.0f, surface, record), 0.0f);
    EXPECT_EQ(surface, 400.0f);
    EXPECT_EQ(dunes.Term(p, 390.0f, 500.0f, surface, record), 10.0f);
}

TEST_F(SandDunes, EachSandBandGivesItsOffset)
{
    float offset = 0.0f;
    GroundQuery thin = SandRecord(0.15f);
    EXPECT_NEAR(dunes.Surface(p, thin, 20.0f, offset), 20.0f - 45.0f, 1e-3f);
    EXPECT_NEAR(offset, -45.0f, 1e-3f);
    GroundQuery deep = SandRecord(0.75f);
    dunes.Surface(p, deep, 0.0f, offset);
    EXPECT_FLOAT_EQ(offset, dunes.Shape({p.x * 0.5f, 0.0f, p.z * 0.5f}, 10.0f, 50.0f));
    GroundQuery ripples = SandRecord(0.35f);
    dunes.Surface(p, ripples, 0.0f, offset);
    EXPECT_FLOAT_EQ(offset, dunes.Shape({p.x * 4.0f, 0.0f, p.z * 4.0f}, 10.0f, 5.0f));
    GroundQuery none = SandRecord(0.0999f);
    EXPECT_EQ(dunes.Surface(p, none, 0.0f, offset), -100.0f);
    EXPECT_EQ(offset, 0.0f);
}

TEST_F(SandDunes, TermIsZeroJustAboveTheSurfaceAndTheFullDifferenceBelow)
{
    world.BindConstant(12, 0.8f);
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
