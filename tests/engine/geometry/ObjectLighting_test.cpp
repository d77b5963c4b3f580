/*
 * Tests how the lights selected in a DrawContext are turned into the omni lights of a DrawInfo,
 * and how an object's alpha reaches the renderer's light packet. The first two tests need no
 * renderer: they fill the context and inspect what MakeObjectDrawInfo returns. The last one starts
 * a frame on a NullRenderer_Z, because PrepareObjectLighting works on the packet in the renderer's
 * current draw state.
 */
#include "engine/geometry/ObjectLighting.h"

#include "engine/render/DrawContext.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/RenderPackets.h"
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
    records[0].source.colour[0] = 2.0f;     // a red light at twice its colour
    records[0].source.colour[1] = 0.0f;
    records[0].source.colour[2] = 0.0f;
    records[1].worldPosition = {4.0f, 5.0f, 6.0f, 1.0f};
    records[1].source.projectedTexture = &projected;
    // Three entries are counted, but entry 1 is given no record here. The conversion has to go
    // through selectedLights rather than walk the entries.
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
    // Output follows the order of selection, not that of the entries: selection 0 names entry 2,
    // so records[1] comes out as omni[0] and records[0] as omni[1].
    EXPECT_FLOAT_EQ(info.omni[0].position.x, 4.0f);
    EXPECT_EQ(info.omni[0].projectedBitmap, &projected);
    EXPECT_FLOAT_EQ(info.omni[1].position.z, 3.0f);
    EXPECT_FLOAT_EQ(info.omni[1].ranges[0], 12.0f);
    EXPECT_EQ(info.omni[1].flags, 0x2000000u);
    EXPECT_FLOAT_EQ(info.omni[1].colour.x, 2.0f);
    EXPECT_FLOAT_EQ(info.omni[1].colour.y, 0.0f);
    EXPECT_FLOAT_EQ(info.omni[0].colour.y, 1.0f) << "a light that gives no colour is white";
    EXPECT_EQ(info.objectFlags, 0x80u);
    EXPECT_FLOAT_EQ(info.alpha, 0.5f);
    EXPECT_FALSE(info.hasNode);
}

TEST(ObjectLighting, TheSpotLightThatTheViewShinesPerPixelIsNoOmniLightOfTheObject)
{
    // The per-pixel spot light already lights the object within its cone: as one of its omni
    // lights too, it would light it twice.
    auto context = std::make_unique<DrawContext>();
    LightRecord records[2];
    records[0].worldPosition = {1.0f, 0.0f, 0.0f, 1.0f};
    records[0].source.flags = kLightSpot;
    // Both lights are spots by their source flags; this flag on the record is what sets the first
    // apart.
    records[0].flag = kLightRecordShinesPerPixel;
    records[1].worldPosition = {2.0f, 0.0f, 0.0f, 1.0f};
    records[1].source.flags = kLightSpot;
    context->meshLightCount = 2;
    context->meshLights[0].record = &records[0];
    context->meshLights[1].record = &records[1];
    context->selectedLights[0] = 0;
    context->selectedLights[1] = 1;
    context->selectedLightCount = 2;

    const DrawInfo info = MakeObjectDrawInfo(*context, 0u);
    // The skipped light leaves no gap: the second selected light moves up to omni[0].
    ASSERT_EQ(info.omniCount, 1);
    EXPECT_FLOAT_EQ(info.omni[0].position.x, 2.0f) << "a spot light that shines per vertex stays";
}

TEST(ObjectLighting, AnObjectWithoutALightOfItsOwnCarriesItsAlphaInTheFramesLightPacket)
{
    NullRenderer_Z renderer;
    // The calls follow the order of a frame. The viewport is set after BeginRender, and the light
    // packet read below is expected to exist by then.
    renderer.Init(1280, 720);
    renderer.SetSplitType(1);
    renderer.BeginRender();
    renderer.SetCurrentViewport(0);
    // Looks the slot up afresh on each call, since preparing an object may put a different packet
    // there.
    const auto light = [&renderer] {
        return static_cast<const LightConstant_Z*>(renderer.GetDrawState().packets.Slot(PacketType::Light));
    };
    const LightConstant_Z* frameLight = light();
    ASSERT_NE(frameLight, nullptr);
    auto context = std::make_unique<DrawContext>();
    context->drawAlpha = 0.75f;

    EXPECT_TRUE(PrepareObjectLighting(*context, renderer, 0));
    const LightConstant_Z* faded = light();
    // The faded alpha goes into a separate packet, as the frame's own is shared with other
    // objects. Only reg[0].w is expected to differ; the loop compares y in registers 1 to 6.
    ASSERT_NE(faded, frameLight);
    EXPECT_FLOAT_EQ(faded->reg[0].w, 0.75f);
    EXPECT_FLOAT_EQ(faded->reg[0].x, frameLight->reg[0].x);
    for (int r = 1; r < 7; ++r)
        EXPECT_FLOAT_EQ(faded->reg[r].y, frameLight->reg[r].y) << r;
    // The next object at the same alpha takes the same packet; a whole one gets its alpha back.
    EXPECT_TRUE(PrepareObjectLighting(*context, renderer, 0));
    EXPECT_EQ(light(), faded);
    context->drawAlpha = 1.0f;
    // At full alpha the result is false, and the packet in the slot must carry 1 again, or this
    // object would inherit the 0.75 of the one before.
    EXPECT_FALSE(PrepareObjectLighting(*context, renderer, 0));
    EXPECT_FLOAT_EQ(light()->reg[0].w, 1.0f);
}
