/*
 * Runs the zone camera against a small world built in memory and checks its smoothing, its
 * messages, its map captures and its geometry helpers. The fixture links everything through
 * handles: viewport 0 names the camera node and the world, the world names a node holding the
 * zone, and the engine names the target it follows. A test then moves the target or sends a
 * message, calls Update with a chosen frame time and reads the engine's fields. The capture tests
 * go on to read the written image back from a temporary folder and compare single pixels.
 */
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/DbPath.h"
#include "engine/maths/ScalarMath.h"
#include "engine/play/CameraEngineZone_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/TgaReader.h"
#include "engine/world/CameraZoneProbe.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/World_Z.h"
#include "engine/world/ZoneCameraTarget.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClassManager.h"
#include "tools/payloads/ZonePayload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

/// A mover stand-in: a node, a reference point on it and what the camera tells it.
class TestTarget : public BaseObject_Z, public ZoneCameraTarget {
public:
    Handle_Z GetTargetNode() const override { return node; }
    Vec3f GetReferencePosition(int32_t) override
    {
        // The handle is resolved on each call, and an empty or different object gives a default
        // position instead of a crash.
        const auto* n = dynamic_cast<Node_Z*>(node.Get());
        return n != nullptr ? n->GetWorldMatrix().Translation() : Vec3f();
    }
    void OnCameraDirection(const Vec3f& d) override { direction = d; }
    void OnCameraPosition(const Vec3f& p) override { position = p; }

    Handle_Z node;
    Vec3f direction;
    Vec3f position;
};

ZoneShape Square(float x0, float size)
{
    // Corners run from (x0, 0) east, then along z, then back west, so edge i joins corner i to the
    // next one: edge 1 is the east side and edge 3 the west side. The segment test relies on this
    // order.
    return {{{x0, 0.0f, 0.0f}, {x0 + size, 0.0f, 0.0f}, {x0 + size, 0.0f, size}, {x0, 0.0f, size}}, 0.0f};
}

CameraZoneRecord Rail()
{
    CameraZoneRecord r{};
    // The rail follows edge 0, which in Square runs along +x for 10 units; direction and length
    // must match the squares' size.
    r.railEdge = 0;
    r.railDirection = Vec3f(1.0f, 0.0f, 0.0f);
    r.railLength = 10.0f;
    r.height = 3.0f;
    r.distance = 8.0f;
    r.fieldOfView = 0.9f;
    r.lensA = 150.0f;
    return r;
}

} // namespace

/// A world at x = 100 to 130 with a camera zone of three squares, a camera on viewport 0 and a
/// target mover standing in the first square; the zone camera follows it.
class ZoneCameraTest : public ::testing::Test {
protected:
    ZoneCameraTest()
    {
        renderer.Init(640, 480);
        // The base class comes first because the registrations after it name it as their parent.
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("BaseObject_Z", "Camera_Z", &Construct<Camera_Z>);
        classes->RegisterClass("BaseObject_Z", "CameraZone_Z", &Construct<CameraZone_Z>);
        classes->RegisterClass("BaseObject_Z", "World_Z", &Construct<World_Z>);
        classes->RegisterClass("BaseObject_Z", "TestTarget", &Construct<TestTarget>);
        classes->RegisterClass("BaseObject_Z", "CameraEngineZone_Z", &Construct<CameraEngineZone_Z>);

        ZoneContent content = BuildZone({Square(100, 10), Square(110, 10), Square(120, 10)}, 3, 1);
        // One list of records for each of the three squares, in the same order, so record 0
        // belongs to the square at x = 100.
        AddCameraRecords(content, {{Rail()}, {Rail()}, {Rail()}});
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        WriteZonePayload(w, content);
        // The zone is filled by writing a payload and loading it, so these tests also pass through
        // CameraZone_Z::Load. The byte vector has to outlive the reader, which works on its
        // memory.
        zone = Make<CameraZone_Z>("CameraZone_Z", "ZONE");
        ByteReader r(bytes.data(), bytes.size());
        EXPECT_TRUE(zone->Load(r));
        Node_Z* zoneNode = Make<Node_Z>("Node_Z", "ZONE_NODE");
        // The world lists nodes, not zones; the zone is reached as the object of its node.
        zoneNode->SetObject(zone);
        world = Make<World_Z>("World_Z", "WORLD");
        world->zoneNodes.Add(zoneNode->GetHandle());

        camera = Make<Camera_Z>("Camera_Z", "CAMERA");
        cameraNode = Make<Node_Z>("Node_Z", "CAMERA_NODE");
        cameraNode->SetObject(camera);
        renderer.GetViewport(0).camera = cameraNode->GetHandle();
        renderer.GetViewport(0).world = world->GetHandle();

        target = Make<TestTarget>("TestTarget", "TARGET");
        targetNode = Make<Node_Z>("Node_Z", "TARGET_NODE");
        targetNode->SetPosition(Vec3f(105.0f, 0.0f, 5.0f));
        targetNode->Update();
        target->node = targetNode->GetHandle();
        // A value of 1 means no entry into the zone is being asked for. Setting both to 0 makes
        // the camera start a glide, as the transition test does.
        target->zoneEntry[0] = target->zoneEntry[1] = 1;
        target->cameraOffset = Vec3f(0.0f, 2.0f, 4.0f);

        engine = Make<CameraEngineZone_Z>("CameraEngineZone_Z", "ENGINE");
        engine->viewportIndex = 0;
        engine->targetHandle = target->GetHandle();
    }
    ~ZoneCameraTest() override
    {
        // The viewport lets go of the camera and the world before they are deleted, so the
        // renderer is not left with handles to dead objects.
        renderer.GetViewport(0).camera = Handle_Z();
        renderer.GetViewport(0).world = Handle_Z();
        for (Handle_Z h : made)
            classes->Delete(h, false);
        classes->CheckHandles();
        // An object that was created but not deleted fails the test here.
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    template <class T>
    T* Make(const char* className, const char* name)
    {
        const Handle_Z h = classes->NewNamedObject(NameKeyOf(className), NameKeyOf(name));
        made.push_back(h);
        T* object = classes.Get<T>(h);
        // ASSERT_NE cannot be used here, since it returns without a value; a failed creation is
        // reported and the null pointer still reaches the caller.
        EXPECT_NE(object, nullptr);
        return object;
    }

    ScenePools pools;
    ManipulatorManager_Z scheduler;
    // Members are destroyed in reverse order, so each slot goes before the object it points to.
    // Keep every slot declared after its object.
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    Renderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    TestClassManager classes;
    std::vector<Handle_Z> made;
    CameraZone_Z* zone = nullptr;
    World_Z* world = nullptr;
    Camera_Z* camera = nullptr;
    Node_Z* cameraNode = nullptr;
    TestTarget* target = nullptr;
    Node_Z* targetNode = nullptr;
    CameraEngineZone_Z* engine = nullptr;
};

TEST_F(ZoneCameraTest, InitJoinsTheCameraGroupWithFreshSmoothing)
{
    EXPECT_EQ(engine->GetGroup(), kGroupCameras);
    EXPECT_EQ(engine->transitionFactor, 8.0f);
    EXPECT_EQ(engine->firstUpdate, 1);
    EXPECT_EQ(engine->anchorPoint.z, 1.0f);
    EXPECT_EQ(engine->captureParams[1], 250.0f);
}

TEST_F(ZoneCameraTest, FirstUpdateTakesTheAnchorPointWithoutSmoothing)
{
    engine->Update(1.0f / 30.0f);
    EXPECT_EQ(engine->firstUpdate, 0);
    // The anchor equals the target's camera offset (0, 2, 4) exactly; a smoothed start from z = 1
    // would fall short of 4.
    EXPECT_EQ(engine->anchorPoint.y, 2.0f);
    EXPECT_EQ(engine->anchorPoint.z, 4.0f);
    // The 150 comes from lensA of the rail record, which shows that the record of the target's
    // square was applied.
    EXPECT_EQ(camera->GetFarLimit(), 150.0f);
    EXPECT_EQ(engine->lookPoint.x, camera->GetTargetPoint().x);
    EXPECT_EQ(cameraNode->localPosition.x, target->position.x);

    target->cameraOffset = Vec3f(0.0f, 6.0f, 4.0f);
    engine->Update(1.0f / 30.0f);
    // From the second update on the anchor only moves part of the way from 2 to the new offset of
    // 6.
    EXPECT_GT(engine->anchorPoint.y, 2.0f);
    EXPECT_LT(engine->anchorPoint.y, 6.0f);
}

TEST_F(ZoneCameraTest, TransitionFactorGrowsFromOnePointZeroOneToEight)
{
    engine->Update(0.5f);
    // The mover asks to enter its zone again: the camera marks the records and glides.
    target->zoneEntry[0] = 0;
    target->zoneEntry[1] = 0;
    engine->Update(0.5f);
    EXPECT_EQ(target->zoneEntry[0], 1);
    // Bits 3 and 4 must both be set, hence the comparison with the whole mask.
    EXPECT_EQ(zone->GetRecordFlags(0) & 0x18, 0x18);
    EXPECT_FLOAT_EQ(engine->transitionFactor, 1.01f);
    EXPECT_EQ(engine->transition, 1);
    // Nine more updates leave the factor below 8; the tenth, after the loop, brings it to 8 and
    // ends the transition.
    for (int frame = 1; frame < 10; ++frame)
        engine->Update(0.5f);
    EXPECT_EQ(engine->transition, 1);
    EXPECT_LT(engine->transitionFactor, 8.0f);
    engine->Update(0.5f);
    EXPECT_EQ(engine->transition, 0);
    EXPECT_FLOAT_EQ(engine->transitionFactor, 8.0f);
}

TEST_F(ZoneCameraTest, MessageEightyEightClearsTheLookPoint)
{
    engine->Update(1.0f / 30.0f);
    // The target moves: the smoothed look point lags behind the placement's look-at point...
    targetNode->SetPosition(Vec3f(107.0f, 0.0f, 5.0f));
    targetNode->Update();
    engine->Update(1.0f / 30.0f);
    const Vec3f lagging = engine->lookPoint;
    targetNode->SetPosition(Vec3f(109.0f, 0.0f, 5.0f));
    targetNode->Update();
    // The message clears the point at once, before another update runs.
    engine->OnMessage(CameraEngineZone_Z::kMsgClearLookPoint, 0.0f);
    EXPECT_EQ(engine->lookPoint.x, 0.0f);
    // ...until message 88: the next placement takes its look-at point at once.
    engine->Update(1.0f / 30.0f);
    EXPECT_GT(engine->lookPoint.x, lagging.x + 1.0f);
    EXPECT_NEAR(engine->lookPoint.x, 109.0f, 1e-4f);
}

TEST_F(ZoneCameraTest, RunningCaptureSkipsThePlacement)
{
    cameraNode->SetLocalPosition(Vec3f(1.0f, 2.0f, 3.0f));
    // Set by hand rather than by a start message, to look at the placement alone: the node keeps
    // its position and firstUpdate stays 1, so the unsmoothed first placement is still to come.
    engine->capturing = 1;
    engine->Update(1.0f / 30.0f);
    EXPECT_EQ(cameraNode->localPosition.x, 1.0f);
    EXPECT_EQ(engine->firstUpdate, 1);
    engine->capturing = 0;
}

TEST_F(ZoneCameraTest, ProbeAnswersOnlyForAPolygonWithAViewpointRecord)
{
    // The odd start value shows whether a failed probe leaves the caller's position alone.
    Vec3f position(-1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(ProbeFlaggedCameraZone(*world, Vec3f(105.0f, 0.0f, 5.0f), position));
    EXPECT_EQ(position.x, -1.0f);
    // Flag 0x4 on record 0 is what makes the same point in the first square give an answer.
    zone->SetRecordFlags(0, 0x4);
    ASSERT_TRUE(ProbeFlaggedCameraZone(*world, Vec3f(105.0f, 0.0f, 5.0f), position));
    EXPECT_NE(position.x, -1.0f);
    EXPECT_FALSE(ProbeFlaggedCameraZone(*world, Vec3f(500.0f, 0.0f, 5.0f), position));
}

/// The zone of the camera test mapped from a camera standing in it: its area is centred on
/// (115, 0, 5) with a half-size of 16, so the map is 32 x 32 pixels and the point (105, 5) of the
/// first square is pixel (6, 16).
class ZoneCaptureTest : public ZoneCameraTest {
protected:
    ZoneCaptureTest()
    {
        ScopedPaths::Set(kPathOutput, folder.Path().c_str());
        // The fraction is there on purpose: the map is laid out around 115, so its left column is
        // x = 115 - 16 = 99 and its top row is z = 5 - 16 = -11. Pixel (6, 16) is therefore x =
        // 105, z = 5.
        zone->bounds[0] = 115.4f;
        zone->bounds[1] = 0.0f;
        zone->bounds[2] = 5.0f;
        zone->bounds[3] = 16.0f;
        // The name becomes part of the file name, as in CAMPATCH_ZONE.TGA.
        zone->name = "ZONE";
        // A capture maps the zone under the camera node, so the node must stand inside one of the
        // squares.
        cameraNode->SetPosition(Vec3f(105.0f, 0.0f, 5.0f));
        cameraNode->Update();
    }

    /// Starts a capture with message 81 + mode and runs frames of dt until it ends.
    void RunCapture(int32_t mode, float dt)
    {
        engine->OnMessage(CameraEngineZone_Z::kMsgStartCapture0 + mode, 0.0f);
        // The frame limit keeps a capture that never ends from hanging the test; the check after
        // the loop then fails.
        for (int frame = 0; frame < 10000 && engine->capturing; ++frame)
            engine->Update(dt);
        EXPECT_EQ(engine->capturing, 0);
    }

    /// The written map, read back.
    TgaImage ReadMap(const std::string& name) const
    {
        const std::string bytes = TempFolder::Read(folder / name);
        TgaImage image;
        std::string why;
        EXPECT_TRUE(ReadTga(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, why)) << name << why;
        return image;
    }

    /// Red, green, blue and alpha bytes of a pixel of a 32-bit map.
    static std::vector<int> PixelAt(const TgaImage& image, uint32_t x, uint32_t y)
    {
        // Four bytes a pixel, row by row: pixel (6, 16) of a 32 pixel wide map starts at (16 * 32
        // + 6) * 4 = 2072.
        const size_t at = (size_t{y} * image.width + x) * 4;
        if (image.bitsPerPixel != 32 || at + 4 > image.pixels.size())
            return {};
        // A TGA file stores blue, green, red, alpha, so the first and third bytes are swapped. An
        // unfit image or position gives an empty list instead, which equals no expected colour.
        return {image.pixels[at + 2], image.pixels[at + 1], image.pixels[at], image.pixels[at + 3]};
    }

    // Legend colours are floats from 0 to 1; rounding, not truncation, turns them into the bytes
    // that the map is compared with.
    static std::vector<int> Legend(int index)
    {
        float rgba[4];
        CameraEngineZone_Z::GetLegendColour(index, rgba);
        std::vector<int> bytes;
        for (float c : rgba)
            bytes.push_back(static_cast<int>(std::lround(c * 255.0f)));
        return bytes;
    }

    size_t FileCount() const
    {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                                 std::filesystem::directory_iterator()));
    }

    ScopedPaths paths;
    TempFolder folder;
};

TEST_F(ZoneCaptureTest, EachModeWritesItsMapWithLegendZoneAndSamples)
{
    struct Case {
        int32_t mode;
        float dt;
        const char* file;
        int sampleColour;
    };
    // Frame-rate map: two frames of 0.1 s timed at a reference rate of 60 give band 8, also
    // right after a capture of another mode; a sample that took no time counts as the slowest.
    const Case cases[] = {
        {0, 0.1f, "CAMPATCH_ZONE.TGA", 0},
        {1, 0.1f, "CAMFRAME_ZONE.TGA", 8},
        {1, 0.0f, "CAMFRAME_ZONE.TGA", 9},
        {2, 0.1f, "CAMTEXT_ZONE.TGA", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RunCapture(c.mode, c.dt);
        const TgaImage map = ReadMap(c.file);
        ASSERT_EQ(map.width, 32u);
        ASSERT_EQ(map.height, 32u);
        ASSERT_EQ(map.bitsPerPixel, 32u);
        // The legend is laid out in units of 1/208 of the map size. For i = 8 the middle is at y =
        // 176 * 32 / 208 = 27.07, so row 27 is read.
        const float u = 32.0f / 208.0f;
        // The middle of legend rectangle i: (16u, (20i + 16)u).
        for (int i = 0; i < CameraEngineZone_Z::kLegendColours; ++i) {
            const auto y = static_cast<uint32_t>((20.0f * static_cast<float>(i) + 16.0f) * u);
            EXPECT_EQ(PixelAt(map, static_cast<uint32_t>(16.0f * u), y), Legend(i)) << i;
        }
        EXPECT_EQ(PixelAt(map, 6, 16), Legend(c.sampleColour));
        // Pixel (20, 18) is x = 119, z = 7, in the second square: the samples cover more than the
        // square the camera stands in.
        EXPECT_EQ(PixelAt(map, 20, 18), Legend(c.sampleColour));
        // The zone's east edge (x = 130) stays as the zone drew it; outside the zone stays white.
        EXPECT_EQ(PixelAt(map, 31, 16), (std::vector<int>{0, 0, 0, 255}));
        // Row 5 is z = -6, north of the squares, which start at z = 0.
        EXPECT_EQ(PixelAt(map, 20, 5), (std::vector<int>{255, 255, 255, 255}));
        EXPECT_EQ(engine->captureZone, Handle_Z());
        EXPECT_EQ(engine->captureMap, nullptr);
        // The frame-rate map is written by two cases; without the removal the second could pass on
        // the first one's file.
        std::filesystem::remove(folder / c.file);
    }
}

TEST_F(ZoneCaptureTest, SettingsChangeOnlyBetweenCapturesAndZeroKeepsTheLastTwo)
{
    engine->OnMessage(CameraEngineZone_Z::kMsgCaptureParam0 + 1, 12.7f);
    engine->OnMessage(CameraEngineZone_Z::kMsgCaptureParam0 + 2, 30.0f);
    // A value this close to zero is replaced by 1 for the first setting, while the second setting
    // above loses its fraction: 12.7 becomes 12.
    engine->OnMessage(CameraEngineZone_Z::kMsgCaptureParam0 + 0, 0.0000005f);
    EXPECT_EQ(engine->captureParams[0], 1.0f);
    EXPECT_EQ(engine->captureParams[1], 12.0f);
    EXPECT_EQ(engine->captureParams[2], 30.0f);
    // For the other two settings zero means no change, so 12 and 30 stay.
    engine->OnMessage(CameraEngineZone_Z::kMsgCaptureParam0 + 1, 0.0f);
    engine->OnMessage(CameraEngineZone_Z::kMsgCaptureParam0 + 2, 0.0f);
    EXPECT_EQ(engine->captureParams[1], 12.0f);
    EXPECT_EQ(engine->captureParams[2], 30.0f);

    engine->OnMessage(CameraEngineZone_Z::kMsgStartCapture0 + 1, 0.0f);
    // One frame gets the capture going; the three messages that follow are then ignored until it
    // ends.
    engine->Update(0.1f);
    for (int index = 0; index < 3; ++index)
        engine->OnMessage(CameraEngineZone_Z::kMsgCaptureParam0 + index, 2.0f);
    EXPECT_EQ(engine->captureParams[0], 1.0f);
    EXPECT_EQ(engine->captureParams[1], 12.0f);
    EXPECT_EQ(engine->captureParams[2], 30.0f);
    engine->OnMessage(CameraEngineZone_Z::kMsgEndCapture, 0.0f);
    EXPECT_EQ(engine->capturing, 0);
    // The end message still writes the map, even though the capture was cut short after one frame.
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(ZoneCaptureTest, ANameThatLeavesTheOutputFolderWritesNothing)
{
    // Each name has a path separator, a drive colon or is the parent folder itself. The capture
    // must still run to its end and release the zone, only without a file.
    for (const char* name : {"../ZONE", "A/B", "A\\B", "..", "C:ZONE"}) {
        SCOPED_TRACE(name);
        zone->name = name;
        RunCapture(0, 0.1f);
        EXPECT_EQ(FileCount(), 0u);
        EXPECT_EQ(engine->captureZone, Handle_Z());
    }
}

TEST_F(ZoneCaptureTest, NoZoneUnderTheCameraEndsTheCaptureWithoutAFile)
{
    cameraNode->SetPosition(Vec3f(500.0f, 0.0f, 5.0f));
    cameraNode->Update();
    engine->OnMessage(CameraEngineZone_Z::kMsgStartCapture0, 0.0f);
    engine->Update(0.1f);
    EXPECT_EQ(engine->capturing, 0);
    EXPECT_EQ(FileCount(), 0u);
}

TEST_F(ZoneCameraTest, SegmentTestFindsTheNearestBorderEdgeAndIgnoresSharedOnes)
{
    // The squares meet at x = 110 and 120 through portals (edge 1 is a square's east side, edge 3
    // its west side); x = 100 and 130 are the zone's border.
    zone->polygons[0].edgeKinds = 0x4;
    zone->polygons[1].edgeKinds = 0x44;
    zone->polygons[2].edgeKinds = 0x40;
    CameraEngineZone_Z::EdgeHit hit;
    CameraEngineZone_Z::InitEdgeHit(hit, Vec3f(105.0f, 0.0f, 5.0f), Vec3f(140.0f, 0.0f, 5.0f));
    ASSERT_TRUE(CameraEngineZone_Z::CollideSegment(*zone, hit));
    // The segment is 35 long and leaves the zone at x = 130, after 25; the portals at 110 and 120
    // are passed over.
    EXPECT_NEAR(hit.fraction, 25.0f / 35.0f, 1e-5f);
    // The direction runs along the edge that was hit, here parallel to z; its sign is left open.
    EXPECT_NEAR(AbsF(hit.direction.z), 1.0f, 1e-5f);
    CameraEngineZone_Z::InitEdgeHit(hit, Vec3f(140.0f, 0.0f, 5.0f), Vec3f(90.0f, 0.0f, 5.0f));
    ASSERT_TRUE(CameraEngineZone_Z::CollideSegment(*zone, hit));
    // This segment crosses both borders, x = 130 after 10 and x = 100 after 40 of its 50 units,
    // and the nearer one must win.
    EXPECT_NEAR(hit.fraction, 10.0f / 50.0f, 1e-5f);
    CameraEngineZone_Z::InitEdgeHit(hit, Vec3f(105.0f, 0.0f, 5.0f), Vec3f(125.0f, 0.0f, 5.0f));
    EXPECT_FALSE(CameraEngineZone_Z::CollideSegment(*zone, hit));
    // The same hit object is used throughout; after a miss it must not keep the edge of the
    // previous hit.
    EXPECT_EQ(hit.edge, -1);

    Vec3f ground(105.0f, 40.0f, 5.0f);
    // The point is moved in place: its height drops from 40 to the polygon at 0. At x = 135 there
    // is no polygon below, so the search fails.
    EXPECT_TRUE(CameraEngineZone_Z::FindGroundBelow(*zone, ground));
    EXPECT_EQ(ground.y, 0.0f);
    ground = Vec3f(135.0f, 40.0f, 5.0f);
    EXPECT_FALSE(CameraEngineZone_Z::FindGroundBelow(*zone, ground));
}
