/*
 * Checks the contacts that a body's probes make with generated ground, environment triangles and
 * other bodies' boxes. The fixture owns the bodies, the shared work buffers and the group
 * environment. Wheeled builds a body with a probe below it, Run takes the whole group through the
 * broad phase and then contact generation, and ProbeContactsOf picks out the contacts that carry a
 * probe. Tests change the ground or the environment before calling Run.
 */
#include "engine/physics/ProbeContacts.h"

#include "engine/physics/BroadPhase.h"
#include "engine/physics/ContactGeneration.h"
#include "engine/scene/GeneratedGround.h"
#include "tests/engine/physics/ShapedBody.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

/// Ground that every sphere touches with the same normal and depth.
class FixedDepthGround : public GeneratedGround {
public:
    bool CollideSphere(const Sphere&, Vec3f& normal, float& depth, uint32_t flags) override
    {
        // The flags are kept so that a test can see which kind of ground the probe asked for.
        lastFlags = flags;
        normal = Vec3f(0.0f, 1.0f, 0.0f);
        depth = reported;
        return true;
    }
    bool CollideBox(const Vec3f&, const Vec3f[3], Vec3f&, float&) override { return false; }

    float reported = 2.0f;
    uint32_t lastFlags = 0;
};

class ProbeContactsTest : public ::testing::Test {
protected:
    ProbeContactsTest()
    {
        // The buffers are sized before their addresses are taken, because a later resize could
        // move them and leave the workspaces with dangling pointers. Both workspaces write to the
        // same buffers, so neither can count on its results surviving the other's use.
        points.resize(256);
        depths.resize(256);
        boxBox.points = boxTriangle.points = points.data();
        boxBox.depths = boxTriangle.depths = depths.data();
        env.boxBox = &boxBox;
        env.boxTriangle = &boxTriangle;
        env.generatedGround = &ground;
    }
    /// A body with one box and one active ground probe of radius 0.4 under it.
    ShapedBody& Wheeled(const Vec3f& at, bool simple, float offset)
    {
        // A deque keeps references to earlier bodies valid when another is added at the end, which
        // a test holding two bodies depends on.
        ShapedBody& b = bodies.emplace_back();
        b.AddBox(Vec3f(0.5f, 0.2f, 0.5f));
        ContactProbe& p = b.probes.emplace_back();
        p.localSphere = Vec4f(0.0f, -0.5f, 0.0f, 0.4f);
        p.active = p.ground = 1;
        p.simple = simple ? 1 : 0;
        p.material = PhysicObj_Z::DefaultBodyMaterial();
        p.material.softDepthLimit = 5.0f;
        p.material.probeDepthOffset = offset;
        b.Ready(at);
        return b;
    }
    void Run()
    {
        // The pointers are gathered anew on each run, since a test may have cleared and rebuilt
        // the bodies since the last one.
        array.clear();
        for (ShapedBody& b : bodies)
            array.push_back(&b);
        BroadPhaseGroup(array.data(), static_cast<int32_t>(array.size()), env);
        GenerateGroupContacts(array.data(), static_cast<int32_t>(array.size()), env, false);
    }
    /// The contacts of the body made by its probes.
    std::vector<PhysContact*> ProbeContactsOf(ShapedBody& b)
    {
        // These point into the body's own contact list, so they hold only until that list is
        // cleared or filled again.
        std::vector<PhysContact*> out;
        for (int32_t i = 0; i < b.GetContactCount(); ++i)
            if (b.GetContacts()[i].probe != nullptr)
                out.push_back(&b.GetContacts()[i]);
        return out;
    }

    std::deque<ShapedBody> bodies;
    std::vector<PhysicObj_Z*> array;
    std::vector<Vec4f> points;
    std::vector<float> depths;
    BoxBoxWorkspace boxBox;
    BoxTriangleWorkspace boxTriangle;
    FixedDepthGround ground;
    GroupEnvironment env;
};

} // namespace

TEST_F(ProbeContactsTest, AProbesGroundDepthIsCappedAtOneAndAHalfPlusTheOffsetUnlessSimple)
{
    struct Case {
        bool simple;
        float offset;
        float depth;
    };
    // The ground reports a depth of 2, above each cap, so the depth read back is the cap itself.
    // The simple probe ignores its offset of 0.25 and stays at 1.5, while the other one reaches
    // 1.75.
    for (const Case& k : {Case{true, 0.25f, 1.5f}, Case{false, 0.25f, 1.75f}, Case{false, 0.0f, 1.5f}}) {
        bodies.clear();
        ShapedBody& b = Wheeled(Vec3f(0.0f, 10.0f, 0.0f), k.simple, k.offset);
        Run();
        EXPECT_EQ(ground.lastFlags, GeneratedGround::kGroundWater);
        const auto found = ProbeContactsOf(b);
        ASSERT_EQ(found.size(), 1u) << k.simple;
        EXPECT_FLOAT_EQ(found[0]->depth, k.depth) << k.simple << " " << k.offset;
        EXPECT_EQ(found[0]->probe, &b.probes[0]);
        EXPECT_EQ(found[0]->generatedGround, 1) << "the collision hook tells the ground by this mark";
        EXPECT_FLOAT_EQ(b.probes[0].largestDepth, k.depth);
    }
}

TEST_F(ProbeContactsTest, WithoutAGeneratedGroundAProbeFeelsOnlyTheEnvironment)
{
    env.generatedGround = nullptr;
    // The probe's centre is at 0.65 - 0.5 = 0.15 and its radius is 0.4, so it reaches 0.25 below
    // the triangle at height 0. The body's box ends at 0.45 and stays clear.
    ShapedBody& b = Wheeled(Vec3f(0.0f, 0.65f, 0.0f), false, 0.0f);
    EnvironmentTriangle& t = env.triangles.emplace_back();
    // The vertices are ordered so that the cross product of the first two edges from the first
    // corner points up.
    SetColTriangleVertices(t.triangle, Vec4f(-50, 0, -50, 1), Vec4f(-50, 0, 50, 1), Vec4f(50, 0, 0, 1));
    t.ownerKey = 7;
    Run();
    const auto found = ProbeContactsOf(b);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0]->depth, 0.25f, 1e-3f);
    EXPECT_NEAR(found[0]->normal.y, 1.0f, 1e-6f);
    EXPECT_EQ(found[0]->generatedGround, 0);
    EXPECT_EQ(b.contacts.empty() ? 0u : b.contacts[0].key, 7u);
}

TEST_F(ProbeContactsTest, AProbeTouchingAnotherBodysBoxPutsTheContactInItsOwnList)
{
    env.generatedGround = nullptr;
    ShapedBody& box = bodies.emplace_back();
    box.AddBox(Vec3f(2.0f, 0.5f, 2.0f));
    box.Ready(Vec3f(0.0f, 0.0f, 0.0f));
    // The probe's lowest point is 1.3 - 0.5 - 0.4 = 0.4, which is 0.1 inside the box whose top is
    // at 0.5. The pair is stored with the box, the first body in the group, yet the contact goes
    // to the body owning the probe.
    ShapedBody& wheeled = Wheeled(Vec3f(0.0f, 1.3f, 0.0f), true, 0.0f);
    Run();
    ASSERT_EQ(box.candidates.pairs.size(), 1u);
    const auto found = ProbeContactsOf(wheeled);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->other, &box);
    EXPECT_NEAR(found[0]->depth, 0.1f, 1e-5f);
    EXPECT_NEAR(found[0]->normal.y, 1.0f, 1e-5f);
    EXPECT_TRUE(ProbeContactsOf(box).empty());
}

TEST_F(ProbeContactsTest, ARollingProbeTakesItsSpinAsTheSurfaceVelocityOfItsContact)
{
    ShapedBody& b = Wheeled(Vec3f(0.0f, 10.0f, 0.0f), false, 0.0f);
    b.probes[0].localVectors[1] = Vec4f(3.0f, 0.0f, 0.0f, 0.0f);
    // A depth of 0.2 lies under the cap, so this contact is not limited.
    ground.reported = 0.2f;
    Run();
    const auto found = ProbeContactsOf(b);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FLOAT_EQ(found[0]->probeSurfaceVelocity.x, 3.0f);
    EXPECT_FLOAT_EQ(found[0]->probeSurfaceVelocity.w, 0.0f);
    // The local vector at index 1 arrives in the world vector at index 0. The body is not turned,
    // so its components are unchanged.
    EXPECT_FLOAT_EQ(b.probes[0].worldVectors[0].x, 3.0f);
}
