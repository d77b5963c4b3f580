/*
 * Checks the density of decor at a point and the values it is built from: the altitude ramp, the
 * base ground normal and the rocky area. EvalDecorDensity works through a GroundQuery record,
 * which can carry inputs that are already known. One test stores all inputs beforehand, another
 * starts with an empty record and expects the evaluation to fill it from the bound world.
 */
#include "worldgen/terrain/DecorDensity.h"

#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/DecorLayerSamplers.h"
#include "worldgen/terrain/GroundQuery.h"

#include <gtest/gtest.h>

namespace {

// A record with the density inputs and the normal given.
GroundQuery DensityRecord(float field, float noise, float normalY)
{
    GroundQuery record;
    // Each input is stored together with its flag, so EvalDecorDensity takes these values from the
    // record instead of sampling the world.
    record.Store(record.densityBase, GroundQuery::kDensityBase, field);
    record.Store(record.densityNoise, GroundQuery::kDensityNoise, noise);
    record.SetNormal({0.0f, normalY, 0.0f}, 0.0f);
    return record;
}

} // namespace

TEST(AltitudeSlopeRamp, RisesAboveTheSnowLineOnLevelGround)
{
    const Vec3f level(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(AltitudeSlopeRamp(level, {0.0f, 2500.0f, 0.0f}), 0.0f);
    EXPECT_EQ(AltitudeSlopeRamp(level, {0.0f, 2501.0f, 0.0f}), 1.0f);
    // The ramp is one unit of height wide, so half a unit above 2500 gives 0.5.
    EXPECT_NEAR(AltitudeSlopeRamp(level, {0.0f, 2500.5f, 0.0f}), 0.5f, 1e-6f);
    EXPECT_EQ(AltitudeSlopeRamp(Vec3f(0.0f, 0.5f, 0.0f), {0.0f, 3000.0f, 0.0f}), 0.0f);   // steep: bare
    EXPECT_EQ(AltitudeSlopeRamp(Vec3f(0.0f, 1.0f, 1.0f), {0.0f, 2700.0f, 0.0f}), 0.0f);   // line moved to 2750
}

TEST(EvalDecorDensity, FieldNoiseAndSlope)
{
    TerrainWorld world(0);
    DecorObjectParameters& block = world.context->Parameters();
    struct Case {
        float field;
        float noise;
        float normalY;
        float density;
    };
    // The slope part climbs from 0 at normal y 0.697 to 1 at 0.707. A normal y of 0.7 is 0.003
    // into that 0.01 span, hence 0.3. Full noise takes a full field down to 0.05.
    const Case cases[] = {{0.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.05f},
                          {1.0f, 0.0f, 0.7f, 0.3f}, {1.0f, 0.0f, 0.697f, 0.0f}, {1.0f, 0.0f, 0.707f, 1.0f}};
    for (const Case& c : cases) {
        GroundQuery record = DensityRecord(c.field, c.noise, c.normalY);
        EXPECT_NEAR(EvalDecorDensity(block, {1.0f, 0.0f, 2.0f}, record), c.density, 1e-4f)
            << c.field << " " << c.noise << " " << c.normalY;
    }
}

TEST(EvalDecorDensity, FillsTheRecordFromTheBlockAndTheBaseNormal)
{
    TerrainWorld world(0);
    // The constant of machine 7 comes back below as densityBase.
    world.BindConstant(7, 1.0f);
    world.BindBasePlane(2.0f, 0.0f);   // normal y = 1 / sqrt(5): no forest
    GroundQuery record;
    EXPECT_EQ(EvalDecorDensity(world.context->Parameters(), {1.0f, 0.0f, 2.0f}, record), 0.0f);
    // Compared for equality, so the evaluation must set these three flags and no others.
    EXPECT_EQ(record.memo, GroundQuery::kDensityBase | GroundQuery::kDensityNoise | GroundQuery::kNormal);
    EXPECT_NEAR(record.densityBase, 1.0f, 1e-5f);
    EXPECT_NEAR(record.normal.y, 0.4472136f, 1e-5f);
    // The whole ground field path has to arrive at the same zero.
    EXPECT_EQ(EvalGroundFieldWithDensity(*world.context, {1.0f, 0.0f, 2.0f}), 0.0f);
}

TEST(SampleBaseGroundNormal, UnitNormalOfTheBaseField)
{
    TerrainWorld world(0);
    world.BindBasePlane(0.5f, -0.25f);
    Vec3f normal;
    const Vec3f p(3.0f, 99.0f, 4.0f);
    EXPECT_NEAR(SampleBaseGround(p, world.Source(), &normal), 0.5f * 3.0f - 0.25f * 4.0f, 1e-5f);
    // The plane rises by 0.5 along x and falls by 0.25 along z. The normal leans against the rise,
    // so before scaling it is (-0.5, 1, 0.25).
    Vec3f expected(-0.5f, 1.0f, 0.25f);
    expected.Normalize();
    EXPECT_NEAR(normal.x, expected.x, 1e-5f);
    EXPECT_NEAR(normal.y, expected.y, 1e-5f);
    EXPECT_NEAR(normal.z, expected.z, 1e-5f);
    EXPECT_NEAR(normal.Length(), 1.0f, 1e-6f);
    SampleBaseGroundNormal(p, world.Source(), nullptr);   // nothing to write, nothing happens
    // The height is 1.5 - 1.0 = 0.5; the y of 99 plays no part, and a null normal still returns
    // the height.
    EXPECT_NEAR(SampleBaseGroundNormalOn(world.Source().BaseField(), p, nullptr), 0.5f, 1e-5f);
}

TEST(EvalRockyArea, DryGroundRaisesTheFirstNoiseAndLowersTheSecondByAFifth)
{
    // Humidity 1 leaves the noises as they are; humidity 0 shifts them by 0.2 each way.
    EXPECT_NEAR(RockyAreaFrom(0.0f, 0.3f, 0.6f), RockyAreaFrom(1.0f, 0.5f, 0.4f), 1e-6f);
    // Humidity 0.5 shifts by half as much, 0.1: 0.3 becomes 0.4 and 0.6 becomes 0.5.
    EXPECT_NEAR(RockyAreaFrom(0.5f, 0.3f, 0.6f), RockyAreaFrom(1.0f, 0.4f, 0.5f), 1e-6f);
    // Low noise 14 and high noise 13 in wet ground: not rocky; the reverse in dry ground: rocky.
    EXPECT_EQ(RockyAreaFrom(1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(RockyAreaFrom(0.0f, 1.0f, 0.0f), 1.0f);

    TerrainWorld world(0);
    world.BindConstant(2, 0.25f);
    DecorObjectParameters& block = world.context->Parameters();
    const Vec4f p(30.0f, 0.0f, -40.0f, 1.0f);
    // The order of the arguments matters: generator 14 is the first noise, which dry ground
    // raises, and 13 is the second.
    EXPECT_FLOAT_EQ(EvalRockyArea(block, p),
                    RockyAreaFrom(SampleHumidityLayer(block, p), block.NoiseAt(14).Sample(p.x, p.z), block.NoiseAt(13).Sample(p.x, p.z)));
}
