#include "engine/world/Camera_Z.h"
#include "engine/world/WorldObjects.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/render/Viewport_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/MathsExpect.h"
#include "tests/support/OccluderGrid.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

class CameraTest : public SceneTest {
protected:
    CameraTest() { classes.RegisterClass("ResourceObject_Z", "Camera_Z", &ConstructForTest<Camera_Z>); }

    Camera_Z& MakeCamera(const char* name)
    {
        const Handle_Z handle = classes.NewNamedObject(NameKeyOf("Camera_Z"), NameKeyOf(name));
        auto* camera = dynamic_cast<Camera_Z*>(classes.Resolve(handle));
        EXPECT_NE(camera, nullptr);
        return *camera;
    }

    // A camera on a node at a position, aimed by a node update.
    Node_Z& Mount(Camera_Z& camera, const char* name, const Vec3f& position)
    {
        Node_Z& node = MakeNode(name);
        node.SetObject(&camera);
        node.SetPosition(position);
        node.Update();
        return node;
    }

    // Makes the viewport 640 x 480, seen through the node's camera, and updates its projection.
    static void ProjectThrough(Viewport_Z& viewport, Node_Z& node)
    {
        viewport.SetRect(0, 0, 640, 480);
        viewport.camera = node.GetHandle();
        Camera_Z::UpdateProjection(viewport);
    }
};

TEST_F(CameraTest, ProjectionOfA640By480ViewportWithA50DegreeCamera)
{
    Camera_Z& camera = MakeCamera("Cam");
    Node_Z& node = Mount(camera, "CamNode", {0.0f, 0.0f, 0.0f});
    Viewport_Z viewport;
    ProjectThrough(viewport, node);

    const float t = std::tan(Camera_Z::kDefaultFov / 2.0f);
    EXPECT_NEAR(viewport.projection[Viewport_Z::kTanHalfAngle], t, 1e-6f);
    EXPECT_NEAR(viewport.projection[Viewport_Z::kFocal], 686.2f, 0.1f);
    EXPECT_FLOAT_EQ(viewport.projection[Viewport_Z::kAspect], 1.0f);
    EXPECT_FLOAT_EQ(viewport.projection[Viewport_Z::kScreenScaleX], t);
    EXPECT_FLOAT_EQ(viewport.projection[Viewport_Z::kScreenScaleY], 0.75f * t);
    EXPECT_FLOAT_EQ(viewport.projection[Viewport_Z::kDistanceScale], 1.0f);

    const ViewportProjection wide = camera.ComputeProjection(640, 480, 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(wide.extentX, t * 0.75f);
    EXPECT_NEAR(wide.focalX, 686.2f / 0.75f, 0.2f);
}

TEST_F(CameraTest, ProjectionNeedsACameraOnTheViewportNode)
{
    Node_Z& bare = MakeNode("Bare");
    Viewport_Z viewport;
    ProjectThrough(viewport, bare);
    EXPECT_FLOAT_EQ(viewport.projection[Viewport_Z::kFocal], Viewport_Z::kUnset);
}

TEST_F(CameraTest, AimsAtItsTargetAndLooksAlongZWhenTheTargetIsItself)
{
    Camera_Z& camera = MakeCamera("Cam");
    Node_Z& target = MakeNode("Target");
    target.SetPosition({10.0f, 0.0f, 5.0f});
    target.Update();
    camera.SetTargetHandle(target.GetHandle());
    Node_Z& node = Mount(camera, "CamNode", {0.0f, 0.0f, 5.0f});
    ExpectNear(camera.GetViewDirection(), {1.0f, 0.0f, 0.0f});
    ExpectNear(node.GetWorldMatrix().Row(2), {1.0f, 0.0f, 0.0f});
    ExpectNear(node.GetWorldMatrix().Row(1), {0.0f, 1.0f, 0.0f});
    ExpectNear(node.GetWorldMatrix().Translation(), {0.0f, 0.0f, 5.0f});
    const Mat4x4 product = Mat4x4::Mul(node.GetWorldMatrix(), camera.GetInverseMatrix(0));
    ExpectNear(product.Row(0), {1.0f, 0.0f, 0.0f});
    ExpectNear(product.Translation(), {0.0f, 0.0f, 0.0f});

    camera.SetTargetHandle(node.GetHandle());
    node.Invalidate();
    node.Update();
    ExpectNear(camera.GetViewDirection(), {0.0f, 0.0f, 1.0f});
}

TEST_F(CameraTest, FrustumTellsWhichPlaneAPointIsBehind)
{
    Camera_Z& camera = MakeCamera("Cam");
    Node_Z& node = Mount(camera, "CamNode", {0.0f, 0.0f, 0.0f});
    Viewport_Z viewport;
    ProjectThrough(viewport, node);

    struct Case { Vec3f point; bool inside; int32_t code; };
    const Case cases[] = {
        {{0.0f, 0.0f, 10.0f}, true, 0},
        {{0.0f, 0.0f, 100.0f}, false, 1},
        {{0.0f, 0.0f, -1.0f}, false, 2},
        {{50.0f, 0.0f, 10.0f}, false, 2},
    };
    for (const Case& c : cases) {
        int32_t code = 0;
        EXPECT_EQ(camera.IsInside(c.point, code), c.inside);
        EXPECT_EQ(code, c.code);
    }
    camera.SetFar(200.0f);
    int32_t code = 0;
    EXPECT_TRUE(camera.IsInside({0.0f, 0.0f, 100.0f}, code));
}

TEST_F(CameraTest, LoadsTwelveBytesAndLinksTheTarget)
{
    Node_Z& target = MakeNode("Look");
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.WriteF32(1.0f);
    writer.WriteF32(0.25f);
    writer.WriteU32(NameKeyOf("Look"));
    Camera_Z& camera = MakeCamera("Cam");
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(camera.Load(cursor));
    camera.LinkHandles();
    EXPECT_FLOAT_EQ(camera.GetFov(), 1.0f);
    EXPECT_EQ(camera.GetTargetHandle(), target.GetHandle());

    ByteReader shortCursor(bytes.data(), 8);
    Camera_Z& other = MakeCamera("Other");
    EXPECT_FALSE(other.Load(shortCursor));
    EXPECT_FLOAT_EQ(other.GetFov(), Camera_Z::kDefaultFov);
}

TEST_F(CameraTest, FitRectFramesTheRectangleFromAbove)
{
    Camera_Z& camera = MakeCamera("Cam");
    Node_Z& node = Mount(camera, "CamNode", {0.0f, 0.0f, 0.0f});
    camera.FitRect(node.GetHandle(), {0.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 10.0f});
    const float height = 20.0f / (2.0f * std::tan(Camera_Z::kDefaultFov / 2.0f));
    ExpectNear(node.localPosition, {10.0f, height, 5.0f});
    ExpectNear(camera.GetTargetPoint(), {10.0f, height, 8.0f});
    EXPECT_FLOAT_EQ(camera.GetFar(), 200.0f);
}

} // namespace

namespace {

TEST_F(CameraTest, GroundFootprintOfACameraLookingDown)
{
    Camera_Z& camera = MakeCamera("Cam");
    camera.SetTargetPoint({0.0f, 0.0f, 0.001f});
    Node_Z& node = Mount(camera, "CamNode", {0.0f, 10.0f, 0.0f});
    Viewport_Z viewport;
    ProjectThrough(viewport, node);
    DynArray_Z<Vec3f, 8> footprint;
    ASSERT_TRUE(camera.GroundFootprint(footprint));
    ASSERT_EQ(footprint.GetCount(), 4u);
    const float t = std::tan(Camera_Z::kDefaultFov / 2.0f);
    for (const Vec3f& point : footprint) {
        EXPECT_NEAR(std::fabs(point.x), 10.0f * t, 1e-2f);
        EXPECT_NEAR(std::fabs(point.z), 7.5f * t, 1e-2f);
        EXPECT_FLOAT_EQ(point.y, 0.0f);
    }

    Camera_Z& level = MakeCamera("Level");
    Node_Z& levelNode = Mount(level, "LevelNode", {0.0f, 100.0f, 0.0f});
    viewport.camera = levelNode.GetHandle();
    Camera_Z::UpdateProjection(viewport);
    DynArray_Z<Vec3f, 8> none;
    EXPECT_FALSE(level.GroundFootprint(none));
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST_F(CameraTest, OutlineCrossingsComeOutSorted)
{
    DynArray_Z<float, 32> outline;
    for (float v : {0.0f, 0.0f, 10.0f, 0.0f, 10.0f, 10.0f, 5.0f, 4.0f, 0.0f, 10.0f})
        outline.Add(v);
    DynArray_Z<float, 8> sorted;
    sorted.Add(99.0f);
    ASSERT_TRUE(Camera_Z::OutlineCrossingsX(sorted, outline, 5.0f));
    ASSERT_EQ(sorted.GetCount(), 4u);
    EXPECT_FLOAT_EQ(sorted[0], 0.0f);
    EXPECT_NEAR(sorted[1], 5.0f - 5.0f / 6.0f, 1e-5f);
    EXPECT_NEAR(sorted[2], 5.0f + 5.0f / 6.0f, 1e-5f);
    EXPECT_FLOAT_EQ(sorted[3], 10.0f);
    EXPECT_FALSE(Camera_Z::OutlineCrossingsX(sorted, outline, 20.0f));
    EXPECT_EQ(sorted.GetCount(), 0u);
    ASSERT_TRUE(Camera_Z::OutlineCrossingsZ(sorted, outline, 5.0f));
    EXPECT_EQ(sorted.GetCount(), 2u);
    EXPECT_FLOAT_EQ(sorted[0], 0.0f);
    EXPECT_FLOAT_EQ(sorted[1], 4.0f);
}

} // namespace

TEST_F(CameraTest, OcclusionUpdateLetsTheOccluderShortenTheFarPlane)
{
    classes.RegisterClass("ResourceObject_Z", "Occluder_Z", &ConstructForTest<Occluder_Z>);
    const Handle_Z zoneHandle = classes.NewNamedObject(NameKeyOf("Occluder_Z"), NameKeyOf("OCCLUDER"));
    auto* zone = dynamic_cast<Occluder_Z*>(classes.Resolve(zoneHandle));
    ASSERT_NE(zone, nullptr);
    // 10 × 12 cells of 20 units; a wall across the whole view at z = 70, the camera at the origin.
    OccluderGrid grid{-90.0f, -30.0f, 20.0f, 10, 12};
    for (int32_t cx = 0; cx < 10; ++cx) {
        grid.SetEdge(cx, 4, OccluderGrid::kTop, OccluderGrid::kPortal | OccluderGrid::kWall);
        grid.SetFlags(cx, 5, ZonePolygon::kFlagMarked);
    }
    grid.Fill(*zone);

    Camera_Z& camera = MakeCamera("Cam");
    camera.SetFarAndLimit(200.0f);
    Node_Z& target = MakeNode("Ahead");
    target.SetPosition({0.0f, 1.7f, 10.0f});
    target.Update();
    camera.SetTargetHandle(target.GetHandle());
    Node_Z& node = Mount(camera, "CamNode", {0.0f, 1.7f, 0.0f});
    Viewport_Z viewport;
    ProjectThrough(viewport, node);

    const auto polygons = static_cast<int32_t>(zone->polygons.GetCount());
    camera.UpdateOcclusion(zoneHandle, polygons);
    EXPECT_LT(camera.GetFar(), 200.0f);
    EXPECT_GT(camera.GetFar(), 70.0f);
    EXPECT_EQ(camera.GetOccluder(), zoneHandle);
    EXPECT_TRUE(camera.IsPolygonHidden(1));
    EXPECT_TRUE(camera.IsPolygonHidden(static_cast<uint32_t>(grid.Polygon(4, 9)) + Occluder_Z::kReservedBits));
    EXPECT_LE(camera.visibleRect[3], 70.0f + 1e-3f);

    // Without the occlusion debug flag the camera keeps no occluder and its far plane.
    const uint32_t flags = gData.debugFlags[0];
    gData.debugFlags[0] &= ~0x4000u;
    camera.SetFarAndLimit(200.0f);
    camera.UpdateOcclusion(zoneHandle, polygons);
    gData.debugFlags[0] = flags;
    EXPECT_FLOAT_EQ(camera.GetFar(), 200.0f);
    EXPECT_EQ(camera.GetOccluder(), Handle_Z());
}

TEST_F(CameraTest, TheWorldLinkGivesTheRendererTheViewportCamera)
{
    Camera_Z& camera = MakeCamera("Cam");
    camera.SetNear(0.25f);
    camera.SetFarAndLimit(900.0f);
    Node_Z& node = Mount(camera, "CamNode", {1.0f, 2.0f, 3.0f});
    Viewport_Z viewport;
    ProjectThrough(viewport, node);
    const WorldObjects link;
    ViewportCamera seen;
    ASSERT_TRUE(link.ViewportCameraOf(viewport, seen));
    EXPECT_FLOAT_EQ(seen.nearPlane, 0.25f);
    EXPECT_FLOAT_EQ(seen.farPlane, 900.0f);
    EXPECT_FLOAT_EQ(seen.eye.x, 1.0f);
    EXPECT_FLOAT_EQ(seen.eye.y, 2.0f);
    EXPECT_FLOAT_EQ(seen.eye.z, 3.0f);
    EXPECT_EQ(std::memcmp(&seen.worldMatrix, &node.GetWorldMatrix(), sizeof(Mat4x4)), 0);
    EXPECT_EQ(std::memcmp(&seen.cameraMatrix, &camera.GetCameraMatrix(), sizeof(Mat4x4)), 0);

    Viewport_Z bare;
    bare.camera = MakeNode("Bare").GetHandle();
    EXPECT_FALSE(link.ViewportCameraOf(bare, seen));
    bare.camera = Handle_Z();
    EXPECT_FALSE(link.ViewportCameraOf(bare, seen));
}
