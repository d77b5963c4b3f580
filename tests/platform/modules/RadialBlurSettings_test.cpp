/*
 * Checks how a material's colours, opacity and factors become radial blur parameters, and that a
 * missing material gives a strength that turns the blur off.
 */
#include "platform/modules/RadialBlurSettings.h"

#include "engine/scene/Material_Z.h"

#include <gtest/gtest.h>

TEST(RadialBlurSettings, AMaterialGivesTheFanColoursTheStrengthAndTheLayerOpacities)
{
    Material_Z material;
    material.colour[0] = 0.5f;
    material.colour2[2] = 1.0f;
    material.opacity = 0.75f;
    // Four different factors show a swapped layer. They pass through unscaled, so 96 stays 96 and
    // isn't turned into a fraction.
    material.factor1 = 96.0f;
    material.factor2 = 80.0f;
    material.factor3 = 50.0f;
    material.factor4 = 30.0f;
    const RadialBlurParams params = RadialBlurOfMaterial(&material);
    EXPECT_FLOAT_EQ(params.innerColour[0], 0.5f);
    EXPECT_FLOAT_EQ(params.outerColour[2], 1.0f);
    EXPECT_FLOAT_EQ(params.strength, 0.75f);
    const float opacities[4] = {96.0f, 80.0f, 50.0f, 30.0f};
    for (int layer = 0; layer < 4; ++layer)
        EXPECT_FLOAT_EQ(params.opacity[layer], opacities[layer]) << layer;
}

TEST(RadialBlurSettings, WithoutAMaterialTheBlurIsOff)
{
    EXPECT_LE(RadialBlurOfMaterial(nullptr).strength, 0.0f);
}
