/*
 * Drives the display side of a vehicle through a real skeleton, rig and scene nodes, then checks
 * what arrives at the bones, tyres and pilot. The fixture builds a two-bone front axle, binds it
 * to a body node and points the renderer's viewport at a nearby camera. Tests write the vehicle's
 * fields directly, call one update and read the result back from the skeleton or from the nodes
 * handed out by the tyre library. Because objects refer to each other by handle and raw pointer,
 * both the construction order and the teardown order matter.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/anim/RigLibrary.h"
#include "engine/anim/SkelRenderTemplate.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/support/ViewportLocalPlayer.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

namespace {

/// Hands out a fresh node for every tyre that a rig line names.
class TyreLibrary : public RigLibrary {
public:
    // Only the untyped lookup succeeds, so a query for TYRE under a specific type is answered with
    // false.
    bool HasObject(NameKey_Z key, uint16_t type) const override
    {
        return type == kAnyType && key == NameKeyOf("TYRE");
    }
    Node_Z* CloneObjectNode(NameKey_Z key, Node_Z*) override
    {
        if (!HasObject(key, kAnyType))
            return nullptr;
        // The library keeps ownership and the caller gets a raw pointer. Growing the vector moves
        // the unique_ptrs but not the nodes, so pointers handed out earlier stay valid.
        clones.push_back(std::make_unique<Node_Z>());
        return clones.back().get();
    }
    Node_Z* CloneLightNode(NameKey_Z, Node_Z*) override { return nullptr; }

    std::vector<std::unique_ptr<Node_Z>> clones;
};

/// A vehicle whose body instance carries a skeleton with the two front wheel bones, each holding
/// a tyre by its rig lines, and the local player's camera 10 units away.
class VehicleWheelRigTest : public AnimTest {
protected:
    VehicleWheelRigTest()
    {
        // Each class names its parent by string, so parents are registered ahead of their
        // children. The two base classes get no constructor function because nothing here makes an
        // instance of them.
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
        classes->RegisterClass("ResourceObject_Z", "Camera_Z", &Construct<Camera_Z>);
        classes->RegisterClass("BaseObject_Z", "Agent_Z", &Construct<Agent_Z>);
        renderer.Init(640, 480);

        // Bone 0 is the root and bones 1 and 2 hang from it, so their local positions are offsets
        // in the body's frame.
        SkelPayload payload = MakeSkelPayload({{"ROOT", -1}, {"LEFTHAND", 0}, {"RIGHTHAND", 0}});
        payload.bones[1].localPosition = {-0.8f, -0.2f, 1.3f};
        payload.bones[2].localPosition = {0.8f, -0.2f, 1.3f};
        // Both bones carry the same rig text, but each through its own UserDefine object, whose
        // name key is stored in the bone. The objects are made before the skeleton links its
        // handles.
        for (size_t bone = 1; bone < 3; ++bone) {
            const std::string name = "WHEEL_LINES" + std::to_string(bone);
            classes.Make<UserDefine_Z>("UserDefine_Z", name.c_str()).SetText("V:WHEEL TYRE\nV:LINKWHEEL\n");
            payload.bones[bone].userDefineKey = NameKeyOf(name.c_str());
        }
        EXPECT_TRUE(LoadSkel(skel, payload));
        skel.LinkHandles();

        Node_Z& body = classes.Make<Node_Z>("Node_Z", "BODY");
        body.datas = &skel;
        Agent_Z& agent = classes.Make<Agent_Z>("Agent_Z", "BODY_AGENT");
        agent.SetNode(body.GetHandle());
        skel.SetupRig(&body, 0, &tyres);
        vehicle.bodyNode = agent.GetHandle();
        // Wheels 0 and 2 are the front left and front right; their rest positions repeat the bone
        // positions above. Entry 48 is the radius that the front pair reads.
        vehicle.wheelRest[0] = Vec3f(-0.8f, -0.2f, 1.3f);
        vehicle.wheelRest[2] = Vec3f(0.8f, -0.2f, 1.3f);
        vehicle.params[48] = 0.35f;
        vehicle.position = Vec3f(0.0f, 1.0f, 0.0f);

        Node_Z& eye = classes.Make<Node_Z>("Node_Z", "EYE");
        eye.SetObject(&classes.Make<Camera_Z>("Camera_Z", "EYE_CAMERA"));
        // The body stands at height 1, so the eye is sqrt(1 + 100), about 10.05 units away, well
        // under the 50 that the wheel test requires.
        eye.SetPosition(Vec3f(0.0f, 2.0f, -10.0f));
        eye.Update();
        renderer.GetViewport(0).camera = eye.GetHandle();
    }
    ~VehicleWheelRigTest() override
    {
        // Members are destroyed only after this body has run, so without the explicit resets the
        // tyre clones would outlive DeleteAll. The viewport likewise gives up its camera handle
        // before the camera's node is deleted.
        renderer.GetViewport(0).camera = Handle_Z();
        for (std::unique_ptr<Node_Z>& clone : tyres.clones)
            clone.reset();
        classes.DeleteAll();
    }

    /// The mover's wheel data of one step: the front wheels spin, the left one steers and is pushed in.
    void Step(float dt)
    {
        // The flag marks the wheel data as the mover's, so the update keeps the rates and headings
        // written here instead of deriving them from the velocity.
        vehicle.moverStepped = 1;
        for (int32_t w : {0, 2})
            vehicle.wheelSpinRate[w] = -10.0f;
        vehicle.wheelCompression[0] = 0.1f;
        // The vector (0.2, 0, 1) has length sqrt(0.04 + 1) = sqrt(1.04), so the factor makes the
        // heading a unit vector.
        vehicle.wheelHeading[0] = Vec3f(0.2f, 0.0f, 1.0f) * (1.0f / std::sqrt(1.04f));
        vehicle.UpdateDisplay(dt);
    }

    TestClassManager classes;
    Renderer_Z renderer;
    // The slot takes the renderer's address, so it is declared after the renderer and is destroyed
    // before it.
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    ViewportLocalPlayer localPlayer;
    TyreLibrary tyres;
    Skel_Z skel;
    MVehicle_G vehicle;
};

TEST_F(VehicleWheelRigTest, TheDisplayTurnsLiftsAndPlacesTheTyresThroughTheWheelBones)
{
    // The reference is kept across both steps, so the later checks see the same rig row and tyre
    // nodes.
    const RigRow& row = skel.GetRig().rows.at(0);
    ASSERT_NE(row.wheels[0].node, nullptr) << "LEFTHAND carries wheel 0 of the rig";
    ASSERT_NE(row.wheels[3].node, nullptr) << "RIGHTHAND carries wheel 3 of the rig";
    Step(0.05f);
    ASSERT_LT(vehicle.viewDistance, 50.0f) << "near enough for the wheel detail";

    // The bone carries the shown compression; the rig reads spin and axis by its own wheel index.
    const VehicleRig& rig = skel.GetRig();
    const BoneNode_Z* left = skel.FindBoneByKey(NameKeyOf("LEFTHAND"));
    const float lift = vehicle.wheelShownCompression[0];
    EXPECT_GT(lift, 0.0f);
    EXPECT_FLOAT_EQ(left->localPosition.y, -0.2f + lift);
    // The angle runs against the sign of the rate: -10 over 0.05 s gives +0.5 radians.
    EXPECT_FLOAT_EQ(vehicle.wheelSpinAngle[0], 0.5f);
    EXPECT_FLOAT_EQ(rig.wheelSpin[0], vehicle.wheelSpinAngle[0]);
    EXPECT_FLOAT_EQ(rig.wheelSpin[3], vehicle.wheelSpinAngle[2]) << "vehicle wheel 2 is the rig's wheel 3";
    EXPECT_FLOAT_EQ(rig.wheelAxis[0].x, vehicle.wheelHeading[0].x);

    // The tyres stand at their bones under the moved body, the left one steered about the up axis.
    const Mat4x4 tyre = row.wheels[0].node->GetWorldMatrix();
    const Vec3f at = tyre.Translation();
    EXPECT_NEAR(at.x, -0.8f, 1e-5f);
    // Body height 1.0, bone rest -0.2 and the shown lift add up. The lift is read from the
    // vehicle, since the shown compression need not equal the 0.1 that was set.
    EXPECT_NEAR(at.y, 1.0f - 0.2f + lift, 1e-5f);
    EXPECT_NEAR(at.z, 1.3f, 1e-5f);
    // The steer angle is atan2(0.2, 1), about 0.197 radians, which turns the tyre's first row to
    // roughly (0.981, 0, -0.196).
    const float steer = std::atan2(0.2f, 1.0f);
    const Vec3f axle = tyre.Row(0);
    EXPECT_NEAR(axle.x, std::cos(steer), 1e-4f);
    EXPECT_NEAR(axle.y, 0.0f, 1e-4f);
    EXPECT_NEAR(axle.z, -std::sin(steer), 1e-4f);
    EXPECT_NEAR(row.wheels[3].node->GetWorldMatrix().Translation().y, 0.8f, 1e-5f) << "no push, no lift";

    // The next step turns the tyre on about its axle, which stays put.
    const Vec3f up = tyre.Row(1);
    vehicle.position = Vec3f(0.0f, 1.0f, 2.0f);
    Step(0.05f);
    const Mat4x4 turned = row.wheels[0].node->GetWorldMatrix();
    EXPECT_NEAR(turned.Translation().z, 3.3f, 1e-5f) << "the tyre follows the body";
    EXPECT_NEAR(Vec3f::Dot(turned.Row(0), axle), 1.0f, 1e-4f);
    // Another 0.5 radians of spin brings the dot product of the old and new up rows to cos(0.5),
    // about 0.878. A tyre that had stopped spinning would give 1.
    EXPECT_LT(Vec3f::Dot(turned.Row(1), up), 0.9f) << "spun by another half radian";
}

} // namespace

// Covers the three states of the eject call: refused without a pilot node, accepted with one, and
// still true when repeated. ResetPilot and DetachPhysics each clear the ejected state on their
// own.
TEST_F(VehicleWheelRigTest, ThePilotEjectsOnlyWithAPilotNodeAndComesBackOnResetOrWhenThePhysicsGoes)
{
    EXPECT_FALSE(vehicle.EjectPilot()) << "no pilot node";
    EXPECT_FALSE(vehicle.IsPilotEjected());
    vehicle.pilotNode = classes.Make<Agent_Z>("Agent_Z", "PILOT").GetHandle();
    EXPECT_TRUE(vehicle.EjectPilot());
    EXPECT_TRUE(vehicle.IsPilotEjected());
    EXPECT_TRUE(vehicle.EjectPilot()) << "an ejected pilot stays out";
    vehicle.ResetPilot();
    EXPECT_FALSE(vehicle.IsPilotEjected());
    vehicle.EjectPilot();
    vehicle.DetachPhysics();
    EXPECT_FALSE(vehicle.IsPilotEjected());
}

TEST_F(VehicleWheelRigTest, TheDirtShadeReachesTheBodySkeletonsUserConstantOnlyWhenItMoves)
{
    // Returns -1 when the skeleton has no attached template, which cannot be mistaken for the
    // shade 0 that the first frame must set.
    const auto shade = [this] {
        const SkelRenderTemplate* constants = skel.GetAttachedObject();
        return constants != nullptr ? std::bit_cast<float>(constants->words[0]) : -1.0f;
    };
    vehicle.UpdateBodyNodes();
    EXPECT_EQ(shade(), 0.0f) << "the first frame sets the clean shade";
    struct Case { float zoneValue; float shown; };
    // The cases run in order and depend on each other, because the change is measured from the
    // last shade pushed and not from the last frame. The third value differs by only 0.006 from
    // 0.22 but by 0.026 from the 0.2 still shown, so it goes through.
    const Case cases[] = {
        {0.2f, 0.2f},     // the mean of the ten zones moved by 0.2
        {0.22f, 0.2f},    // by 0.02: kept
        {0.226f, 0.226f}, // by 0.026 from the last one pushed
        {0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        for (float& zone : vehicle.damage[MVehicle_G::kDirtSet].zones)
            zone = c.zoneValue;
        vehicle.UpdateBodyNodes();
        EXPECT_NEAR(shade(), c.shown, 1e-6f) << c.zoneValue;
        const SkelRenderTemplate* constants = skel.GetAttachedObject();
        ASSERT_NE(constants, nullptr);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(constants->words[i], constants->words[0]) << "(w, w, w, w)";
        EXPECT_EQ(constants->words[4], 0u);
    }
}

TEST_F(VehicleWheelRigTest, APoseSampleTakesTheBodyAndTheWheelBonesItFinds)
{
    // The sample reads world positions from the nodes, so the body node is first moved to the
    // vehicle's position.
    vehicle.UpdateBodyNodes();
    PoseSample pose;
    vehicle.TakePoseSample(pose);
    EXPECT_NEAR(pose.carPosition.y, 1.0f, 1e-5f) << "the body node's world position";
    // The skeleton has bones for wheels 0 and 2 only; 1 and 3 must be reported as not found.
    const uint8_t found[] = {1, 0, 1, 0};
    for (int32_t w = 0; w < PoseSample::kWheels; ++w)
        EXPECT_EQ(pose.wheelFound[w], found[w]) << "front left and front right are the skeleton's: " << w;
    EXPECT_FLOAT_EQ(pose.wheelPosition[0].x, -0.8f);
    EXPECT_FLOAT_EQ(pose.wheelPosition[2].z, 1.3f);
    EXPECT_EQ(pose.wheelPosition[1].x, 0.0f) << "a missing bone gives zeros";
    EXPECT_EQ(pose.gear, 0) << "no player";
    EXPECT_EQ(pose.time, 0.0f) << "no network session";
}

TEST_F(VehicleWheelRigTest, ThePilotsLiveryChoicesArePilotLiveryStateCountsOfEachPartsCurrentVariant)
{
    // The loaded livery library, a group per part: two liveries of head variant 1 and one of
    // variant 2, one of the chest's variant 1 and one of the body's; the legs' material sits in
    // the chest's group, where the legs do not look.
    classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
    classes->RegisterClass("ResourceObject_Z", "MaterialObj_Z", &Construct<MaterialObj_Z>);
    const std::vector<std::pair<const char*, std::vector<const char*>>> groups = {
        {"HEAD", {"LIVERY_01_HEAD1", "LIVERY_02_HEAD1", "LIVERY_01_HEAD2"}},
        {"CHEST", {"LIVERY_01_CHEST1", "LIVERY_01_LEGS1"}},
        {"BODY", {"LIVERY_01_BODY1"}},
    };
    // Builds the library's binary form by hand: the group count, then for each group its part key,
    // its number of materials and their keys.
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(static_cast<uint32_t>(groups.size()));
    for (const auto& [part, names] : groups) {
        std::vector<uint32_t> keys;
        for (const char* name : names) {
            classes.Make<Material_Z>("Material_Z", name);
            keys.push_back(NameKeyOf(name));
        }
        std::sort(keys.begin(), keys.end());  // a group is searched by key
        w.WriteU32(NameKeyOf(part));
        w.WriteU32(static_cast<uint32_t>(keys.size()));
        for (uint32_t key : keys)
            w.WriteU32(key);
    }
    MaterialObj_Z& library = classes.Make<MaterialObj_Z>("MaterialObj_Z", "LIVERIES");
    ByteReader reader(bytes.data(), bytes.size());
    // Loading reads the keys, and LinkHandles follows once the materials made above exist. Only
    // then is the library put in the list that the vehicle searches.
    ASSERT_TRUE(library.Load(reader));
    library.LinkHandles();
    SystemDatas_Z system;
    ScopedSlot<SystemDatas_Z> systemSlot{gData.systemDatas, &system};
    system.materialLibraries.Add(library.GetHandle());

    // Calls the getters afresh each time, so the same lambda shows the counts before and after the
    // pilot figure is set.
    const auto counts = [this] {
        return std::vector<int32_t>{vehicle.GetHeadPartName(), vehicle.GetChestPartName(), vehicle.GetLegsPartName(),
                                    vehicle.GetBodyPartName()};
    };
    EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 0, 0})) << "no figure";
    Node_Z& figure = classes.Make<Node_Z>("Node_Z", "PILOT_FIGURE");
    Agent_Z& pilot = classes.Make<Agent_Z>("Agent_Z", "PILOT");
    pilot.SetNode(figure.GetHandle());
    vehicle.pilotLivery.pilotNode = pilot.GetHandle();
    // Head variant 1 matches two names, chest and body one each. The legs get 0 although a legs
    // material exists, because it is filed under CHEST.
    EXPECT_EQ(counts(), (std::vector<int32_t>{2, 1, 0, 1}));
    vehicle.pilotLivery.headVariant = 2;
    EXPECT_EQ(vehicle.GetHeadPartName(), 1) << "the liveries of the head's current variant";
    // Drops the vehicle's handle while the pilot agent still exists, ahead of the fixture's
    // DeleteAll.
    vehicle.pilotLivery.pilotNode = Handle_Z();
}
