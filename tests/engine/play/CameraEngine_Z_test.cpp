/*
 * Checks three manipulators tied to a viewport's camera: one that places particle agents before
 * it, one that sizes its set of hidden polygons, and one of which only the initial state is looked
 * at. The fixture puts a camera node on viewport 0, and a manipulator gets to it through its
 * viewportIndex, which is -1 until a test sets it. The particle test compares the placed node with
 * ComputeParticlePlacement, and the occluder test changes the renderer and the world step by step
 * between updates of one manipulator.
 */
#include "engine/play/CameraEngine_Z.h"

#include "engine/play/CameraOccluder_Z.h"
#include "engine/play/CameraParticleCarrier.h"
#include "engine/play/CameraStream_Z.h"
#include "engine/world/Occluder_Z.h"
#include "engine/world/World_Z.h"
#include "tests/engine/play/GameFixture.h"
#include "tests/support/OccluderGrid.h"

#include <cmath>

namespace {

/// The owner of a camera node that carries particle agents.
class TestCarrier : public BaseObject_Z, public CameraParticleCarrier {
public:
    const DynArray_Z<Handle_Z>& GetAttachedParticleAgents() const override { return agents; }
    DynArray_Z<Handle_Z> agents;
};

} // namespace

/// A camera node on viewport 0 with a camera, made by the game fixture's class manager.
class CameraManipulatorTest : public GameFixture {
protected:
    CameraManipulatorTest()
    {
        classes->RegisterClass("BaseObject_Z", "TestCarrier", &Construct<TestCarrier>);
        classes->RegisterClass("Manipulator_Z", "CameraEngine_Z", &Construct<CameraEngine_Z>);
        classes->RegisterClass("Manipulator_Z", "CameraOccluder_Z", &Construct<CameraOccluder_Z>);
        classes->RegisterClass("Manipulator_Z", "CameraStream_Z", &Construct<CameraStream_Z>);
        classes->RegisterClass("ResourceObject_Z", "World_Z", &Construct<World_Z>);
        classes->RegisterClass("ResourceObject_Z", "Occluder_Z", &Construct<Occluder_Z>);
        cameraNode = Make<Node_Z>("Node_Z", "CAMERA_NODE");
        camera = Make<Camera_Z>("Camera_Z", "CAMERA");
        cameraNode->SetObject(camera);
        cameraNode->Update();
        renderer.GetViewport(0).camera = cameraNode->GetHandle();
    }
    ~CameraManipulatorTest() override
    {
        // The viewport handles are cleared before the objects they name are deleted, and
        // CheckHandles runs once all of them are gone.
        renderer.GetViewport(0).camera = Handle_Z();
        renderer.GetViewport(0).world = Handle_Z();
        for (Handle_Z h : made)
            classes->Delete(h, false);
        classes->CheckHandles();
    }

    template <class T>
    T* Make(const char* className, const char* name)
    {
        const Handle_Z h = classes->NewNamedObject(NameKeyOf(className), NameKeyOf(name));
        // Recorded before the type check, so the object is deleted at teardown even when Get finds
        // the wrong type.
        made.push_back(h);
        T* object = Get<T>(h);
        EXPECT_NE(object, nullptr);
        return object;
    }

    std::vector<Handle_Z> made;
    Node_Z* cameraNode = nullptr;
    Camera_Z* camera = nullptr;
};

TEST_F(CameraManipulatorTest, PostUpdatePlacesTheCarriedParticleAgentsInFrontOfTheCamera)
{
    auto* carrier = Make<TestCarrier>("TestCarrier", "CARRIER");
    // The engine reaches the agents through the owner of the camera node, so the carrier has to be
    // that owner.
    cameraNode->ownerHandle = carrier->GetHandle();
    auto* agent = Make<CameraAgent_Z>("CameraAgent_Z", "RAIN");
    Node_Z* agentNode = Make<Node_Z>("Node_Z", "RAIN_NODE");
    // The agent is only the link; the node it drives is what gets moved and checked.
    agent->SetNode(agentNode->GetHandle());
    // An empty handle ahead of the real agent shows that it is skipped and does not end the loop.
    carrier->agents.Add(Handle_Z());
    carrier->agents.Add(agent->GetHandle());

    auto* engine = Make<CameraEngine_Z>("CameraEngine_Z", "ENGINE");
    engine->viewportIndex = 0;
    engine->PostUpdate(0.0f);
    // A frame time of zero places nothing, so the node is still at its starting position.
    EXPECT_EQ(agentNode->GetWorldMatrix().Translation().z, 0.0f);

    engine->PostUpdate(1.0f / 30.0f);
    Vec3f expected;
    Quat rotation;
    ASSERT_TRUE(CameraEngine_Z::ComputeParticlePlacement(*cameraNode, *camera, expected, rotation));
    const Vec3f placed = agentNode->GetWorldMatrix().Translation();
    EXPECT_NEAR(placed.x, expected.x, 1e-5f);
    EXPECT_NEAR(placed.y, CameraEngine_Z::kParticleRise, 1e-5f);
    // The distance counts from the near plane, so the particles stay in front of it when the
    // camera's near value changes.
    EXPECT_GT(placed.z, camera->GetNear() + CameraEngine_Z::kParticleDepth);
    // Upside down and turned to face the camera behind it: its forward axis points back at it.
    const Vec3f forward = Quat::RotateVector(rotation, Vec3f(0.0f, 0.0f, 1.0f));
    // Turning the forward axis (0, 0, 1) by the rotation gives a z of -1, that is, back towards
    // the camera.
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
}

TEST_F(CameraManipulatorTest, OccluderAndStreamJoinTheirGroupsWithNoViewport)
{
    auto* occluder = Make<CameraOccluder_Z>("CameraOccluder_Z", "OCC");
    auto* stream = Make<CameraStream_Z>("CameraStream_Z", "STREAM");
    EXPECT_EQ(occluder->GetGroup(), kGroupCameraOccluders);
    EXPECT_EQ(occluder->viewportIndex, -1);
    EXPECT_EQ(stream->GetGroup(), kGroupCameraStream);
    EXPECT_EQ(stream->viewportIndex, -1);
}

TEST_F(CameraManipulatorTest, CameraOccluderSizesTheHiddenSetForTheWorldsOccluder)
{
    auto* world = Make<World_Z>("World_Z", "WORLD");
    renderer.GetViewport(0).world = world->GetHandle();
    auto* manipulator = Make<CameraOccluder_Z>("CameraOccluder_Z", "OCC");
    manipulator->viewportIndex = 0;
    // Nothing before the viewport is one of the renderer's drawn viewports.
    manipulator->Update(1.0f / 30.0f);
    EXPECT_FALSE(camera->IsPolygonHidden(1));
    // From here on viewport 0 counts as drawn, and the same Update call takes effect.
    renderer.SetSplitType(1);

    manipulator->Update(1.0f / 30.0f);
    // With no zone in the world the set holds just the reserved bits, yet polygon 1 already reads
    // as hidden.
    EXPECT_EQ(camera->GetHiddenBitCount(), Camera_Z::kReservedBits);
    EXPECT_TRUE(camera->IsPolygonHidden(1));

    auto* zone = Make<Occluder_Z>("Occluder_Z", "ZONE");
    OccluderGrid(0.0f, 0.0f, 10.0f, 3, 2).Fill(*zone);
    world->zoneObjects.Add(zone->GetHandle());
    manipulator->Update(1.0f / 30.0f);
    // The grid is 3 by 2 squares, so six polygon bits are added to the reserved ones. The set
    // grows on the next update, without a new manipulator.
    EXPECT_EQ(camera->GetHiddenBitCount(), 6u + Camera_Z::kReservedBits);
}
