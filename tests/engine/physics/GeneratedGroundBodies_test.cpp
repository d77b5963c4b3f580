/*
 * Checks how bodies meet generated ground in the group pipeline, using a fake ground with fixed
 * answers. Each test readies a body, then runs the broad phase, which notes the ground as a
 * candidate, and contact generation, which turns the ground's normal and depth into contacts. The
 * fixture owns the point, depth and matrix storage and lends it to the environment as raw
 * pointers.
 */
#include "engine/physics/BroadPhase.h"
#include "engine/physics/ContactGeneration.h"
#include "engine/scene/GeneratedGround.h"
#include "tests/engine/physics/ShapedBody.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A ground whose trees reach every sphere below y = 1 and push every box along +x.
class TreeGround : public GeneratedGround {
public:
    bool CollideSphere(const Sphere& sphere, Vec3f& normal, float& depth, uint32_t flags) override
    {
        lastFlags = flags;
        if (sphere.centre.y >= 1.0f)
            return false;
        normal = Vec3f(0.0f, 1.0f, 0.0f);
        depth = 5.0f;
        return true;
    }
    bool CollideBox(const Vec3f&, const Vec3f axes[3], Vec3f& normal, float& depth) override
    {
        // The axes arrive scaled by the half extents, so the length of the first is the half
        // width: a box with half extent 0.5 along x gives 0.5 here.
        boxHalfX = axes[0].Length();
        normal = Vec3f(1.0f, 0.0f, 0.0f);
        depth = 0.25f;
        return true;
    }
    uint32_t lastFlags = 0;
    float boxHalfX = 0.0f;
};

class GeneratedGroundTest : public ::testing::Test {
protected:
    GeneratedGroundTest()
    {
        // Sized before data() is taken: a later resize could move the storage and leave both
        // workspaces with dangling pointers.
        points.resize(256);
        depths.resize(256);
        boxBox.points = boxTriangle.points = points.data();
        boxBox.depths = boxTriangle.depths = depths.data();
        env.boxBox = &boxBox;
        env.boxTriangle = &boxTriangle;
        matrix.resize(256 * 256);
        env.solverMatrix = matrix.data();
        env.generatedGround = &ground;
    }
    void Run(ShapedBody& body)
    {
        PhysicObj_Z* array[1] = {&body};
        BroadPhaseGroup(array, 1, env);
        GenerateGroupContacts(array, 1, env, false);
    }

    TreeGround ground;
    std::deque<ShapedBody> bodies;
    std::vector<Vec4f> points;
    std::vector<float> depths;
    std::vector<float> matrix;
    BoxBoxWorkspace boxBox;
    BoxTriangleWorkspace boxTriangle;
    GroupEnvironment env;
};

} // namespace

TEST_F(GeneratedGroundTest, ABodyInTheTreesGetsAContactPerSphereNoDeeperThanItsRadius)
{
    ShapedBody& body = bodies.emplace_back();
    body.AddSphere(0.5f);
    body.Ready(Vec3f(0.0f, 0.0f, 0.0f));
    Run(body);
    EXPECT_EQ(body.candidates.generatedGround, 1);
    EXPECT_EQ(ground.lastFlags, GeneratedGround::kGroundVegetation);
    ASSERT_EQ(body.GetContactCount(), 1);

    ShapedBody& high = bodies.emplace_back();
    high.AddSphere(0.5f);
    high.Ready(Vec3f(0.0f, 3.0f, 0.0f));
    Run(high);
    EXPECT_EQ(high.candidates.generatedGround, 0);
    EXPECT_EQ(high.GetContactCount(), 0);
}

TEST_F(GeneratedGroundTest, ABoxIsPushedByTheTreesAlongTheirHorizontalPush)
{
    ShapedBody& body = bodies.emplace_back();
    body.AddBox(Vec3f(0.5f, 0.25f, 0.25f));
    body.Ready(Vec3f(0.0f, 0.0f, 0.0f));
    Run(body);
    ASSERT_EQ(body.GetContactCount(), 1);
    EXPECT_FLOAT_EQ(ground.boxHalfX, 0.5f);
    // The same body runs again without a ground and must end with no contacts, so the count of the
    // first run is not carried over.
    env.generatedGround = nullptr;
    Run(body);
    EXPECT_EQ(body.GetContactCount(), 0);
}
