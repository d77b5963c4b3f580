/*
 * Checks the curves that shape road noise, the samplers that feed them from a parameter block, and
 * the road type table that starting a context fills. The curves are tested alone first, so the
 * sampler test can use them to work out its own expected values. The last test follows the block's
 * colours into the road types, which GetRoadType reads without being given a context.
 */
#include "tests/worldgen/terrain/GenerationWorld.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/RoadNoiseShapes.h"

#include <gtest/gtest.h>

TEST(RoadNoiseShapes, TheShapedNoiseIsAnSCurveClampedToZeroAndOne)
{
    EXPECT_FLOAT_EQ(ShapeNoise5(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ShapeNoise5(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ShapeNoise5(-0.3f), 0.0f);
    EXPECT_FLOAT_EQ(ShapeNoise5(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(ShapeNoise5(1.7f), 1.0f);
    // Inputs equally far from 0.5 must add up to 1, which pins the curve's symmetry without fixing
    // its exact formula.
    EXPECT_FLOAT_EQ(ShapeNoise5(0.25f) + ShapeNoise5(0.75f), 1.0f);
}

TEST(RoadNoiseShapes, TheRampRisesFromOnePointOneToOnePointTwo)
{
    EXPECT_FLOAT_EQ(RampNoise4(1.0f), 0.0f);
    EXPECT_NEAR(RampNoise4(1.1f), 0.0f, 1e-5f);
    // Halfway up the ramp the result is 0.75 and not 0.5, so the rise is steeper at the start than
    // a straight line.
    EXPECT_NEAR(RampNoise4(1.15f), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(RampNoise4(1.25f), 1.0f);
}

TEST(RoadNoiseShapes, TheSamplersReadTheirGeneratorsOfTheBlock)
{
    GenerationWorld w;
    DecorObjectParameters& block = w.world->ThreadContext().Parameters();
    const Vec3f point{1234.5f, 0.0f, -987.25f};
    const float v18 = block.NoiseAt(18).Sample(point.x, point.z);
    const float v6 = block.NoiseAt(6).Sample(point.x, point.z);
    EXPECT_FLOAT_EQ(SampleTerrainFactor(block, point), (v18 + v6) * 0.5f);
    EXPECT_FLOAT_EQ(SampleShapedNoise5(point, block), ShapeNoise5(block.NoiseAt(5).Sample(point.x, point.z)));
    EXPECT_FLOAT_EQ(SampleRampNoise4(point, block), RampNoise4(block.NoiseAt(4).Sample(point.x, point.z)));
}

TEST(RoadNoiseShapes, StartingAContextSetsTheRoadTypesUpWithItsColours)
{
    GenerationWorld w;
    GenWorldContext& context = w.world->ThreadContext();
    context.Start();
    const DecorObjectParameters::Colour pavedColour = context.Parameters().ColourAt(15);
    const DecorObjectParameters::Colour parkColour = context.Parameters().ColourAt(25);
    const RoadTypeParams* paved = GetRoadType(11);
    // The assertion ends the test on null, before the pointer is read below.
    ASSERT_NE(paved, nullptr);
    EXPECT_FLOAT_EQ(paved->groundColor0[0], pavedColour.r);
    EXPECT_FLOAT_EQ(paved->groundColor1[1], pavedColour.g * 0.25f);
    EXPECT_FLOAT_EQ(paved->edgeColor[2], pavedColour.b * 1.2f);
    EXPECT_FLOAT_EQ(GetRoadType(20)->groundColor1[0], parkColour.r);
}
