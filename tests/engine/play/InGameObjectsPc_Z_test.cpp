/*
 * Checks the drawing of a small inset inside a viewport: its projection matrix, its refusal when
 * the rectangle does not fit, and the renderer state it leaves behind. The fixture gives the
 * renderer a known projection and option byte, MakeInset readies an active inset, and the drawing
 * tests compare the saved matrix state before and after Draw.
 */
#include "engine/play/InGameObjectsPc_Z.h"

#include "engine/render/NullRenderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/world/Camera_Z.h"
#include "tests/engine/play/SceneLinks.h"
#include "tests/engine/scene/SceneFixture.h"

#include <cstring>

namespace {

class InsetTest : public SceneTest {
protected:
    InsetTest()
    {
        classes.RegisterClass("ResourceObject_Z", "Camera_Z", &ConstructForTest<Camera_Z>);
        classes.RegisterClass("ResourceObject_Z", "InGameObjects_Z", &ConstructForTest<InGameObjectsPc_Z>);
        links.Attach(renderer);
        renderer.Init(640, 480);
        renderer.SetSplitType(1);
        renderer.SetProjection(Mat4x4::Identity());
        // Differs from the inset's own 3, so a draw that did not put the option byte back would
        // show.
        renderer.renderOption = 7;
    }
    void TearDown() override { classes.CheckHandles(); }

    InGameObjectsPc_Z& MakeInset()
    {
        // The class name stands for the PC type here, because the constructor registered that type
        // under it; the cast relies on this.
        auto* inset = dynamic_cast<InGameObjectsPc_Z*>(classes.Resolve(classes.NewObjectAutoName("InGameObjects_Z")));
        EXPECT_NE(inset, nullptr);
        inset->renderOption = 3;
        inset->SetRoot(MakeNode("InsetRoot").GetHandle());
        inset->CollectObjects();
        inset->Activate(0);
        return *inset;
    }

    static bool SameState(const Renderer_Z::MatrixState& a, const Renderer_Z::MatrixState& b)
    {
        // Compares raw bytes, so it asks for bit-identical matrices, not merely close ones.
        return std::memcmp(a.packets, b.packets, sizeof(a.packets)) == 0 &&
               std::memcmp(&a.projection, &b.projection, sizeof(Mat4x4)) == 0;
    }

    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    SceneLinks links;
    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
};

} // namespace

TEST(InsetProjection, NearAndFarMapDepthToZeroAndOne)
{
    const Mat4x4 p = InGameObjectsPc_Z::InsetProjection(0.5f, 0.25f, 0.1f, 20.0f);
    EXPECT_FLOAT_EQ(p.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(p.m[1][1], 4.0f);
    // 20 / (20 - 0.1) = 1.005025, and the offset is -0.1 times that. Depth 0.1 gives 0; depth 20
    // gives 20.1005 - 0.1005 = 20, which divided by w = 20 is 1.
    EXPECT_NEAR(p.m[2][2], 1.005025f, 1e-6f);
    EXPECT_FLOAT_EQ(p.m[2][3], 1.0f);
    EXPECT_NEAR(p.m[3][2], -0.1005025f, 1e-6f);
    EXPECT_FLOAT_EQ(p.m[3][3], 0.0f);
    EXPECT_FLOAT_EQ(p.m[0][1] + p.m[1][0] + p.m[2][0] + p.m[3][0] + p.m[3][1], 0.0f);
}

TEST_F(InsetTest, AnInsetOutsideItsViewportDrawsNothingAndLeavesTheRendererAlone)
{
    InGameObjectsPc_Z& inset = MakeInset();
    inset.rect[0] = 0.8f;    // 0.8 + 0.3 leaves the viewport
    const Renderer_Z::MatrixState before = renderer.SaveMatrixState();
    const uint32_t packets = renderer.GetPacketCount();
    inset.Draw(renderer.GetViewport(0));
    EXPECT_TRUE(SameState(before, renderer.SaveMatrixState()));
    EXPECT_EQ(renderer.GetPacketCount(), packets);
    EXPECT_EQ(renderer.renderOption, 7);
    EXPECT_EQ(renderer.viewMode, 0);
    EXPECT_EQ(renderer.matrixChanges, 0u);
}

TEST_F(InsetTest, AfterADrawTheMatricesAndTheOptionByteAreAsBefore)
{
    InGameObjectsPc_Z& inset = MakeInset();
    const Renderer_Z::MatrixState before = renderer.SaveMatrixState();
    const uint32_t packets = renderer.GetPacketCount();
    inset.Draw(renderer.GetViewport(0));
    EXPECT_GT(renderer.GetPacketCount(), packets);     // its projection, view and clear were queued
    EXPECT_TRUE(SameState(before, renderer.SaveMatrixState()));
    EXPECT_EQ(renderer.renderOption, 7);
    // The view mode is not put back: it reads 2 here, against 0 after a refused draw.
    EXPECT_EQ(renderer.viewMode, 2);
    EXPECT_EQ(renderer.matrixChanges, 4u);
}
