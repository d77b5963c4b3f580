/*
 * Checks a preview that draws a small object tree with its own camera in part of a viewport:
 * construction, rectangle and projection scales, showing and hiding, turning by a manipulator, and
 * drawing with lights. The fixture registers the classes involved and installs a renderer and a
 * scheduler; MakePreview then asks the class manager for a preview. The drawing test sets a root,
 * collects its objects and activates the preview, since Draw does nothing while it is hidden.
 */
#include "engine/play/InGameObjects_Z.h"

#include "engine/play/InGameObjectsManipulator_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/ViewportDrawList.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/Omni_Z.h"
#include "tests/engine/play/SceneLinks.h"
#include "tests/engine/scene/SceneFixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

class PreviewTest : public SceneTest {
protected:
    PreviewTest()
    {
        classes.RegisterClass("ResourceObject_Z", "Camera_Z", &ConstructForTest<Camera_Z>);
        classes.RegisterClass("ResourceObject_Z", "Omni_Z", &ConstructForTest<Omni_Z>);
        classes.RegisterClass("ResourceObject_Z", "InGameObjects_Z", &ConstructForTest<InGameObjects_Z>);
        classes.RegisterClass("ResourceObject_Z", "InGameObjectsManipulator_Z",
                              &ConstructForTest<InGameObjectsManipulator_Z>);
        links.Attach(renderer);
        renderer.Init(640, 480);
        renderer.SetSplitType(1);
    }
    // The objects go while the renderer and the scheduler they use are still there.
    void TearDown() override { classes.CheckHandles(); }

    InGameObjects_Z& MakePreview()
    {
        // Made through the class manager by name, so the object has a handle and goes in
        // TearDown's check, not with the test's scope.
        auto* preview = dynamic_cast<InGameObjects_Z*>(classes.Resolve(classes.NewObjectAutoName("InGameObjects_Z")));
        EXPECT_NE(preview, nullptr);
        return *preview;
    }

    static Viewport_Z& SizedViewport(Viewport_Z& viewport, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        viewport.SetRect(x, y, w, h);
        return viewport;
    }

    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    SceneLinks links;
    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
};

} // namespace

TEST_F(PreviewTest, ConstructionGivesThePrivateCameraAndTheSceneDrawGroup)
{
    InGameObjects_Z& preview = MakePreview();
    EXPECT_EQ(preview.GetGroup(), kGroupSceneDraw);
    const auto* node = dynamic_cast<Node_Z*>(preview.GetCameraNode().Get());
    const auto* camera = dynamic_cast<Camera_Z*>(preview.GetCamera().Get());
    ASSERT_NE(node, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(node->object, camera);
    EXPECT_EQ(node->GetNameKey(), NameKeyOf("InGameCameraNode"));
    EXPECT_EQ(camera->GetNameKey(), NameKeyOf("InGameCamera"));
    EXPECT_FLOAT_EQ(camera->GetNear(), 0.1f);
    EXPECT_FLOAT_EQ(camera->GetFar(), 20.0f);
    EXPECT_FLOAT_EQ(camera->GetFarLimit(), 20.0f);
    EXPECT_EQ(preview.mode, InGameObjects_Z::kModeDefault);
    // Noon: the sun stands high and its colour is scaled down.
    EXPECT_GT(preview.sunLight.direction.y, 0.5f);
    EXPECT_NEAR(preview.sunLight.colour[0], preview.daylight.sunColour.x * 0.3f, 1e-6f);
}

TEST_F(PreviewTest, DefaultRectangleOnASixHundredFortyViewport)
{
    InGameObjects_Z& preview = MakePreview();
    Viewport_Z viewport;
    InGameObjects_Z::PreviewRect r;
    ASSERT_TRUE(preview.GetPreviewRect(SizedViewport(viewport, 0, 0, 640, 480), r));
    // The default rectangle is 0.1, 0.1, 0.3, 0.3 of the viewport: 64 of 640, 48 of 480, 192 of
    // 640, 144 of 480.
    EXPECT_EQ(r.x, 64);
    EXPECT_EQ(r.y, 48);
    EXPECT_EQ(r.width, 192);
    EXPECT_EQ(r.height, 144);
    EXPECT_FLOAT_EQ(preview.aspect, 1.0f);
    const float t = std::tan(Camera_Z::kDefaultFov * 0.5f);
    const float p = 192.0f / (2.0f * t);
    EXPECT_FLOAT_EQ(preview.tanHalfFov, t);
    EXPECT_FLOAT_EQ(r.s1, t);
    // The factor is 0.75 for the tall rectangle of the next test too, so it is not this
    // rectangle's 144 / 192.
    EXPECT_FLOAT_EQ(r.s0, 0.75f * t);
    EXPECT_FLOAT_EQ(r.s3, p);
    EXPECT_FLOAT_EQ(r.s2, p);
    EXPECT_FLOAT_EQ(preview.scales[0], r.s0);
    EXPECT_FLOAT_EQ(preview.scales[3], r.s3);

    // A wide screen and a viewport that does not start at the origin.
    renderer.displayAspect = 16.0f / 9.0f;
    ASSERT_TRUE(preview.GetPreviewRect(SizedViewport(viewport, 320, 240, 320, 240), r));
    // The fractions apply to the viewport's size and its origin is added: 320 + 0.1 × 320 = 352
    // and 240 + 0.1 × 240 = 264.
    EXPECT_EQ(r.x, 352);
    EXPECT_EQ(r.y, 264);
    // 16/9 over 4/3 is 4/3: the wider display stretches s1 by it and shrinks s3, whose width is
    // now 0.3 × 320 = 96.
    EXPECT_FLOAT_EQ(r.s1, t * (4.0f / 3.0f));
    EXPECT_FLOAT_EQ(r.s3, 96.0f / (2.0f * t) / (4.0f / 3.0f));
}

TEST_F(PreviewTest, TallRectanglesUseTheOtherScales)
{
    InGameObjects_Z& preview = MakePreview();
    preview.rect[2] = 0.2f;
    preview.rect[3] = 0.5f;
    Viewport_Z viewport;
    InGameObjects_Z::PreviewRect r;
    ASSERT_TRUE(preview.GetPreviewRect(SizedViewport(viewport, 0, 0, 640, 480), r));
    EXPECT_EQ(r.width, 128);
    EXPECT_EQ(r.height, 240);
    const float t = std::tan(Camera_Z::kDefaultFov * 0.5f);
    // 128 / 240 × 0.75 = 0.4, so s1 becomes 0.8 t and s3 is divided by the same 0.8.
    const float a = 128.0f / 240.0f * 0.75f;
    EXPECT_FLOAT_EQ(r.s1, 2.0f * a * t);
    EXPECT_FLOAT_EQ(r.s0, 0.75f * t);
    EXPECT_FLOAT_EQ(r.s3, 128.0f / (2.0f * t) / (2.0f * a));

    preview.rect[2] = 0.0001f;      // less than a pixel still makes one
    ASSERT_TRUE(preview.GetPreviewRect(SizedViewport(viewport, 0, 0, 640, 480), r));
    EXPECT_EQ(r.width, 1);
}

TEST_F(PreviewTest, RectanglesLeavingTheViewportAreRefused)
{
    struct Case {
        float rect[4];
        bool accepted;
    };
    // A rectangle is x, y, width and height as fractions. 0.8 + 0.3 = 1.1 runs over an edge and
    // negative corners start before one; a sum of exactly 1, such as 0.7 + 0.3, still fits.
    const Case cases[] = {
        {{0.8f, 0.1f, 0.3f, 0.3f}, false}, {{0.1f, 0.8f, 0.3f, 0.3f}, false}, {{-0.1f, 0.1f, 0.3f, 0.3f}, false},
        {{0.1f, -0.01f, 0.3f, 0.3f}, false}, {{0.7f, 0.5f, 0.3f, 0.5f}, true}, {{0.0f, 0.0f, 1.0f, 1.0f}, true},
    };
    InGameObjects_Z& preview = MakePreview();
    Viewport_Z viewport;
    SizedViewport(viewport, 0, 0, 640, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect[0] << " " << c.rect[1] << " " << c.rect[2] << " " << c.rect[3]);
        std::copy(std::begin(c.rect), std::end(c.rect), preview.rect);
        InGameObjects_Z::PreviewRect r;
        // A value that no accepted rectangle gives here, to prove that a refusal leaves the output
        // untouched.
        r.x = -7;
        EXPECT_EQ(preview.GetPreviewRect(viewport, r), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(r.x, -7);
        }
    }
}

TEST_F(PreviewTest, ShowingAndHidingIsIdempotent)
{
    InGameObjects_Z& preview = MakePreview();
    // The list is a view of the viewport's own list: built before Activate, it still sees the
    // entry appear and vanish.
    ViewportDrawList list(renderer.GetViewport(2));
    preview.Activate(2);
    EXPECT_TRUE(preview.IsShown());
    EXPECT_TRUE(preview.IsActive());
    EXPECT_EQ(list.Count(), 1);
    // Already shown on viewport 2, the preview ignores the new index, so viewport 3 gets no entry.
    preview.Activate(3);
    EXPECT_EQ(preview.viewportIndex, 2);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(ViewportDrawList(renderer.GetViewport(3)).Count(), 0);

    preview.Deactivate();
    EXPECT_FALSE(preview.IsShown());
    EXPECT_FALSE(preview.IsActive());
    EXPECT_EQ(list.Count(), 0);
    preview.Deactivate();
    EXPECT_EQ(list.Count(), 0);

    // Takes no index: the viewport remembered from the first Activate is used again.
    preview.Reactivate();
    EXPECT_EQ(list.At(0), preview.GetHandle());
    EXPECT_TRUE(preview.IsActive());
}

TEST_F(PreviewTest, TheManipulatorTurnsTheRootSixtyDegreesASecond)
{
    InGameObjects_Z& preview = MakePreview();
    Node_Z& root = MakeNode("PreviewRoot");
    root.SetLocalPosition({1.0f, 2.0f, 3.0f});
    preview.SetRoot(root.GetHandle());
    // SetRoot drops the root's own position: x was 1 and reads 0.
    EXPECT_FLOAT_EQ(root.localPosition.x, 0.0f);

    auto* turner = dynamic_cast<InGameObjectsManipulator_Z*>(
        classes.Resolve(classes.NewObjectAutoName("InGameObjectsManipulator_Z")));
    ASSERT_NE(turner, nullptr);
    // The angle is static and outlives the turner, so the test sets it to 0 here and again at the
    // end to keep other tests unaffected.
    InGameObjectsManipulator_Z::SetSharedAngle(0.0f);
    turner->Update(1.0f);
    EXPECT_FLOAT_EQ(InGameObjectsManipulator_Z::GetSharedAngle(), 0.0f) << "no target: nothing turns";

    turner->SetTarget(preview.GetHandle());
    turner->Update(1.0f);
    EXPECT_NEAR(InGameObjectsManipulator_Z::GetSharedAngle(), std::numbers::pi_v<float> / 3.0f, 1e-6f);
    turner->Update(1.0f);
    const Quat turned = root.localRotation;
    // The rotation is taken from the angle before the step is added: after two updates the shared
    // angle is 2 pi / 3, yet the root stands at pi / 3, whose half-angle sine is sin(pi / 6) =
    // 0.5.
    EXPECT_NEAR(turned.y, std::sin(std::numbers::pi_v<float> / 6.0f), 1e-6f);
    // Four more seconds make six, a full turn of 360 degrees; the angle wraps to about 0 instead
    // of growing, and the next half second adds 30 degrees.
    for (int second = 2; second < 6; ++second)
        turner->Update(1.0f);
    EXPECT_NEAR(InGameObjectsManipulator_Z::GetSharedAngle(), 0.0f, 1e-5f);
    turner->Update(0.5f);
    EXPECT_NEAR(InGameObjectsManipulator_Z::GetSharedAngle(), std::numbers::pi_v<float> / 6.0f, 1e-5f);
    InGameObjectsManipulator_Z::SetSharedAngle(0.0f);
}

TEST_F(PreviewTest, DrawUsesThePreviewCameraAndGathersItsLights)
{
    InGameObjects_Z& preview = MakePreview();
    Node_Z& root = MakeNode("PreviewRoot");
    Node_Z& shown = MakeNode("Shown");
    Node_Z& hidden = MakeNode("Hidden");
    shown.SetObject(&MakeObject("Car", 2.0f));
    hidden.SetObject(&MakeObject("Ghost", 2.0f));
    hidden.SetFlagsTree(Node_Z::kHidden);
    Node_Z::AttachTo(shown.GetHandle(), root, false);
    Node_Z::AttachTo(hidden.GetHandle(), root, false);
    preview.SetRoot(root.GetHandle());
    preview.CollectObjects();
    // Root, shown and hidden are all collected, but only one is drawn later: the root carries no
    // object and the hidden node is passed over.
    EXPECT_EQ(preview.GetObjects().GetCount(), 3u);

    Node_Z& lamp = MakeNode("Lamp");
    auto* omni = dynamic_cast<Omni_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("Omni_Z"), NameKeyOf("L"))));
    ASSERT_NE(omni, nullptr);
    omni->colour[0] = 0.5f;
    omni->intensity = 2.0f;
    omni->range = 3.0f;
    lamp.SetObject(omni);
    lamp.SetPosition({4.0f, 5.0f, 6.0f});
    lamp.Update();
    preview.SetHandles(Handle_Z(), lamp.GetHandle(), Handle_Z(), root.GetHandle());

    Viewport_Z& viewport = renderer.GetViewport(0);
    // A camera of the viewport's own, put in to see that Draw hands it back after using the
    // preview's.
    const Handle_Z ownCamera = MakeNode("OwnCamera").GetHandle();
    viewport.camera = ownCamera;
    preview.Draw(viewport);
    EXPECT_EQ(preview.GetDrawnCount(), 0) << "a hidden preview draws nothing";

    preview.Activate(0);
    preview.Draw(viewport);
    EXPECT_EQ(viewport.camera, ownCamera);
    EXPECT_GT(viewport.projection[Viewport_Z::kTanHalfAngle], 0.0f);
    EXPECT_EQ(preview.GetDrawnCount(), 1);
    ASSERT_EQ(preview.GetOmniRecordCount(), 1);
    const InGameObjects_Z::OmniRecord& light = preview.GetOmniRecord(0);
    // Colour times intensity is 0.5 × 2 = 1, and the range is kept squared, 3 × 3 = 9.
    EXPECT_FLOAT_EQ(light.colour.x, 1.0f);
    EXPECT_FLOAT_EQ(light.rangeSquared, 9.0f);
    EXPECT_FLOAT_EQ(light.position.y, 5.0f);
}
