#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/play/CameraEngineZone_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/world/CameraZoneProbe.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/World_Z.h"
#include "engine/world/ZoneCameraTarget.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/TestClassManager.h"
#include "tools/payloads/ZonePayload.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A mover stand-in: a node, a reference point on it and what the camera tells it.
class TestTarget : public BaseObject_Z, public ZoneCameraTarget {
public:
    Handle_Z GetTargetNode() const override { return node; }
    Vec3f GetReferencePosition(int32_t) override
    {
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
    return {{{x0, 0.0f, 0.0f}, {x0 + size, 0.0f, 0.0f}, {x0 + size, 0.0f, size}, {x0, 0.0f, size}}, 0.0f};
}

CameraZoneRecord Rail()
{
    CameraZoneRecord r{};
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
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("BaseObject_Z", "Camera_Z", &Construct<Camera_Z>);
        classes->RegisterClass("BaseObject_Z", "CameraZone_Z", &Construct<CameraZone_Z>);
        classes->RegisterClass("BaseObject_Z", "World_Z", &Construct<World_Z>);
        classes->RegisterClass("BaseObject_Z", "TestTarget", &Construct<TestTarget>);
        classes->RegisterClass("BaseObject_Z", "CameraEngineZone_Z", &Construct<CameraEngineZone_Z>);

        ZoneContent content = BuildZone({Square(100, 10), Square(110, 10), Square(120, 10)}, 3, 1);
        AddCameraRecords(content, {{Rail()}, {Rail()}, {Rail()}});
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        WriteZonePayload(w, content);
        zone = Make<CameraZone_Z>("CameraZone_Z", "ZONE");
        ByteReader r(bytes.data(), bytes.size());
        EXPECT_TRUE(zone->Load(r));
        Node_Z* zoneNode = Make<Node_Z>("Node_Z", "ZONE_NODE");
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
        target->zoneEntry[0] = target->zoneEntry[1] = 1;
        target->cameraOffset = Vec3f(0.0f, 2.0f, 4.0f);

        engine = Make<CameraEngineZone_Z>("CameraEngineZone_Z", "ENGINE");
        engine->viewportIndex = 0;
        engine->targetHandle = target->GetHandle();
    }
    ~ZoneCameraTest() override
    {
        renderer.GetViewport(0).camera = Handle_Z();
        renderer.GetViewport(0).world = Handle_Z();
        for (Handle_Z h : made)
            classes->Delete(h, false);
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    template <class T>
    T* Make(const char* className, const char* name)
    {
        const Handle_Z h = classes->NewNamedObject(NameKeyOf(className), NameKeyOf(name));
        made.push_back(h);
        T* object = classes.Get<T>(h);
        EXPECT_NE(object, nullptr);
        return object;
    }

    ScenePools pools;
    ManipulatorManager_Z scheduler;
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
    EXPECT_EQ(engine->anchorPoint.y, 2.0f);
    EXPECT_EQ(engine->anchorPoint.z, 4.0f);
    EXPECT_EQ(camera->GetFarLimit(), 150.0f);
    EXPECT_EQ(engine->lookPoint.x, camera->GetTargetPoint().x);
    EXPECT_EQ(cameraNode->localPosition.x, target->position.x);

    target->cameraOffset = Vec3f(0.0f, 6.0f, 4.0f);
    engine->Update(1.0f / 30.0f);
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
    EXPECT_EQ(zone->GetRecordFlags(0) & 0x18, 0x18);
    EXPECT_FLOAT_EQ(engine->transitionFactor, 1.01f);
    EXPECT_EQ(engine->transition, 1);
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
    engine->capturing = 1;
    engine->Update(1.0f / 30.0f);
    EXPECT_EQ(cameraNode->localPosition.x, 1.0f);
    EXPECT_EQ(engine->firstUpdate, 1);
    engine->capturing = 0;
}

TEST_F(ZoneCameraTest, ProbeAnswersOnlyForAPolygonWithAViewpointRecord)
{
    Vec3f position(-1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(ProbeFlaggedCameraZone(*world, Vec3f(105.0f, 0.0f, 5.0f), position));
    EXPECT_EQ(position.x, -1.0f);
    zone->SetRecordFlags(0, 0x4);
    ASSERT_TRUE(ProbeFlaggedCameraZone(*world, Vec3f(105.0f, 0.0f, 5.0f), position));
    EXPECT_NE(position.x, -1.0f);
    EXPECT_FALSE(ProbeFlaggedCameraZone(*world, Vec3f(500.0f, 0.0f, 5.0f), position));
}
