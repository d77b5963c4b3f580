#include "engine/geometry/ObjectLighting.h"

#include "engine/render/DrawContext.h"
#include "engine/scene/Bitmap_Z.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ObjectLighting, TheSelectedLightsOfTheContextBecomeTheObjectsOmniLights)
{
    auto context = std::make_unique<DrawContext>();
    Bitmap_Z projected;
    LightRecord records[2];
    records[0].worldPosition = {1.0f, 2.0f, 3.0f, 1.0f};
    records[0].source.range = 12.0f;
    records[0].source.flags = 0x2000000u;
    records[1].worldPosition = {4.0f, 5.0f, 6.0f, 1.0f};
    records[1].source.projectedTexture = &projected;
    context->meshLightCount = 3;
    context->meshLights[0].record = &records[0];
    context->meshLights[2].record = &records[1];
    // Entries 2 and 0 selected, in that order; entry 1 is not.
    context->selectedLights[0] = 2;
    context->selectedLights[1] = 0;
    context->selectedLightCount = 2;
    context->drawAlpha = 0.5f;

    const DrawInfo info = MakeObjectDrawInfo(*context, 0x80u);
    ASSERT_EQ(info.omniCount, 2);
    EXPECT_FLOAT_EQ(info.omni[0].position.x, 4.0f);
    EXPECT_EQ(info.omni[0].projectedBitmap, &projected);
    EXPECT_FLOAT_EQ(info.omni[1].position.z, 3.0f);
    EXPECT_FLOAT_EQ(info.omni[1].ranges[0], 12.0f);
    EXPECT_EQ(info.omni[1].flags, 0x2000000u);
    EXPECT_EQ(info.objectFlags, 0x80u);
    EXPECT_FLOAT_EQ(info.alpha, 0.5f);
    EXPECT_FALSE(info.hasNode);
}
