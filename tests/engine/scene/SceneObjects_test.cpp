/*
 * Checks the highlight colours a renderer gives for a node and the render target it makes through
 * its link to the scene objects. The fixture initialises a null renderer at 1280 by 720 and links
 * it before each test.
 */
#include "engine/scene/SceneObjects.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

namespace {

class SceneObjectsTest : public ::testing::Test {
protected:
    // Declared before the renderer, so it outlives the renderer that is linked to it.
    SceneObjects objects;
    NullRenderer_Z renderer;
    void SetUp() override
    {
        renderer.Init(1280, 720);
        renderer.SetSceneObjectLink(&objects);
    }
};

} // namespace

TEST_F(SceneObjectsTest, OnlyHighlightedNodesGetTheHighlightColours)
{
    const Vec3f colours[4] = {{}, {}, {0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}};
    renderer.SetLightColours(colours);
    // The pools and their slots come before the node, so they are in place when it is constructed
    // and remain until it is destroyed.
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &frameMatrices};
    Node_Z node;
    // The 9 is a marker value that must survive the first call, as the node is not highlighted
    // yet.
    Vec3f first{9.0f, 9.0f, 9.0f};
    Vec3f second = first;
    renderer.GetHighlightColours(first, second, &node);
    EXPECT_FLOAT_EQ(first.x, 9.0f);
    node.SetFlagsTree(Renderer_Z::kNodeFlagHighlighted);
    renderer.GetHighlightColours(first, second, &node);
    EXPECT_FLOAT_EQ(first.z, 0.3f);
    EXPECT_FLOAT_EQ(second.x, 0.4f);
}

TEST_F(SceneObjectsTest, RenderTargetsAreMadeOnceAtTheirSizeAndGoWithTheRenderer)
{
    Bitmap_Z* light = renderer.GetLightBufferBitmap();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->width, 1280);
    EXPECT_EQ(light->height, 720);
    EXPECT_EQ(renderer.GetLightBufferBitmap(), light);
    EXPECT_EQ(renderer.GetCubeMapBitmapOf(6), nullptr);

    NullRenderer_Z unlinked;
    EXPECT_EQ(unlinked.GetLightBufferBitmap(), nullptr) << "no scene link, no targets";
}
