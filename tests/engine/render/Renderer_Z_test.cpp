/*
 * Exercises the renderer base class on its own, with no back end, on a 1280 x 720 screen. The
 * fixture gives each test a freshly initialised renderer, so a split type or flag set in one test
 * does not reach another. Most tests call one setter and then read the viewports or the draw state
 * back. The others pin what the base answers when there is nothing to draw with: fixed return
 * values and scratch packets. The capture test also changes the process-wide gData and has to
 * restore it.
 */
#include "engine/kernel/Globals.h"
#include "engine/maths/Plane.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Holds just the integer edges of a viewport, so that a whole layout compares in one expectation
// and the float centres can be checked separately.
struct Rect {
    int32_t x, y, width, height;
    friend bool operator==(const Rect&, const Rect&) = default;
};

Rect RectOf(const Viewport_Z& v)
{
    return {v.x, v.y, v.width, v.height};
}

class RendererTest : public ::testing::Test {
protected:
    Renderer_Z renderer;
    void SetUp() override { renderer.Init(1280, 720); }
};

} // namespace

TEST_F(RendererTest, EverySplitTypeLaysOutItsViewports)
{
    struct Case {
        int32_t type;
        std::vector<Rect> rects;
    };
    // Splits leave a two-pixel gap around the middle line. Across 1280 pixels the half is 640: the
    // left part covers 0 to 638, the right part starts at 641, and columns 639 and 640 belong to
    // neither. Down 720 pixels the same rule gives heights of 359 and a second row starting at
    // 361.
    const Case cases[] = {
        {1, {{0, 0, 1280, 720}}},
        {2, {{0, 0, 639, 720}, {641, 0, 639, 720}}},
        {3, {{0, 0, 639, 359}, {641, 0, 639, 359}, {0, 361, 639, 359}}},
        {4, {{0, 0, 639, 359}, {641, 0, 639, 359}, {0, 361, 639, 359}, {641, 361, 639, 359}}},
    };
    // One renderer runs through the four types in turn, so each layout has to replace the one
    // before it completely.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        renderer.SetSplitType(c.type);
        ASSERT_EQ(renderer.ViewportCount(), static_cast<int32_t>(c.rects.size()));
        for (size_t i = 0; i < c.rects.size(); ++i) {
            const Viewport_Z& v = renderer.GetViewport(static_cast<int32_t>(i));
            EXPECT_EQ(RectOf(v), c.rects[i]) << "viewport " << i;
            EXPECT_FLOAT_EQ(v.centreX, static_cast<float>(v.x) + static_cast<float>(v.width) / 2.0f);
            EXPECT_FLOAT_EQ(v.centreY, static_cast<float>(v.y) + static_cast<float>(v.height) / 2.0f);
            EXPECT_EQ(v.owner, &renderer);
        }
    }
}

TEST_F(RendererTest, TwoPlayersOn1280x720HaveTheirCentres)
{
    renderer.SetSplitType(2);
    // The centre keeps its half pixel: 0 + 639 / 2 = 319.5 on the left and 641 + 639 / 2 = 960.5
    // on the right. An integer division would lose it.
    EXPECT_FLOAT_EQ(renderer.GetViewport(0).centreX, 319.5f);
    EXPECT_FLOAT_EQ(renderer.GetViewport(0).centreY, 360.0f);
    EXPECT_FLOAT_EQ(renderer.GetViewport(1).centreX, 960.5f);
    EXPECT_FLOAT_EQ(renderer.GetViewport(1).centreY, 360.0f);
}

TEST_F(RendererTest, ThreePlayersLeaveTheFourthQuarterAsItWas)
{
    renderer.SetSplitType(1);
    // The rectangle is taken from the renderer rather than written as numbers, because the rule is
    // only that a three-way split leaves viewport 3 alone, whatever it held.
    const Rect before = RectOf(renderer.GetViewport(3));
    renderer.SetSplitType(3);
    EXPECT_EQ(RectOf(renderer.GetViewport(3)), before);
    EXPECT_EQ(renderer.ViewportCount(), 3);
}

TEST_F(RendererTest, OtherSplitTypesChangeNothing)
{
    renderer.SetSplitType(2);
    // These values lie just outside the accepted range of 1 to 4, on both sides. Starting from
    // type 2 makes a fallback to a single viewport visible.
    for (int32_t type : {0, 5, -1}) {
        renderer.SetSplitType(type);
        EXPECT_EQ(renderer.ViewportCount(), 2);
        EXPECT_EQ(RectOf(renderer.GetViewport(1)), (Rect{641, 0, 639, 720}));
    }
}

TEST_F(RendererTest, InitCoversTheScreenWithViewportsFourAndFiveAndHidesTheOverlay)
{
    for (int index : {Renderer_Z::kFullViewport, Renderer_Z::kOverlayViewport}) {
        const Viewport_Z& v = renderer.GetViewport(index);
        EXPECT_EQ(RectOf(v), (Rect{0, 0, 1280, 720}));
        EXPECT_FLOAT_EQ(v.centreX, 640.0f);
        EXPECT_EQ(v.owner, &renderer);
    }
    // Both viewports have the same rectangle after Init; the overlay differs in being hidden, and
    // stays so until its not-drawn flag is cleared.
    EXPECT_TRUE(renderer.GetViewport(Renderer_Z::kFullViewport).IsDrawn());
    EXPECT_FALSE(renderer.GetViewport(Renderer_Z::kOverlayViewport).IsDrawn());
    EXPECT_EQ(renderer.GetViewport(0).flags, Viewport_Z::kDefaultFlags);
}

TEST_F(RendererTest, ViewportFlagsTouchOnlyTheSplitsInUse)
{
    renderer.SetSplitType(2);
    renderer.SetViewportFlags(0x10);
    // The loop also visits viewports 4 and 5, which cover the screen but are not splits, so the
    // setter has to leave them out.
    for (int i = 0; i < Renderer_Z::kViewportCount; ++i)
        EXPECT_EQ((renderer.GetViewport(i).flags & 0x10) != 0, i < 2) << "viewport " << i;
    // The bloom flag is already on after Init, which is why clearing it shows up on viewport 1
    // while viewports 2 and 4 still carry it.
    renderer.ClearViewportFlags(Viewport_Z::kFlagBloom);
    EXPECT_EQ(renderer.GetViewport(1).flags & Viewport_Z::kFlagBloom, 0u);
    EXPECT_NE(renderer.GetViewport(2).flags & Viewport_Z::kFlagBloom, 0u);
    EXPECT_NE(renderer.GetViewport(4).flags & Viewport_Z::kFlagBloom, 0u);
}

TEST_F(RendererTest, TheBaseRecordsNothing)
{
    PrimitiveRecord* none = nullptr;
    EXPECT_EQ(renderer.BeginDrawRecord(none, 0), -1);
    EXPECT_EQ(renderer.GetRecordCount(), 0);
    EXPECT_FLOAT_EQ(renderer.GetFrameTime(), -1.0f);
    EXPECT_FLOAT_EQ(renderer.CompileShaderBatch(1), 1.0f);
    EXPECT_EQ(renderer.ReleaseTextureIndex(7), -1);
}

// Without a back end the drawing code still gets a packet it may fill completely.
TEST_F(RendererTest, AllocPacketWithoutABackEndGivesAWritableScratchPacket)
{
    for (int t = 0; t < kPacketTypeCount; ++t) {
        const PacketType type = static_cast<PacketType>(t);
        ObjConstant_Z* packet = renderer.AllocPacket(type);
        ASSERT_NE(packet, nullptr) << kPacketTypeNames[t];
        EXPECT_EQ(reinterpret_cast<uintptr_t>(packet) % 16, 0u);
        // Writing the full class size for each type requires the scratch memory to be as large as
        // the largest packet. The pattern also leaves garbage behind for the Clear packet below,
        // whose z must read 1 again.
        std::memset(static_cast<void*>(packet), 0x5A, kPacketClasses[t].size);
    }
    auto& clear = renderer.AllocPacketAs<ClearConstant_Z>(PacketType::Clear);
    EXPECT_FLOAT_EQ(clear.z, 1.0f) << "the class defaults are set";
    // Each scratch packet counts as dropped: one per type from the loop, plus the Clear packet.
    EXPECT_EQ(renderer.GetDroppedPacketCount(), static_cast<uint32_t>(kPacketTypeCount + 1));
    EXPECT_EQ(renderer.GetDrawState().packets.version, 0u) << "nothing is recorded";
}

TEST_F(RendererTest, RenderStateMasksForceBitsOfTheDrawState)
{
    renderer.SetRenderStateMasks(0x100, 0xfffe);
    // Bit 0x100 comes from the first mask, and bit 0 is clear because 0xfffe lacks it. The
    // remaining 0x8e is not in the first mask, so it comes from the state held before the call.
    EXPECT_EQ(renderer.GetDrawState().renderStateMask, 0x18e);
}

TEST_F(RendererTest, ObjectFadeFollowsThePlaneDistance)
{
    // The plane is y = 0 facing up, so a point's signed distance is simply its y. The point's w
    // starts at 0.5, which is none of the expected results, so a missing write is noticed.
    const Plane plane{0.0f, 1.0f, 0.0f, 0.0f};
    struct Case { float y; float alpha; };
    for (const Case& c : {Case{-5.0f, 1.0f}, Case{51.0f, 0.8f}, Case{300.0f, 0.0f}}) {
        Float4 point{0.0f, c.y, 0.0f, 0.5f};
        renderer.SetObjectFade(point, plane);
        EXPECT_FLOAT_EQ(point.w, c.alpha) << c.y;
    }
}

TEST_F(RendererTest, VertexOrderWithoutFacesKeepsEveryVertexInPlace)
{
    uint32_t remap[4] = {9, 9, 9, 9};
    // With no faces, the three vertices map to themselves. The fourth entry keeps its 9, which
    // shows that nothing is written past the vertex count.
    renderer.OptimizeVertices(nullptr, 0, 3, false, remap);
    EXPECT_EQ(std::vector<uint32_t>(remap, remap + 4), (std::vector<uint32_t>{0, 1, 2, 9}));
}

TEST_F(RendererTest, AviCaptureSwitchesTheStatisticsOff)
{
    // The flag word is shared by the whole process, so it is saved here and put back at the end.
    // The statistics bit is switched on first, since otherwise its being off after MakeAVI would
    // prove nothing.
    const uint32_t saved = gData.debugFlags[0];
    gData.debugFlags[0] |= Renderer_Z::kDebugFlagStatistics;
    renderer.MakeAVI(30, 30);
    EXPECT_NE(renderer.GetFlags() & Renderer_Z::kFlagAviCapture, 0u);
    EXPECT_EQ(gData.debugFlags[0] & Renderer_Z::kDebugFlagStatistics, 0u);
    renderer.CloseAVI();
    EXPECT_EQ(renderer.GetFlags() & Renderer_Z::kFlagAviCapture, 0u);
    gData.debugFlags[0] = saved;
}
