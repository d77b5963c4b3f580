/*
 * Follows viewports through their life inside a renderer: default values, the matrix slots they
 * hold, which of them a frame draws, and what becomes current while drawing. The drawing test uses
 * the null renderer, whose log lists the viewports of the last frame in order. The matrix test
 * depends on gData.matrixBuffer1 being set for as long as the renderer exists.
 */
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(Viewports, ConstructionSetsTheDefaults)
{
    Viewport_Z viewport;
    EXPECT_EQ(viewport.flags, 0xf0800u);
    EXPECT_FLOAT_EQ(viewport.centreX, -1.0f);
    EXPECT_FLOAT_EQ(viewport.projection[Viewport_Z::kScreenScaleY], -1.0f);
    EXPECT_FLOAT_EQ(viewport.hdr.whiteLevel, 25.0f);
    EXPECT_TRUE(viewport.world.IsNull());
    EXPECT_EQ(viewport.drawCount, 0);
}

TEST(Viewports, TheRendererTakesTwoMatrixSlotsPerViewportAndGivesThemBack)
{
    Mat4x4Buffer_Z matrices;
    // The slot has to be filled before the renderer is built, because its construction takes the
    // matrices from there. The inner scope ends the renderer while the buffer is still in place,
    // so its slots can be given back.
    ScopedSlot<Mat4x4Buffer_Z> slot{gData.matrixBuffer1, &matrices};
    const auto inUse = [&matrices] { return matrices.GetCapacity() - matrices.GetFreeSlotCount(); };
    const int32_t before = inUse();
    {
        Renderer_Z renderer;
        EXPECT_EQ(inUse() - before, 2 * Renderer_Z::kViewportCount);
        const Viewport_Z& last = renderer.GetViewport(Renderer_Z::kOverlayViewport);
        // Non-zero and different ids show that the viewport owns two separate slots; the second is
        // then checked for identity values.
        ASSERT_NE(last.matrixIds[0], 0);
        ASSERT_NE(last.matrixIds[1], last.matrixIds[0]);
        const Mat4x4* m = matrices.GetMatrix(last.matrixIds[1]);
        EXPECT_FLOAT_EQ(m->m[0][0], 1.0f);
        EXPECT_FLOAT_EQ(m->m[3][0], 0.0f);
    }
    EXPECT_EQ(inUse(), before);
}

TEST(Viewports, DrawingSkipsHiddenSplitsAndShowsTheOverlayOnceCleared)
{
    NullRenderer_Z renderer;
    renderer.Init(800, 600);
    renderer.SetSplitType(2);
    // Setting and clearing the flag leaves both splits visible. Split 0 is then hidden and the
    // overlay shown through their own flags, because the renderer-wide calls reach only the splits
    // in use.
    renderer.SetViewportFlags(Viewport_Z::kFlagNotDrawn);
    renderer.ClearViewportFlags(Viewport_Z::kFlagNotDrawn);
    renderer.GetViewport(0).flags |= Viewport_Z::kFlagNotDrawn;
    renderer.GetViewport(Renderer_Z::kOverlayViewport).flags &= ~Viewport_Z::kFlagNotDrawn;
    renderer.BeginRender();
    renderer.Draw(0.0f);
    std::vector<std::string> viewports;
    for (const std::string& line : renderer.GetLog().LastFrameLines())
        if (line.rfind("viewport", 0) == 0)
            viewports.push_back(line);
    // Split 0 is hidden, and 2 and 3 are not in use in a two-way split. Half of 800 is 400, so the
    // right part starts at 401 and is 399 wide.
    const std::vector<std::string> expected = {
        "viewport 1 (401,0,399,600)",
        "viewport 4 (0,0,800,600)",
        "viewport 5 (0,0,800,600)",
    };
    EXPECT_EQ(viewports, expected);
    EXPECT_EQ(renderer.GetCurrentViewportIndex(), Renderer_Z::kOverlayViewport);
}

TEST(Viewports, TheCurrentViewportGivesItsCameraValuesAndTheLightingType)
{
    Renderer_Z renderer;
    renderer.Init(1280, 720);
    renderer.SetSplitType(2);
    Viewport_Z& viewport = renderer.GetViewport(1);
    viewport.projection[Viewport_Z::kScreenScaleX] = 3.0f;
    viewport.projection[Viewport_Z::kScreenScaleY] = 4.0f;
    // The lighting type is set before the viewport is made current, and the draw state must then
    // hold it.
    renderer.lightingType = 7;
    renderer.SetCurrentViewport(1);
    CameraParams params;
    renderer.GetCameraParams(params);
    // The four values are the two screen scales followed by the viewport's centre, x before y.
    EXPECT_FLOAT_EQ(params.values[0], 3.0f);
    EXPECT_FLOAT_EQ(params.values[1], 4.0f);
    EXPECT_FLOAT_EQ(params.values[2], 960.5f);
    EXPECT_FLOAT_EQ(params.values[3], 360.0f);
    EXPECT_EQ(renderer.GetDrawState().lightingMode, 7);
    EXPECT_EQ(renderer.GetCurrentViewportIndex(), 1);
}

TEST(Viewports, BindingAWorldClearsTheRoot)
{
    Renderer_Z renderer;
    renderer.GetViewport(2).root = Handle_Z(0x305);
    renderer.SetViewportWorld(2, Handle_Z(0x201));
    EXPECT_EQ(renderer.GetViewport(2).world, Handle_Z(0x201));
    EXPECT_TRUE(renderer.GetViewport(2).root.IsNull());
    // Index 6 lies just past the overlay, the last viewport. The call has nothing to change and
    // only has to return.
    renderer.SetViewportWorld(6, Handle_Z(0x201));
}
