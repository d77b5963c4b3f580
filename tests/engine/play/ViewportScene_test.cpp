/*
 * Draws a viewport through a mounted camera and frames a named node with it. Both tests load a
 * world, hand it to the viewport and mount the camera before calling ViewportScene to draw or
 * frame. The draws report by appending their group to drawnGroups, which is global and is
 * therefore cleared for each test by the fixture's constructor.
 */
#include "engine/play/ViewportScene.h"

#include "engine/render/DrawContext.h"
#include "engine/scene/ManipulatorDraw_Z.h"
#include "engine/scene/ViewportDrawList.h"
#include "tests/engine/play/GameFixture.h"
#include "tests/support/MathsExpect.h"

#include <vector>

namespace {

std::vector<int32_t> drawnGroups;

class RecordingDraw : public ManipulatorDraw_Z {
public:
    void Draw(Viewport_Z&) override { drawnGroups.push_back(GetGroup()); }
};

class ViewportSceneTest : public GameFixture {
protected:
    ViewportSceneTest()
    {
        classes->RegisterClass("Manipulator_Z", "RecordingDraw", &Construct<RecordingDraw>);
        drawnGroups.clear();
    }

    // A camera node in the world, bound to the viewport.
    Node_Z& MountCamera(Viewport_Z& viewport, Node_Z& root, const Vec3f& position)
    {
        Node_Z& node = MakeNode("CAM", &root, position);
        auto* camera = Get<Camera_Z>(classes->NewObject(NameKeyOf("Camera_Z"), NameKeyOf("CAM")));
        node.SetObject(camera);
        node.Invalidate();
        node.Update();
        viewport.camera = node.GetHandle();
        return node;
    }
};

TEST_F(ViewportSceneTest, DrawsTheDrawListInGroupOrderAndProjectsThroughTheCamera)
{
    Node_Z& root = MakeNode("ROOT");
    World_Z& world = LoadWorld("W", "ROOT");
    Viewport_Z& viewport = renderer.GetViewport(0);
    renderer.SetSplitType(1);
    ViewportScene::SetWorld(viewport, world.GetHandle());
    MountCamera(viewport, root, {0.0f, 0.0f, 0.0f});
    ViewportDrawList list(viewport);
    // Added out of order, so the ascending result comes from the group numbers and not from the
    // order of insertion.
    for (int32_t group : {25, 23, 24}) {
        auto* draw = Get<RecordingDraw>(classes->NewObjectAutoName("RecordingDraw"));
        draw->SetGroup(group);
        list.AddDraw(draw->GetHandle());
    }
    DrawContext context;
    ViewportScene::Draw(viewport, context);
    EXPECT_EQ(drawnGroups, (std::vector<int32_t>{23, 24, 25}));
    // The expected focal length makes 640 units span the default field of view: half of 640
    // divided by the tangent of half the angle.
    EXPECT_NEAR(viewport.projection[Viewport_Z::kFocal], 640.0f / (2.0f * std::tan(Camera_Z::kDefaultFov / 2.0f)), 1e-3f);
}

TEST_F(ViewportSceneTest, FramesAnObjectFromItsSideOfTheCamera)
{
    Node_Z& root = MakeNode("ROOT");
    Node_Z& target = MakeNode("BARN", &root, {0.0f, 0.0f, 20.0f});
    target.bounds = Sphere{{0.0f, 0.0f, 20.0f}, 1.5f};
    World_Z& world = LoadWorld("W", "ROOT");
    Viewport_Z viewport;
    ViewportScene::SetWorld(viewport, world.GetHandle());
    Node_Z& cameraNode = MountCamera(viewport, root, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(ViewportScene::FrameObject(viewport, NameKeyOf("BARN")));
    // The camera stays on its own side: it stops at z = 16, 4 units before the centre at 20 and
    // outside the sphere, which begins at 18.5.
    ExpectNear(cameraNode.localPosition, {0.0f, 0.0f, 16.0f});
    EXPECT_FALSE(ViewportScene::FrameObject(viewport, NameKeyOf("NOTHING")));
}

} // namespace
