/*
 * Runs bodies attached to scene nodes against flat ground at height 0, and checks ground probing,
 * shape setup from the node's object and the switching of collisions. PutMover ties a body to a
 * node, then PlaceBody takes the state from that node and does the first setup. The last two tests
 * need no scene and check how the viewer's distance changes when a body may sleep.
 */
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "tests/support/MoverScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using PhysicGroundTest = MoverSceneTest;

/// An object whose shape set is one sphere of radius 1 at (0, 1, 0) and one 2 × 2 × 2 box at
/// (0, 3, 0), both with the physics mask, and a sphere without it.
class ShapeSetObject : public NodeObject_Z {
public:
    bool NextCollisionSphere(uint32_t& cursor, uint32_t include, uint32_t, Sphere& out) const override
    {
        // Only the second sphere carries the physics mask 2. Both spheres have the same shape, so
        // a wrongly accepted first one would show up as an extra 4.1762004 in the volume.
        const uint32_t masks[2] = {1, 2};
        for (uint32_t i = cursor; i < 2; ++i)
            if ((masks[i] & include) != 0) {
                out = Sphere{Vec3f(0.0f, 1.0f, 0.0f), 1.0f};
                cursor = i + 1;
                return true;
            }
        cursor = 2;
        return false;
    }
    bool NextCollisionBox(uint32_t& cursor, uint32_t include, uint32_t, OrientedBox& out) const override
    {
        if (cursor > 0 || (include & 2) == 0)
            return false;
        MakeOrientedBox(out, Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), Vec3f(0, 3, 0), Vec3f(1, 1, 1));
        cursor = 1;
        return true;
    }
};

PhysicObj_Z& PlaceBody(PhysicObj_Z& body)
{
    // Anything the setup reads from the node, such as its object, has to be in place before this
    // call.
    body.SyncStateFromNode();
    body.FirstSetup();
    return body;
}

} // namespace

TEST_F(PhysicGroundTest, TheGroundBelowGivesThePlaneAndHeightsAboveIt)
{
    PhysicObj_Z body;
    PutMover(body, Vec3f(100.0f, 2.0f, 100.0f), 0.5f, Handle_Z());
    PlaceBody(body);
    body.ProbeGroundBelow();
    EXPECT_NEAR(body.groundPoint.y, 0.0f, 1e-5f);
    EXPECT_NEAR(body.groundNormal.y, 1.0f, 1e-5f);
    // Starting from a non-zero velocity shows that the call writes the zero itself.
    Vec3f velocity(9, 9, 9);
    Vec3f normal;
    EXPECT_NEAR(body.GetGroundHeightAt(Vec3f(120.0f, 3.0f, 80.0f), velocity, normal), 0.0f, 1e-5f);
    EXPECT_EQ(velocity.LengthSq(), 0.0f);
    Vec3f ground;
    EXPECT_NEAR(body.ProbeGroundAt(Vec3f(90.0f, 1.0f, 90.0f), ground, velocity), 0.0f, 1e-5f);
    EXPECT_NEAR(ground.x, 90.0f, 1e-4f);
    EXPECT_EQ(body.ProbeGroundAt(Vec3f(400.0f, 1.0f, 400.0f), ground, velocity), -5000.0f);

    body.state.position = Vec4f(400.0f, 1.0f, 400.0f, 0.0f);
    body.ProbeGroundBelow();
    EXPECT_NEAR(body.groundPoint.y, -5000.0f, 1e-2f) << "nothing below: the plane 5000 units down";
}

TEST_F(PhysicGroundTest, ThePreStepProbeRunsFirstThenEveryTenthOfASecond)
{
    PhysicObj_Z body;
    PutMover(body, Vec3f(100.0f, 2.0f, 100.0f), 0.5f, Handle_Z());
    PlaceBody(body);
    body.PrepareStep(0.02f);
    EXPECT_EQ(body.hasGround, 1);
    EXPECT_EQ(body.groundProbedOnce, 1);
    EXPECT_NEAR(body.groundDistance, 2.0f, 1e-4f);
    body.state.position = Vec4f(100.0f, 5.0f, 100.0f, 0.0f);
    body.PrepareStep(0.02f);
    EXPECT_NEAR(body.groundDistance, 2.0f, 1e-4f) << "the timer has not run out";
    // With the call above, these make six steps of 0.02, or 0.12 s, which is safely past the 0.1 s
    // interval.
    for (int i = 0; i < 5; ++i)
        body.PrepareStep(0.02f);
    EXPECT_NEAR(body.groundDistance, 5.0f, 1e-4f);
}

TEST_F(PhysicGroundTest, TheShapeSetComesFromTheNodesObjectWithThePhysicsMask)
{
    PhysicObj_Z body;
    Node_Z& node = PutMover(body, Vec3f(100.0f, 2.0f, 100.0f), 0.5f, Handle_Z());
    ShapeSetObject shapes;
    node.SetObject(&shapes);
    PlaceBody(body);
    EXPECT_FLOAT_EQ(body.volume, 0.0001f + 4.1762004f + 8.0f);
    EXPECT_FLOAT_EQ(body.mass, body.volume * 2000.0f);
    // This is not weighted by volume, which would give about 2.31. The radius is measured from
    // here: the corner (1, 4, 1) is (1, 2, 1) away, so its length is the root of 6.
    EXPECT_NEAR(body.shapeCentre.y, 2.0f, 1e-5f);
    EXPECT_NEAR(body.radius, std::sqrt(6.0f), 1e-4f) << "a top corner of the box";
    // The object lives on this test's stack, so the node must let go of it before it is destroyed.
    node.SetObject(nullptr);
}

TEST_F(PhysicGroundTest, TheCollisionResetFlagSwitchesCollisionsOnOnceAndIsCleared)
{
    PhysicObj_Z body;
    Node_Z& node = PutMover(body, Vec3f(100.0f, 2.0f, 100.0f), 0.5f, Handle_Z());
    ObjectDatas_Z datas;
    node.datas = &datas;
    PlaceBody(body);
    body.UpdateCollisionState(0.02f);   // the start switches on
    body.SetLimitValue(3.0f);
    // A timer of 1.5 s cannot run out within these few steps of 0.02, so the periodic switch-on
    // does not interfere and only the flag can turn collisions on.
    body.recheckTimer = 1.5f;
    body.UpdateCollisionState(0.02f);
    EXPECT_EQ(body.moveFlags & 0x74000u, 0u);
    datas.AddFlags(ObjectDatas_Z::kFlagCollisionReset);
    body.UpdateCollisionState(0.02f);
    EXPECT_EQ(body.moveFlags & 0x74000u, 0x74000u);
    EXPECT_EQ(datas.GetFlags() & ObjectDatas_Z::kFlagCollisionReset, 0u);
    body.UpdateCollisionState(0.02f);
    EXPECT_EQ(body.moveFlags & 0x74000u, 0u) << "off again at the next after-step";
    node.datas = nullptr;
}

TEST(PhysicViewerRules, ARestingBodyPastTheFarDistanceCountsItsQuietTimeTwice)
{
    for (const float distance : {50.0f, 150.0f}) {
        SCOPED_TRACE(distance);
        PhysicObj_Z body;
        body.Init();
        body.FirstSetup();
        body.viewerRules = 1;
        body.viewerDistance = distance;
        // A body fresh from Init may sleep at once, so the timer is emptied to measure the full
        // wait. That wait is 2 s, or 200 calls of 0.01, and half as many when time counts twice.
        body.sleepTimer = 0.0f;
        int frames = 1;
        for (; frames < 300; ++frames) {
            body.resting = 1;
            if (body.CanSleep(0.01f))
                break;
        }
        EXPECT_NEAR(frames, distance > 100.0f ? 100 : 200, 1);
    }
}

TEST(PhysicViewerRules, ABodyInWaterNearTheViewerNeverSleeps)
{
    for (const float distance : {3.0f, 6.0f}) {
        SCOPED_TRACE(distance);
        PhysicObj_Z body;
        body.Init();
        body.FirstSetup();
        body.viewerRules = 1;
        body.viewerDistance = distance;
        // The level of 10 puts the body at the origin under water. Nothing else keeps it awake, so
        // the result depends on the distance alone.
        body.SetLimitValue(10.0f);
        EXPECT_EQ(body.CanSleep(0.01f), distance > 5.0f);
    }
}
