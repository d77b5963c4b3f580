/*
 * Runs the collision steps on small scenes of spheres, boxes and floor triangles. Run hands the
 * bodies to the broad phase, which fills each body's candidate lists of pairs and triangles;
 * GenerateGroupContacts then turns these into contacts, so it has to come second. The fixture owns
 * the scratch buffers that the group environment points to.
 */
#include "engine/physics/BroadPhase.h"

#include "engine/physics/ContactGeneration.h"
#include "tests/engine/physics/ShapedBody.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

class BroadPhaseTest : public ::testing::Test {
protected:
    BroadPhaseTest()
    {
        // The vectors get their final size before their addresses are taken; resizing them later
        // would leave the workspaces with dangling pointers. Both workspaces share the same points
        // and depths.
        points.resize(256);
        depths.resize(256);
        boxBox.points = boxTriangle.points = points.data();
        boxBox.depths = boxTriangle.depths = depths.data();
        env.boxBox = &boxBox;
        env.boxTriangle = &boxTriangle;
        matrix.resize(256 * 256);
        env.solverMatrix = matrix.data();
    }
    ShapedBody& Sphere(float r, const Vec3f& at)
    {
        ShapedBody& b = bodies.emplace_back();
        b.AddSphere(r);
        b.Ready(at);
        return b;
    }
    ShapedBody& Box(const Vec3f& half, const Vec3f& at)
    {
        ShapedBody& b = bodies.emplace_back();
        b.AddBox(half);
        b.Ready(at);
        return b;
    }
    void Run()
    {
        // The array is rebuilt in creation order, which decides the body that owns a pair.
        array.clear();
        for (ShapedBody& b : bodies)
            array.push_back(&b);
        BroadPhaseGroup(array.data(), static_cast<int32_t>(array.size()), env);
    }
    void AddFloorTriangle(float y)
    {
        EnvironmentTriangle& t = env.triangles.emplace_back();
        // The corners are ordered so that the normal points up: (0, 0, 100) × (100, 0, 50) has a
        // positive y.
        SetColTriangleVertices(t.triangle, Vec4f(-50, y, -50, 1), Vec4f(-50, y, 50, 1), Vec4f(50, y, 0, 1));
    }

    // A deque does not move its elements when it grows at the end, so the references the tests
    // hold and the pointers in the array stay valid.
    std::deque<ShapedBody> bodies;
    std::vector<PhysicObj_Z*> array;
    std::vector<Vec4f> points;
    std::vector<float> depths;
    std::vector<float> matrix;
    BoxBoxWorkspace boxBox;
    BoxTriangleWorkspace boxTriangle;
    GroupEnvironment env;
};

} // namespace

TEST_F(BroadPhaseTest, ABodyWithOneSphereIsASingleSphereBodyUntilItGetsABox)
{
    ShapedBody& b = Sphere(0.5f, Vec3f());
    EXPECT_EQ(b.shapes.singleSphere, 1);
    EXPECT_EQ(b.shapes.flags, BodyShapes::kSpheres);
    b.AddBox(Vec3f(0.2f, 0.2f, 0.2f));
    // The box was added after the body was made ready, so the shape summary has to be built again.
    b.BuildCollisionShapes();
    EXPECT_EQ(b.shapes.singleSphere, 0);
    EXPECT_EQ(b.shapes.flags, BodyShapes::kSpheres | BodyShapes::kBoxes);
}

TEST_F(BroadPhaseTest, AnOverlappingPairIsListedOnceOnTheFirstBodyAndSharedGroupBodiesNever)
{
    ShapedBody& a = Box(Vec3f(0.5f, 0.5f, 0.5f), Vec3f());
    ShapedBody& b = Sphere(0.5f, Vec3f(0.9f, 0.0f, 0.0f));
    // This sphere overlaps the box just as b does, so only its shared group can keep it out of the
    // list.
    ShapedBody& c = Sphere(0.5f, Vec3f(0.0f, 0.9f, 0.0f));
    c.sharedGroup = 1;
    Run();
    ASSERT_EQ(a.candidates.pairs.size(), 1u);
    EXPECT_EQ(a.candidates.pairs[0], &b);
    EXPECT_TRUE(b.candidates.pairs.empty());
    EXPECT_TRUE(c.candidates.pairs.empty());
}

TEST_F(BroadPhaseTest, AnyContactSwitchKeepsABodyOutOfPairsButNotOffTheGround)
{
    struct Case {
        const char* what;
        void (*set)(PhysicObj_Z&);
    };
    // Lambdas without captures convert to plain function pointers, so the table can hold them.
    const Case cases[] = {
        {"the word", [](PhysicObj_Z& b) { b.bodyContactsOff = 1; }},
        {"the first byte", [](PhysicObj_Z& b) { b.bodyPairsOff = 1; }},
        {"the second byte", [](PhysicObj_Z& b) { b.bodyTouchOff = 1; }},
    };
    AddFloorTriangle(-0.6f);
    ShapedBody& a = Sphere(0.5f, Vec3f());
    ShapedBody& b = Sphere(0.5f, Vec3f(0.9f, 0.0f, 0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each switch is tried on either body, since one switched-off side is enough to drop the
        // pair. The triangle count staying at 1 also shows that each run starts its lists afresh.
        for (ShapedBody* switched : {&a, &b}) {
            a.SetContactSwitches(false);
            b.SetContactSwitches(false);
            c.set(*switched);
            Run();
            EXPECT_TRUE(a.candidates.pairs.empty());
            EXPECT_EQ(switched->candidates.triangles.size(), 1u);
        }
    }
    a.SetContactSwitches(false);
    b.SetContactSwitches(false);
    Run();
    EXPECT_EQ(a.candidates.pairs.size(), 1u) << "with all three off the two meet";
}

TEST_F(BroadPhaseTest, ATriangleExactlyOneBoundingRadiusAwayIsNotListed)
{
    ShapedBody& a = Sphere(0.5f, Vec3f());
    // The test distance is the bounding radius plus the margin, and the comparison is strict: at
    // exactly this distance the triangle is left out, at 99 percent of it it is listed.
    const float reach = a.radius + a.margin;
    AddFloorTriangle(-reach);
    AddFloorTriangle(-reach * 0.99f);
    Run();
    ASSERT_EQ(a.candidates.triangles.size(), 1u);
    EXPECT_EQ(a.candidates.triangles[0], &env.triangles[1]);
}

TEST_F(BroadPhaseTest, TwoTouchingSingleSphereBodiesGetExactlyOneContact)
{
    ShapedBody& a = Sphere(0.5f, Vec3f());
    ShapedBody& b = Sphere(0.5f, Vec3f(0.9f, 0.0f, 0.0f));
    Run();
    GenerateGroupContacts(array.data(), 2, env, true);
    ASSERT_EQ(a.GetContactCount(), 1);
    // The contact is stored on the first body alone, with its normal pointing from the other body
    // towards it, yet both bodies are marked as touched.
    EXPECT_EQ(b.GetContactCount(), 0);
    EXPECT_EQ(a.GetContacts()[0].other, &b);
    EXPECT_NEAR(a.GetContacts()[0].normal.x, -1.0f, 1e-6f);
    EXPECT_EQ(a.touchedBody, 1);
    EXPECT_EQ(b.touchedBody, 1);
}

TEST_F(BroadPhaseTest, ABoxFlatOnTheFloorGetsItsFourBottomCorners)
{
    // With its centre at 0.49 and a half height of 0.5 the box reaches 0.01 below the floor, which
    // is the depth expected at each corner.
    ShapedBody& a = Box(Vec3f(0.5f, 0.5f, 0.5f), Vec3f(0.0f, 0.49f, 0.0f));
    AddFloorTriangle(0.0f);
    Run();
    ASSERT_EQ(a.candidates.triangles.size(), 1u);
    GenerateGroupContacts(array.data(), 1, env, false);
    ASSERT_EQ(a.GetContactCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a.GetContacts()[i].depth, 0.01f, 1e-5f);
        EXPECT_NEAR(a.GetContacts()[i].normal.y, 1.0f, 1e-6f);
    }
}

TEST_F(BroadPhaseTest, APairOfManyShapesStopsAtTheBuffersEnd)
{
    ShapedBody& a = bodies.emplace_back();
    ShapedBody& b = bodies.emplace_back();
    // 20 spheres against 20 make 400 overlapping pairs, more than the 256 entries of the buffers.
    // The small offsets keep the spheres from coinciding.
    for (int i = 0; i < 20; ++i) {
        a.AddSphere(0.5f, Vec3f(0.0f, 0.001f * static_cast<float>(i), 0.0f));
        b.AddSphere(0.5f, Vec3f(0.0f, 0.001f * static_cast<float>(i), 0.0f));
    }
    a.Ready(Vec3f());
    b.Ready(Vec3f(0.5f, 0.0f, 0.0f));
    Run();
    GenerateGroupContacts(array.data(), 2, env, false);
    EXPECT_EQ(a.GetContactCount(), 256);
}
