/*
 * Draws one point light as a screen quad on the null renderer and reads back the draw record it
 * leaves. The fixture opens a frame and selects viewport 0 before a test draws, and its light is a
 * sphere of radius 5 straight ahead at depth 50. The tests compare the primitive, the state bits
 * and the constants of the two packets, then the cases in which nothing may be drawn.
 */
#include "engine/render/DeferredOmni.h"
#include "engine/render/DrawContext.h"
#include "engine/render/LightGathering.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/RenderPackets.h"

#include <gtest/gtest.h>

namespace {

class DeferredOmniTest : public ::testing::Test {
protected:
    NullRenderer_Z renderer;
    DeferredOmniQuad quad;
    DeferredOmniView view;
    LightRecord light;

    void SetUp() override
    {
        renderer.Init(1280, 720);
        renderer.SetSplitType(1);
        renderer.BeginRender();
        renderer.SetCurrentViewport(0);
        light.sphere = {{0.0f, 0.0f, 50.0f}, 5.0f};
        light.source.secondRange = 6.0f;
        // This is the square of the sphere's radius, 5 * 5, and has to change with it.
        light.rangeSq = 25.0f;
    }
    // The quad is given back through the renderer, so this has to happen while the renderer member
    // still exists.
    void TearDown() override { quad.Release(renderer); }

    // Returns the newest record of the first list that has one, or null when both are empty. The
    // pointer leads into the renderer's list, so use it before drawing again.
    const DrawRecord* LastRecord() const
    {
        for (int list = 0; list < 2; ++list) {
            const auto& records = renderer.GetDrawList(0, list);
            if (!records.empty())
                return &records.back();
        }
        return nullptr;
    }
};

} // namespace

TEST_F(DeferredOmniTest, DrawsTheQuadWithItsTwoPackets)
{
    // The two channels get different values, so a mix-up of their order shows in reg[3] below.
    light.source.colour[0] = 0.5f;
    light.source.colour[2] = 2.0f;
    ASSERT_TRUE(DrawDeferredOmni(renderer, quad, light, view, nullptr, 0));
    const DrawRecord* record = LastRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->primitive, nullptr);
    const PrimitiveRecord& p = *record->primitive;
    EXPECT_EQ(p.primitiveType, PrimitiveRecord::kTriangleStrip);
    EXPECT_EQ(p.vertexCount, 4u);
    EXPECT_EQ(p.primitiveCount, 2u);
    EXPECT_EQ(p.stride, 24);
    EXPECT_EQ(p.declaration, 23);
    EXPECT_EQ(record->drawKind, 1);
    // Comparing the masked value with the mask demands that these bits are set and leaves the
    // others free.
    EXPECT_EQ(record->renderStateMask & 0x1c, 0x1c);
    // The static_cast is unchecked, so the constant type has to match the packet type asked for.
    const auto* rect = static_cast<const UserConstant_Z*>(record->packets.Slot(PacketType::User));
    const auto* values = static_cast<const DeferredOmniConstant_Z*>(record->packets.Slot(PacketType::DeferredOmni));
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(values, nullptr);
    // A sphere of radius 5 at depth 50 with unit scales: x from -5/45 to 5/45 of the half screen.
    EXPECT_NEAR(rect->reg[0].x, 0.5f - 0.5f * 5.0f / 45.0f, 1e-5f);
    EXPECT_NEAR(rect->reg[0].z, 0.5f + 0.5f * 5.0f / 45.0f, 1e-5f);
    EXPECT_FLOAT_EQ(values->reg[0].w, 25.0f);
    // The factor is the inverse difference of the squared ranges: 1 / (6 * 6 - 5 * 5) = 1 / 11.
    EXPECT_FLOAT_EQ(values->reg[1].w, 1.0f / 11.0f);
    // The disc: centred, a tenth of the half screen across; the quad's depth: the sphere's far side.
    EXPECT_FLOAT_EQ(rect->reg[1].x, 0.5f);
    EXPECT_FLOAT_EQ(rect->reg[1].y, 0.5f);
    EXPECT_FLOAT_EQ(rect->reg[1].z, 0.05f);
    EXPECT_FLOAT_EQ(rect->reg[2].x, 55.0f);
    EXPECT_FLOAT_EQ(values->reg[3].x, 0.5f);
    EXPECT_FLOAT_EQ(values->reg[3].z, 2.0f);
    EXPECT_EQ(record->renderStateMask & 0x2001, 0x2001);
}

TEST_F(DeferredOmniTest, CoverageFollowsTheEye)
{
    struct Case {
        const char* what;
        Sphere sphere;
        bool drawn;
        ScreenRect rect;
    };
    // In the first case the eye is 6.5 from the centre, less than 5 + 2, so the whole screen is
    // covered even though the sphere lies behind the eye. In the second the nearest point is still
    // 15 behind it.
    const Case cases[] = {
        {"eye within radius + 2", {{0.0f, 0.0f, -6.5f}, 5.0f}, true, {0.0f, 0.0f, 1.0f, 1.0f}},
        {"wholly behind the eye", {{0.0f, 0.0f, -20.0f}, 5.0f}, false, {}},
        {"wholly off to the right", {{200.0f, 0.0f, 50.0f}, 5.0f}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenRect rect;
        ASSERT_EQ(OmniScreenRect(c.sphere, view, rect), c.drawn);
        if (c.drawn) {
            EXPECT_FLOAT_EQ(rect.x0, c.rect.x0);
            EXPECT_FLOAT_EQ(rect.y1, c.rect.y1);
        }
        light.sphere = c.sphere;
        // Records pile up over the cases, so the count is compared with its value just before the
        // draw.
        const int32_t before = renderer.GetRecordCount();
        EXPECT_EQ(DrawDeferredOmni(renderer, quad, light, view, nullptr, 0), c.drawn);
        EXPECT_EQ(renderer.GetRecordCount() - before, c.drawn ? 1 : 0);
    }
}

TEST_F(DeferredOmniTest, DebugDisplayFlagDrawsNothing)
{
    // The light and view are those that draw in the first test, so the flag alone causes the
    // refusal.
    EXPECT_FALSE(DrawDeferredOmni(renderer, quad, light, view, nullptr, 0x1000000u));
    EXPECT_EQ(renderer.GetRecordCount(), 0);
}
