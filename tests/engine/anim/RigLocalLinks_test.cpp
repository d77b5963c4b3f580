/*
 * Checks how a skeleton's rig row places, draws, lights and bounds the link and wheel nodes that
 * hang on its bones. The fixture builds one skeleton, one vehicle node and one empty row; a test
 * adds nodes and links, runs a pass and reads back the row, the nodes or the draw context.
 * SetupLocalLinks takes two switches, the first for drawing and the second for bounds, while
 * placement depends on the skeleton's stale flag. The passes share the draw context, whose current
 * node must be the vehicle when a call begins. Recording objects stand in for meshes and lamps and
 * count the calls that reach them.
 */
#include "tests/engine/anim/AnimFixture.h"

#include "engine/render/DrawContext.h"
#include "engine/render/LightGathering.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/OmniLightLink.h"
#include "tests/support/TestClassManager.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr float kLinkTolerance = 1e-4f;

void ExpectNearRigVector(const Vec3f& actual, const Vec3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kLinkTolerance);
    EXPECT_NEAR(actual.y, expected.y, kLinkTolerance);
    EXPECT_NEAR(actual.z, expected.z, kLinkTolerance);
}

/// A placed object with named points and boxes, a fixed sphere reach, that counts its draws.
class RecordingRigObject : public NodeObject_Z {
public:
    std::map<NameKey_Z, Sphere> points;
    std::map<NameKey_Z, OrientedBox> boxes;
    // Negative unless a test sets it; the damage test gives its door 0.5 and leaves the tyre at
    // this value, so the tyre is hit through its box.
    float reach = -1.0f;
    int draws = 0;
    int releases = 0;

    explicit RecordingRigObject(ObjectType kind = ObjectType::Mesh, float radius = 0.5f)
    {
        type = static_cast<uint16_t>(kind);
        // The fourth bounds value is the sphere's radius. The tests rely on the 0.5 default twice:
        // as the range of a plain lamp and as the size of a link merged into the vehicle's bounds.
        bounds[3] = radius;
    }
    void AddPoint(const char* name, const Vec3f& at, float radius = 0.0f) { points[NameKeyOf(name)] = {at, radius}; }
    void AddBox(const char* name, const Vec3f& centre, const Vec3f& half)
    {
        MakeOrientedBox(boxes[NameKeyOf(name)], {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, centre, half);
    }
    bool FindNamedSphere(uint32_t key, Sphere& out) const override
    {
        const auto found = points.find(key);
        if (found == points.end())
            return false;
        out = found->second;
        return true;
    }
    bool FindNamedBox(uint32_t key, OrientedBox& out) const override
    {
        const auto found = boxes.find(key);
        if (found == boxes.end())
            return false;
        out = found->second;
        return true;
    }
    float MeasureSphereReach(const Sphere&) const override { return reach; }
    void Draw(DrawContext&, ObjectDatas_Z*) override { ++draws; }
    void ReleaseVertexBuffers(Renderer_Z&) override { ++releases; }
};

/// A rig lamp that gives a light of its own, as the world's lights do.
class RecordingRigLamp : public RecordingRigObject, public OmniLightLink {
public:
    RecordingRigLamp() : RecordingRigObject(ObjectType::Omni) {}
    // The range of 3 differs from the 0.5 sphere radius, and the colour is not white, so a test
    // can tell this light from one derived from a plain object's sphere.
    LightSource MakeLightSource() override
    {
        LightSource source;
        source.object = this;
        source.flags = flags;
        source.range = 3.0f;
        source.colour[0] = 1.0f;
        source.colour[1] = 0.5f;
        source.colour[2] = 0.25f;
        return source;
    }
};

/// A vehicle skeleton (ROOT, B at (0, 0, 0) turned a quarter about Y, E at (0, -5, 0), A at
/// (0, 0, 4)), a vehicle node at (10, 0, 0) and hand-made rig rows of link and wheel nodes.
class RigLocalLinksTest : public AnimTest {
protected:
    TestClassManager classes;
    Skel_Z skel;
    Node_Z vehicle;
    RecordingRigObject vehicleObject{ObjectType::Object, 2.0f};
    // Links and wheels keep raw pointers to these nodes, and nodes to the objects, so both are
    // held by unique_ptr: their addresses stay put when the vectors grow.
    std::vector<std::unique_ptr<Node_Z>> nodes;
    std::vector<std::unique_ptr<RecordingRigObject>> objects;
    std::unique_ptr<DrawContext> context = std::make_unique<DrawContext>();
    const Quat boneTurn = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 1.5707964f);

    RigLocalLinksTest()
    {
        // The number is the parent's index, so B, E and A all hang directly on ROOT, and
        // payload.bones[1] to [3] below follow this order.
        SkelPayload payload = MakeSkelPayload({{"ROOT", -1}, {"B", 0}, {"E", 0}, {"A", 0}});
        payload.bones[1].localRotation = boneTurn;
        payload.bones[2].localPosition = {0.0f, -5.0f, 0.0f};
        payload.bones[3].localPosition = {0.0f, 0.0f, 4.0f};
        EXPECT_TRUE(LoadSkel(skel, payload));
        skel.LinkHandles();
        vehicle.object = &vehicleObject;
        vehicle.SetRotation({10.0f, 0.0f, 0.0f}, Quat());
        vehicle.Update();
        // Placement starts from the context's current node, so bone positions come out offset by
        // the vehicle's (10, 0, 0).
        context->currentNode = &vehicle;
        // One row serves detail level 0 only; a higher lodLevel finds no row.
        skel.GetRig().rows.resize(1);
    }
    // vehicleObject is declared after vehicle and so is destroyed first; dropping the pointer here
    // keeps the node from outliving what it points to.
    ~RigLocalLinksTest() override { vehicle.object = nullptr; }

    BoneNode_Z* Bone(const char* name) { return skel.FindBoneByKey(NameKeyOf(name)); }
    RigRow& Row() { return skel.GetRig().rows[0]; }
    RecordingRigObject& NewObject(ObjectType kind = ObjectType::Mesh)
    {
        objects.push_back(std::make_unique<RecordingRigObject>(kind));
        // A link whose mesh has no LOCAL_LOOKAT is skipped when placed, so each new object gets
        // one along +Z. Tests that need another direction overwrite it, since AddPoint assigns by
        // key.
        objects.back()->AddPoint("LOCAL_LOOKAT", {0.0f, 0.0f, 1.0f});
        return *objects.back();
    }
    Node_Z* NewNode(RecordingRigObject& object)
    {
        nodes.push_back(std::make_unique<Node_Z>());
        nodes.back()->object = &object;
        nodes.back()->Update();
        return nodes.back().get();
    }
    // The reference points into the row's vector, so finish with it before adding another link,
    // which may reallocate. Giving the same bone for both ends makes a link that simply follows
    // that bone.
    RigLink& AddLink(Node_Z* node, BoneNode_Z* endB, BoneNode_Z* endA)
    {
        RigLink link;
        link.linkNode = node;
        link.endB.bone = endB;
        link.endA.bone = endA;
        link.ownerBone = endB;
        Row().links.push_back(link);
        return Row().links.back();
    }
    void Place()
    {
        // Without a stale flag the call would leave the nodes where they are. With both switches
        // false, placement is the only pass that runs.
        skel.AddFlags(Skel_Z::kFlagAllLinksStale);
        skel.SetupLocalLinks(*context, false, false);
    }
};

TEST_F(RigLocalLinksTest, RigWithoutRowsDoesNothing)
{
    RecordingRigObject& mesh = NewObject();
    Node_Z* node = NewNode(mesh);
    AddLink(node, Bone("B"), Bone("B"));
    RigRow kept = Row();
    skel.GetRig().rows.clear();
    skel.AddFlags(Skel_Z::kFlagAllLinksStale);
    // Both switches are on and the flag is set, yet the missing row ends the call before any pass.
    // The stale bit survives, so the request for placement is not lost.
    skel.SetupLocalLinks(*context, true, true);
    EXPECT_EQ(mesh.draws, 0);
    EXPECT_EQ(vehicleObject.bounds[3], 2.0f) << "no bounds pass";
    EXPECT_EQ(context->currentNode, &vehicle);
    EXPECT_NE(skel.GetFlags() & Skel_Z::kFlagLinksStale, 0u) << "no placement pass";
}

TEST_F(RigLocalLinksTest, ClearStaleBitSkipsPlacementButStillDraws)
{
    RecordingRigObject& mesh = NewObject();
    Node_Z* node = NewNode(mesh);
    AddLink(node, Bone("B"), Bone("B"));
    context->drawAlpha = 0.25f;
    // Nothing has marked the links stale, so the node stays at the origin while it is drawn.
    // Drawing hands the context's alpha of 0.25 to the node's drawValue and leaves the context at
    // 1.
    skel.SetupLocalLinks(*context, true, false);
    ExpectNearRigVector(node->GetWorldMatrix().Translation(), Vec3f());
    EXPECT_EQ(mesh.draws, 1);
    EXPECT_EQ(context->currentNode, node);
    EXPECT_EQ(context->drawAlpha, 1.0f);
    EXPECT_EQ(node->drawValue, 0.25f);

    // The draw above left the link's node current; the vehicle must be put back or the links would
    // be placed relative to the wrong node.
    context->currentNode = &vehicle;
    skel.AddFlags(Skel_Z::kFlagLinksStale);
    skel.SetupLocalLinks(*context, false, false);
    EXPECT_EQ(skel.GetFlags() & Skel_Z::kFlagLinksStale, 0u) << "placing clears the level's bit";
    ExpectNearRigVector(node->GetWorldMatrix().Translation(), Vec3f(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(mesh.draws, 1);
}

TEST_F(RigLocalLinksTest, SameBoneLinkFollowsTheBoneThenTheVehicle)
{
    const Quat vehicleTurn = Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.5f);
    vehicle.SetRotation({10.0f, 0.0f, 0.0f}, vehicleTurn);
    vehicle.Update();
    Node_Z* node = NewNode(NewObject());
    AddLink(node, Bone("B"), Bone("B"));
    Place();
    const RigLink& link = Row().links[0];
    ExpectNearRigVector(link.placedPosition, Vec3f(10.0f, 0.0f, 0.0f));
    // The order matters: the bone's turn takes +Z onto the X axis and the vehicle's turn about Z
    // then tips it towards Y. The other way round, the Z turn would leave +Z alone and the result
    // would lie on the X axis.
    const Vec3f expected = Quat::RotateVector(vehicleTurn, Quat::RotateVector(boneTurn, {0.0f, 0.0f, 1.0f}));
    ExpectNearRigVector(Quat::RotateVector(link.placedRotation, {0.0f, 0.0f, 1.0f}), expected);
    ExpectNearRigVector(Quat::RotateVector(node->worldRotation, {0.0f, 0.0f, 1.0f}), expected);
}

TEST_F(RigLocalLinksTest, LinkLooksAtItsOtherBoneAndSkipsWithoutALookAt)
{
    RecordingRigObject& arm = NewObject();
    arm.AddPoint("LOCAL_LOOKAT", {0.0f, 0.0f, 1.0f});
    Node_Z* armNode = NewNode(arm);
    AddLink(armNode, Bone("E"), Bone("A"));
    RecordingRigObject& bare = NewObject();
    // Removes the LOCAL_LOOKAT that NewObject added; this is the only difference between the two
    // links.
    bare.points.clear();
    Node_Z* bareNode = NewNode(bare);
    AddLink(bareNode, Bone("E"), Bone("A"));
    Place();
    ExpectNearRigVector(Row().links[0].placedPosition, Vec3f(10.0f, -5.0f, 0.0f));
    // A lies up and ahead of E: the hinge raises the mesh's +Z towards it.
    const Vec3f toA = Vec3f(0.0f, 5.0f, 4.0f) / Vec3f(0.0f, 5.0f, 4.0f).Length();
    const Vec3f looks = Quat::RotateVector(Row().links[0].placedRotation, {0.0f, 0.0f, 1.0f});
    // The offset (0, 5, 4) has length sqrt(41), about 6.403, so the vertical part is 5 / 6.403 =
    // 0.781. Only its size is compared, not its sign.
    EXPECT_NEAR(std::fabs(looks.y), toA.y, kLinkTolerance);
    SCOPED_TRACE("no look-at point: skipped");
    // The node stays at the origin although its bone lies at (10, -5, 0) in the world.
    ExpectNearRigVector(bareNode->GetWorldMatrix().Translation(), Vec3f());
}

TEST_F(RigLocalLinksTest, SuspensionClampsItsTravelAndCarriesTheWheel)
{
    RecordingRigObject& strut = NewObject();
    strut.AddPoint("LOCAL_LOOKAT", {0.0f, -1.0f, 0.0f});
    strut.AddPoint("LOCAL_ATTACH", {0.0f, 0.5f, 0.0f});
    strut.AddPoint("LOCAL_LIMIT", {0.0f, 1.0f, 0.0f}, 0.25f);
    // There is no far end bone here; the extra bone set below gives the travel instead, and
    // firstExtraWheel names the wheel slot that is carried along.
    RigLink& link = AddLink(NewNode(strut), Bone("ROOT"), nullptr);
    link.firstExtraBone = Bone("E");
    link.firstExtraWheel = 0;
    Node_Z* wheel = NewNode(NewObject());
    Row().wheels[0].node = wheel;
    Place();
    // The extra bone lies 5 below: t = 5, clamped to |limit| + r = 1.25.
    ExpectNearRigVector(Row().links[0].placedPosition, Vec3f(10.0f, -0.75f, 0.0f));
    // The wheel hangs at the clamped travel of 1.25 below ROOT. The strut itself sits 0.5 higher,
    // at -0.75, which matches the length of its LOCAL_ATTACH offset.
    ExpectNearRigVector(skel.GetRig().wheelAttach[0], Vec3f(10.0f, -1.25f, 0.0f));
    ExpectNearRigVector(wheel->GetWorldMatrix().Translation(), Vec3f(10.0f, -1.25f, 0.0f));
}

TEST_F(RigLocalLinksTest, LeftWheelSharingTheRightMeshTurnsRoundAndSpinsBack)
{
    RecordingRigObject& tyre = NewObject();
    skel.GetRig().wheelSpin[0] = 0.4f;
    skel.GetRig().wheelSpin[3] = 0.4f;
    for (int32_t w : {0, 3}) {
        Row().wheels[w].node = NewNode(tyre);
        // A link without a node draws nothing but still carries a wheel: its owner bone A at (0,
        // 0, 4) gives wheel slot w its attach point, (10, 0, 4) in the world.
        RigLink& link = AddLink(nullptr, nullptr, nullptr);
        link.ownerBone = Bone("A");
        link.firstExtraWheel = w;
    }
    Place();
    const Quat left = Row().wheels[0].rotation;
    const Quat right = Row().wheels[3].rotation;
    ExpectNearRigVector(Quat::RotateVector(left, {1.0f, 0.0f, 0.0f}), Vec3f(-1.0f, 0.0f, 0.0f));
    ExpectNearRigVector(Quat::RotateVector(right, {1.0f, 0.0f, 0.0f}), Vec3f(1.0f, 0.0f, 0.0f));
    // Turning a wheel round reverses its axle, so the same spin of 0.4 would roll it the opposite
    // way in the world. Equal up vectors show that the left wheel's spin was negated to make up
    // for it.
    ExpectNearRigVector(Quat::RotateVector(left, {0.0f, 1.0f, 0.0f}), Quat::RotateVector(right, {0.0f, 1.0f, 0.0f}));
    ExpectNearRigVector(skel.GetRig().wheelAttach[0], Vec3f(10.0f, 0.0f, 4.0f));

    // With a mesh of its own on the right, the left wheel no longer shares one and keeps its axle
    // along +X.
    Row().wheels[3].node = NewNode(NewObject());
    Place();
    ExpectNearRigVector(Quat::RotateVector(Row().wheels[0].rotation, {1.0f, 0.0f, 0.0f}), Vec3f(1.0f, 0.0f, 0.0f));
}

TEST_F(RigLocalLinksTest, FullLightTableReusesItsLastRecord)
{
    ViewVolume view;
    BuildFrustum(view, Mat4x4::Identity(), 1.0f, 1.0f, 1.0f, 1.0f, 0.1f, 100.0f, 100.0f);
    context->view = &view;
    // The table starts full, so a new light can only overwrite the last record, index 63, and the
    // count must not pass the limit.
    context->pointLightCount = DrawContext::kMaxPointLights;
    RecordingRigObject& lamp = NewObject(ObjectType::Omni);
    Node_Z* lampNode = NewNode(lamp);
    lampNode->SetRotation({0.0f, 0.0f, 20.0f}, Quat());
    lampNode->Update();
    AddLink(lampNode, Bone("B"), Bone("B"));
    Node_Z* behind = NewNode(NewObject(ObjectType::Omni));
    behind->SetRotation({0.0f, 0.0f, -20.0f}, Quat());
    behind->Update();
    AddLink(behind, Bone("B"), Bone("B"));
    // No stale flag is set, so the lamps keep their places at z = 20 and z = -20. Placement would
    // move both onto bone B and the view test would mean nothing.
    skel.SetupLocalLinks(*context, true, false);
    EXPECT_EQ(context->pointLightCount, DrawContext::kMaxPointLights);
    EXPECT_EQ(context->pointLights[63].source.object, &lamp) << "only the lamp in view takes a record";
    EXPECT_EQ(lamp.draws, 1);

    lampNode->flags |= Node_Z::kHidden;
    context->currentNode = &vehicle;
    // Clearing the record first makes a write by the second call visible; otherwise the old
    // pointer would still be there.
    context->pointLights[63].source.object = nullptr;
    skel.SetupLocalLinks(*context, true, false);
    EXPECT_EQ(context->pointLights[63].source.object, nullptr) << "a hidden lamp lights nothing";
}

TEST_F(RigLocalLinksTest, OmniLinksLightTheMeshesWithTheirLightsFlagsAndColour)
{
    // A plain light object gives its flags and a white light as far as its sphere; a light of
    // its own gives its colour. Either way the meshes' gathering finds it by its groups.
    ViewVolume view;
    BuildFrustum(view, Mat4x4::Identity(), 1.0f, 1.0f, 1.0f, 1.0f, 0.1f, 100.0f, 100.0f);
    context->view = &view;
    // The same bits are the lamps' flags and the mask handed to GatherMeshLights, which is how the
    // gathering at the end matches both.
    constexpr uint32_t kLampFlags = 0x400000u | 0x400u;
    RecordingRigObject& plain = NewObject(ObjectType::Omni);
    plain.flags = kLampFlags;
    Node_Z* plainNode = NewNode(plain);
    plainNode->SetRotation({0.0f, 0.0f, 20.0f}, Quat());
    plainNode->Update();
    AddLink(plainNode, Bone("B"), Bone("B"));
    // Built by hand because NewObject makes only plain objects. It has no look-at point, which
    // does not matter here because no placement runs.
    objects.push_back(std::make_unique<RecordingRigLamp>());
    RecordingRigObject& lamp = *objects.back();
    lamp.flags = kLampFlags;
    Node_Z* lampNode = NewNode(lamp);
    lampNode->SetRotation({0.0f, 0.0f, 30.0f}, Quat());
    lampNode->Update();
    AddLink(lampNode, Bone("B"), Bone("B"));
    skel.SetupLocalLinks(*context, true, false);
    ASSERT_EQ(context->pointLightCount, 2);
    // Records follow the order of the links, so the plain lamp comes first. Its range of 0.5 is
    // its bounds radius.
    const LightSource& first = context->pointLights[0].source;
    EXPECT_EQ(first.object, &plain);
    EXPECT_EQ(first.flags, kLampFlags);
    EXPECT_FLOAT_EQ(first.range, 0.5f);
    EXPECT_FLOAT_EQ(first.colour[2], 1.0f);
    const LightSource& second = context->pointLights[1].source;
    EXPECT_EQ(second.object, &lamp);
    EXPECT_EQ(second.flags, kLampFlags);
    EXPECT_FLOAT_EQ(second.range, 3.0f);
    EXPECT_FLOAT_EQ(second.colour[1], 0.5f);
    EXPECT_FLOAT_EQ(second.colour[2], 0.25f);
    context->objectFlags = 0;
    EXPECT_EQ(GatherMeshLights(*context, ObjectBounds{}, true, kLampFlags), 2);
}

TEST_F(RigLocalLinksTest, SkeletonThatHidesItsSkinsDrawsPartsOnlyWhenThePassSaysSo)
{
    RecordingRigObject& mesh = NewObject();
    AddLink(NewNode(mesh), Bone("B"), Bone("B"));
    Node_Z* wheel = NewNode(mesh);
    Row().wheels[2].node = wheel;
    skel.AddFlags(Skel_Z::kFlagHidesSkins);
    skel.SetupLocalLinks(*context, true, false);
    EXPECT_EQ(mesh.draws, 0);
    context->passFlags = DrawContext::kPassShadow;
    // The context still has to name the vehicle before each call. The pass flag is the only other
    // change, so it alone lets the two parts draw.
    context->currentNode = &vehicle;
    skel.SetupLocalLinks(*context, true, false);
    EXPECT_EQ(mesh.draws, 2) << "the link and then the wheel";
    EXPECT_EQ(context->currentNode, wheel);
}

TEST_F(RigLocalLinksTest, DrawingTheSkeletonDrawsItsRowAndKeepsTheDrawnNode)
{
    RecordingRigObject& mesh = NewObject();
    AddLink(NewNode(mesh), Bone("B"), Bone("B"));
    skel.AddFlags(Skel_Z::kFlagLinksStale);
    skel.PrepareInstance(*context);
    EXPECT_EQ(mesh.draws, 1);
    // Unlike a direct SetupLocalLinks call, which leaves the last drawn node current,
    // PrepareInstance puts the vehicle back for the code that draws after it.
    EXPECT_EQ(context->currentNode, &vehicle);
    ExpectNearRigVector(Row().links[0].placedPosition, Vec3f(10.0f, 0.0f, 0.0f));
    context->lodLevel = 1;
    skel.PrepareInstance(*context);
    EXPECT_EQ(mesh.draws, 1) << "no row for level 1";
}

TEST_F(RigLocalLinksTest, HiddenRigPartsAreStillPlacedAndDrawnWithTheirVehicle)
{
    RecordingRigObject& mesh = NewObject();
    Node_Z* part = NewNode(mesh);
    AddLink(part, Bone("B"), Bone("B"));
    skel.SetRigPartsShown(false);
    // The hidden flag does not stop the draw below. For a lamp link the same flag does matter: a
    // hidden lamp gives no light.
    EXPECT_NE(part->flags & Node_Z::kHidden, 0u);
    skel.AddFlags(Skel_Z::kFlagLinksStale);
    skel.PrepareInstance(*context);
    EXPECT_EQ(mesh.draws, 1);
    skel.SetRigPartsShown(true);
    EXPECT_EQ(part->flags & Node_Z::kHidden, 0u);
}

TEST_F(RigLocalLinksTest, BoundsAreTheCubeAroundTheMergedSphere)
{
    skel.SetupLocalLinks(*context, false, true);
    EXPECT_FLOAT_EQ(vehicleObject.bounds[3], 2.0f);
    OrientedBox box;
    // The box is kept as raw bytes in the object's transform block, so it is copied out rather
    // than read through a cast pointer.
    std::memcpy(&box, vehicleObject.transformBlock, sizeof(box));
    ExpectNearRigVector(box.halfExtents, Vec3f(2.0f, 2.0f, 2.0f));
    // The box radius reaches the cube's corner: sqrt(2² + 2² + 2²) = sqrt(12), about 3.46.
    EXPECT_NEAR(box.radius, std::sqrt(12.0f), kLinkTolerance);
    ExpectNearRigVector(box.Axis(1), Vec3f(0.0f, 1.0f, 0.0f));

    Node_Z* far = NewNode(NewObject());
    far->SetRotation({16.0f, 0.0f, 0.0f}, Quat());
    far->Update();
    AddLink(far, Bone("B"), Bone("B"));
    vehicleObject.bounds[3] = 2.0f;
    skel.SetupLocalLinks(*context, false, true);
    // Along X the vehicle's sphere runs from -2 to 2 and the link's from 5.5 to 6.5, so the merged
    // sphere spans 8.5 and its radius is 4.25.
    EXPECT_NEAR(vehicleObject.bounds[3], 4.25f, kLinkTolerance) << "the link 6 away with radius 0.5 is taken in";
}

TEST_F(RigLocalLinksTest, NamedPointsAndBoxesOfTheLinksComeInWorldSpace)
{
    RecordingRigObject& hood = NewObject();
    hood.AddPoint("EXHAUST", {0.0f, 1.0f, 0.0f});
    hood.AddBox("DYN_DAMAGE", {0.0f, 0.0f, 1.0f}, {1.0f, 2.0f, 3.0f});
    Node_Z* node = NewNode(hood);
    AddLink(node, Bone("A"), Bone("A"));
    Vec3f point;
    EXPECT_FALSE(skel.FindLinkPoint(NameKeyOf("EXHAUST"), point)) << "no rig node yet";
    // The lookups work only once the rig knows its node; the same query failed just above.
    skel.GetRig().rigNode = &vehicle;
    Place();
    Node_Z* found = nullptr;
    ASSERT_TRUE(skel.FindLinkPoint(NameKeyOf("EXHAUST"), point, &found));
    EXPECT_EQ(found, node);
    // Bone A puts the mesh at (10, 0, 4) unturned. The point's offset of 1 along Y gives (10, 1,
    // 4), and the box centre's 1 along Z gives z = 5 below.
    ExpectNearRigVector(point, Vec3f(10.0f, 1.0f, 4.0f));
    OrientedBox box;
    ASSERT_TRUE(skel.FindLinkBox(NameKeyOf("DYN_DAMAGE"), box));
    ExpectNearRigVector(box.Centre(), Vec3f(10.0f, 0.0f, 5.0f));
    ExpectNearRigVector(box.halfExtents, Vec3f(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(skel.FindLinkBox(NameKeyOf("NONE"), box));
}

TEST_F(RigLocalLinksTest, DamageStartsPartsAndBendsWheelsUpToTheirLimit)
{
    RigDynamicPart part;
    part.limbs.push_back({});
    skel.GetRig().dynamicParts.push_back(part);
    RecordingRigObject& door = NewObject();
    door.reach = 0.5f;
    // Ties the link to the dynamic part at index 0, so damage to the door's mesh is added up
    // there.
    AddLink(NewNode(door), Bone("B"), Bone("B")).dynamicPart = 0;
    RecordingRigObject& tyre = NewObject();
    tyre.AddBox("DYN_DAMAGE", {}, {1.0f, 1.0f, 1.0f});
    Row().wheels[1].node = NewNode(tyre);
    Row().wheels[1].node->SetRotation({10.5f, 0.0f, 0.0f}, Quat());
    Row().wheels[1].node->Update();
    const Sphere impact{{10.0f, 0.0f, 0.0f}, 1.0f};
    const RigDynamicPart& hit = skel.GetRig().dynamicParts[0];

    // The amounts are negative, and neither the part nor the wheel may take them, or damage could
    // be undone.
    skel.ApplyRigDamage(impact, -1.0f, -3.0f);
    EXPECT_EQ(hit.totalDamage, 0.0f);
    EXPECT_EQ(skel.GetRig().wheelBend[1], 0.0f);

    skel.ApplyRigDamage(impact, 2.0f, 1.0f);
    // The total agrees with (2 + 1) times the door's reach of 0.5. That is short of 1.6, so the
    // part has not started; the next call adds 0.5 and brings it to 2.0.
    EXPECT_FLOAT_EQ(hit.totalDamage, 1.5f);
    EXPECT_EQ(hit.started, 0);
    EXPECT_NEAR(skel.GetRig().wheelBend[1], 3.0f * 0.0034906587f, 1e-6f);
    skel.ApplyRigDamage(impact, 1.0f, 0.0f);
    EXPECT_EQ(hit.started, 1) << "past 1.6 since the trigger";
    EXPECT_FLOAT_EQ(hit.damageSinceTrigger, 0.0f);
    // Each call bends by 60 * 0.0034906587, about 0.21, so fifty calls would reach about 10.5
    // without the limit.
    for (int i = 0; i < 50; ++i)
        skel.ApplyRigDamage(impact, 30.0f, 30.0f);
    EXPECT_FLOAT_EQ(skel.GetRig().wheelBend[1], VehicleRig::kMaxWheelBend);
}

TEST_F(RigLocalLinksTest, PartsColourAndNodeValueReachEveryPartNode)
{
    Node_Z* link = NewNode(NewObject());
    AddLink(link, Bone("B"), Bone("B"));
    Node_Z* wheel = NewNode(NewObject());
    Row().wheels[5].node = wheel;
    const float colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    skel.SetRigPartsColour(colour);
    skel.SetRigPartsNodeValue(0.7f);
    // Colour and value live in separate fields, so setting the value second must leave the colour
    // alone. Exact comparison works because the numbers are stored as given.
    for (const Node_Z* node : {link, wheel}) {
        EXPECT_EQ(node->extraFactors[2], 0.3f);
        EXPECT_EQ(node->extraFactors[3], 0.4f);
        EXPECT_EQ(node->extraScale, 0.7f);
    }
}

} // namespace

TEST_F(RigLocalLinksTest, ReleasingPartBuffersGivesBackEveryRowsLinkMeshes)
{
    Renderer_Z renderer;
    ScopedSlot<Renderer_Z> slot(gData.renderer, &renderer);
    RecordingRigObject& first = NewObject();
    RecordingRigObject& second = NewObject();
    AddLink(NewNode(first), Bone("B"), Bone("B"));
    // A second row holds its own mesh, so the release must walk the rows of all detail levels
    // rather than just the first.
    skel.GetRig().rows.resize(2);
    RigLink link;
    link.linkNode = NewNode(second);
    skel.GetRig().rows[1].links.push_back(link);
    skel.GetRig().rows[1].links.push_back(RigLink());   // no link node: skipped
    skel.GetRig().wheelSpin[0] = 1.0f;

    skel.ReleaseRigPartBuffers();
    EXPECT_EQ(first.releases, 1);
    EXPECT_EQ(second.releases, 1);
    EXPECT_EQ(skel.GetRig().wheelSpin[0], 0.0f) << "the rig is reset too";

    // From here the global renderer is null. The release must cope with that and leave the
    // counters unchanged.
    ScopedSlot<Renderer_Z> none(gData.renderer, nullptr);
    skel.ReleaseRigPartBuffers();
    EXPECT_EQ(first.releases, 1) << "without a renderer the buffers stay";
}
