/*
 * Checks the manager that scatters a limited pool of props over the ground around the camera.
 * Points lie on a lattice of 4 m, and each maps to a slot that remembers what the ground probe
 * found there. UpdateView retires props that leave the view and, when given a world, places free
 * ones on accepted points. A fake ground plane answers the probe's rays and counts them, so the
 * tests can see both the verdict and the work done for it. Props have to be pooled before a view
 * update can show any.
 */
#include "game/gps/ProGroundMgr_G.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/Agent_Z.h"
#include "engine/main/EngineClasses.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/WorldQueries.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/MathsExpect.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// A flat ground at the height of point that answers every ray crossing it with the normal and the
/// ground bits it is given (points beyond edgeX carry otherCode instead), counting the rays.
class GroundPlane : public NodeObject_Z {
public:
    bool Collide(const ObjectTestArgs& args) override
    {
        const auto& ray = *static_cast<const Segment*>(args.shape);
        MoveHit* nearest = args.report->nearest;
        // Counted before any test can turn the ray down, so a ray that misses the ground counts as
        // well.
        ++rays;
        // A level or rising ray is turned down here, which also keeps the division below from
        // dividing by zero.
        if (nearest == nullptr || ray.direction.y >= 0.0f)
            return false;
        // Distance along the ray to the plane's height: from y 10 straight down to y 0 it is (0 -
        // 10) / -1 = 10.
        const float t = (point.y - ray.origin.y) / ray.direction.y;
        // A hit past the ray's end or behind a nearer one already reported leaves the report as it
        // is.
        if (t < 0.0f || t > ray.length || t > nearest->ray.distance)
            return false;
        nearest->ray.point = ray.origin + ray.direction * t;
        nearest->ray.normal = normal;
        nearest->ray.distance = t;
        nearest->surfaceLow = nearest->ray.point.x > edgeX ? otherCode : code;
        nearest->node = args.node;
        nearest->object = this;
        nearest->valid = 1;
        args.report->hit = 1;
        return true;
    }

    Vec3f point;
    Vec3f normal{0.0f, 1.0f, 0.0f};
    uint32_t code = 0x1000000;
    // Far beyond the places used here, so the ground carries a single code until a test moves the
    // edge.
    float edgeX = 1e9f;
    uint32_t otherCode = 0;
    int rays = 0;
};

// A multiple of 4, so the middle is itself a lattice point.
constexpr float kMiddle = 500.0f;

/// A world of the scene fixtures with one ground plane over it, pooled props as plain agents on
/// their own nodes, and the manager; the camera 10 m above the middle, looking everywhere.
class ProGroundTest : public ::testing::Test {
protected:
    ProGroundTest()
    {
        // The classes have to be known before NewNode can create anything by name.
        RegisterEngineClasses(*classes);
        scripts.RegisterClasses();
        ground.bounds[3] = 800.0f;
        ground.flags = 0;
        Node_Z& groundNode = NewNode();
        groundNode.SetPosition(Vec3f(kMiddle, 0.0f, kMiddle));
        groundNode.SetObject(&ground);
        groundNode.Update();
        groundNode.SetWorld(0);
        ground.point = Vec3f(kMiddle, 0.0f, kMiddle);
        manager.Init();
    }
    ~ProGroundTest() override
    {
        // Runs after each test of the fixture: every world query the manager began must have been
        // ended.
        EXPECT_EQ(SeadQueriesInProgress(), 0);
        // The nodes point at ground and propShape, which are members of the fixture. Deleting the
        // nodes in the destructor's body makes sure they go while those members still exist.
        classes.DeleteAll();
        scripts.UnregisterClasses();
    }

    Node_Z& NewNode()
    {
        return *dynamic_cast<Node_Z*>(classes->NewObject(NameKeyOf("Node_Z"), 0).Get());
    }
    /// count pooled props of the ground code, each an agent on a node of world 0 with an object.
    void Pool(int count, int32_t code)
    {
        for (int i = 0; i < count; ++i) {
            Node_Z& node = NewNode();
            node.SetObject(&propShape);
            node.Update();
            node.SetWorld(0);
            auto& agent = *dynamic_cast<Agent_Z*>(classes->NewObject(NameKeyOf("Agent_Z"), 0).Get());
            // AdoptProp is handed only the agent, so the agent needs its node before that call.
            agent.SetNode(node.GetHandle());
            manager.AdoptProp(agent.GetHandle(), NameKeyOf("PROCEDURAL_1"), code);
        }
    }
    /// The view from the camera with no side planes, its box the whole reach.
    static ProGroundView ViewFrom(const Vec3f& camera)
    {
        // The side normals are left unset, and an unset normal cuts nothing off. The box of 100 m
        // each way is wider than the reach of 28 m, so distance alone limits what is seen.
        ProGroundView view;
        view.camera = camera;
        view.minX = camera.x - 100.0f;
        view.minZ = camera.z - 100.0f;
        view.maxX = camera.x + 100.0f;
        view.maxZ = camera.z + 100.0f;
        return view;
    }
    /// The view whose box holds only the lattice point (x, z).
    static ProGroundView OnePointView(const Vec3f& camera, float x, float z)
    {
        // Both ends of the box are equal and 1 m past the point. Rounded down to the lattice, 501
        // gives 500, so exactly one point is left.
        ProGroundView view = ViewFrom(camera);
        view.minX = view.maxX = x + 1.0f;
        view.minZ = view.maxZ = z + 1.0f;
        return view;
    }
    /// The first active prop, or null.
    const ProGroundMgr_G::Prop* Active() const
    {
        for (const ProGroundMgr_G::Prop& prop : manager.Props())
            if (prop.active != 0)
                return &prop;
        return nullptr;
    }
    static Node_Z& NodeOf(const ProGroundMgr_G::Prop& prop) { return *dynamic_cast<Node_Z*>(prop.node.Get()); }

    // Members are built in this order and destroyed in reverse: the manager comes after the world,
    // pools, classes and ground it works with, and goes before them.
    TestWorld world{0};
    ScenePools pools;
    TestClassManager classes;
    ABC_ScriptManager scripts;
    GroundPlane ground;
    NodeObject_Z propShape;
    ProGroundMgr_G manager;
    const Vec3f camera{kMiddle, 10.0f, kMiddle};
};

TEST_F(ProGroundTest, StartsWithEveryGroundSlotClearedAndPropsHiddenAsleep)
{
    EXPECT_EQ(manager.GetGroup(), kGroupGameManagers);
    // Sixteen steps of 4 m on each axis. Lattice indices wrap at 16, so these points visit the
    // whole table of slots.
    for (float x = 0.0f; x < 64.0f; x += 4.0f)
        for (float z = 0.0f; z < 64.0f; z += 4.0f) {
            const ProGroundMgr_G::GroundSlot& slot = manager.SlotOf(x, z);
            EXPECT_EQ(slot.x, ProGroundMgr_G::kNoPoint);
            EXPECT_EQ(slot.z, ProGroundMgr_G::kNoPoint);
            EXPECT_EQ(slot.occupied + slot.rejected, 0);
        }
    Pool(1, 0x1000000);
    const ProGroundMgr_G::Prop& prop = manager.Props()[0];
    const auto& agent = *dynamic_cast<Agent_Z*>(prop.agent.Get());
    EXPECT_NE(NodeOf(prop).flags & Node_Z::kHidden, 0u);
    // Both bits are masked, so the check also demands that the awake bit is clear.
    EXPECT_EQ(agent.GetFlags() & (ProGroundMgr_G::kAgentAwake | ProGroundMgr_G::kAgentAsleep),
              ProGroundMgr_G::kAgentAsleep);
    EXPECT_EQ(prop.active, 0);
}

TEST_F(ProGroundTest, TheLatticeHashWrapsInThirtyTwoBitsAndSlotsRoundHalvesAwayFromZero)
{
    struct Case {
        float x, z;
        int32_t jx, jz, yaw;
    };
    // The expected values pin the hash down: a change in its arithmetic would move and turn props
    // at places already seen. Negative and very large coordinates are there for the sign and the
    // wrapping.
    const Case cases[] = {{0, 0, 0, 0, 0}, {4, 8, 4, 2, 6}, {-4, -4, 0, 10, 9}, {100000, -200000, 0, 2, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
        const ProGroundJitter j = ProGroundMgr_G::JitterAt(c.x, c.z);
        EXPECT_EQ(j.jx, c.jx);
        EXPECT_EQ(j.jz, c.jz);
        EXPECT_EQ(j.yawStep, c.yaw);
    }
    // -2 / 4 = -0.5 rounds to -1, which wraps to 15, the index of 60 / 4. 2 / 4 = 0.5 rounds to 1,
    // the same as 4 / 4. In the next check 1.9 / 4 = 0.475 still rounds to 0.
    EXPECT_EQ(&manager.SlotOf(-2.0f, 2.0f), &manager.SlotOf(60.0f, 4.0f)) << "-2 rounds to -1, 2 to 1";
    EXPECT_NE(&manager.SlotOf(1.9f, 0.0f), &manager.SlotOf(2.0f, 0.0f));
    // Rounds toward minus infinity, not toward zero: -0.5 belongs to the cell that starts at -4,
    // while exact multiples stay where they are.
    for (const auto& [v, floor] : {std::pair{-0.5f, -4.0f}, {3.9f, 0.0f}, {-4.0f, -4.0f}, {4.0f, 4.0f}})
        EXPECT_EQ(ProGroundMgr_G::LatticeFloor(v), floor) << v;
}

TEST_F(ProGroundTest, OpacityIsOneUpToTwentyOneMetresAndZeroAtTwentyEight)
{
    // The function takes the squared distance. Between 21 and 28 m the fade is linear: at 24.5 it
    // is (28 - 24.5) / 7 = 0.5.
    for (const auto& [distance, opacity] :
         {std::pair{10.0f, 1.0f}, {21.0f, 1.0f}, {24.5f, 0.5f}, {28.0f, 0.0f}, {40.0f, 0.0f}})
        EXPECT_NEAR(ProGroundMgr_G::Opacity(distance * distance), opacity, 1e-5f) << distance;
}

TEST_F(ProGroundTest, AnActivePropStaysWithinTwentyEightMetresAndTwoMetresBehindASidePlane)
{
    Pool(1, 0x1000000);
    manager.UpdateView(OnePointView(camera, kMiddle, kMiddle), &world);
    ASSERT_NE(Active(), nullptr);
    const Vec3f at = Active()->position;
    struct Case {
        Vec3f offset;      // the camera from the prop
        Vec3f sideNormal;  // one side plane's inward normal
        bool stays;
        float opacity;
    };
    const Vec3f none;
    const Vec3f facingAway(-1.0f, 0.0f, 0.0f);
    // Both limits are inclusive. 28 m stays, though with opacity 0, and 28.01 m goes. With the
    // camera 2 m on the negative side and the normal pointing that way, the prop lies at -2 along
    // the normal and stays; at -2.1 it goes.
    const Case cases[] = {
        {Vec3f(0.0f, 28.0f, 0.0f), none, true, 0.0f},  {Vec3f(24.5f, 0.0f, 0.0f), none, true, 0.5f},
        {Vec3f(28.01f, 0.0f, 0.0f), none, false, 0.0f}, {Vec3f(-2.0f, 0.0f, 0.0f), facingAway, true, 1.0f},
        {Vec3f(-2.1f, 0.0f, 0.0f), facingAway, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x);
        // Placed again at the same point (the slot remembers it), then seen from the case's camera.
        manager.UpdateView(OnePointView(camera, kMiddle, kMiddle), &world);
        ASSERT_NE(Active(), nullptr);
        // Refers to the pooled record and not to a copy, so it can still be read once the prop has
        // been retired.
        const ProGroundMgr_G::Prop& prop = *Active();
        ProGroundView view = ViewFrom(at + c.offset);
        view.sideNormals[0] = c.sideNormal;
        // With no world nothing can be placed, so a retired prop is not put straight back and its
        // state can be checked.
        manager.UpdateView(view, nullptr);
        EXPECT_EQ(prop.active != 0, c.stays);
        EXPECT_EQ((NodeOf(prop).flags & Node_Z::kHidden) == 0, c.stays);
        EXPECT_NEAR(NodeOf(prop).extraFactors[3], c.opacity, 1e-4f);
        // The slot is given up together with its prop; otherwise the point would stay taken and
        // could not be filled again.
        EXPECT_EQ(manager.SlotOf(at.x, at.z).occupied != 0, c.stays);
        // A prop that stayed is retired here by a camera 100 m off, so the next case starts with
        // the single prop free.
        if (c.stays)
            manager.UpdateView(ViewFrom(at + Vec3f(100.0f, 0.0f, 0.0f)), nullptr);
    }
}

TEST_F(ProGroundTest, TheGroundUnderAPointDecidesWhetherAPropMayStandThere)
{
    struct Case {
        const char* what;
        Vec3f normal;          // as the centre's hit reports it
        uint32_t code;
        uint32_t otherCode;    // beyond x = 500.5, where the corners at +0.8 land
        bool accepted;
        int rays;              // the centre's, then the corners' up to the first that fails
    };
    const Vec3f flat(0.0f, 1.0f, 0.0f);
    // The ray counts show the order of the tests. Steepness is judged on the centre's hit alone,
    // so it costs one ray. Slope and code are compared corner by corner: the first corner is on
    // the centre's side of the edge and the second at 500.8 is past it, which makes three. Ground
    // without bits passes all the comparisons and is turned down only after five.
    const Case cases[] = {
        {"flat ground of the first kind", flat, 0x1000000, 0x1000000, true, 5},
        {"flat ground of the third kind", flat, 0x3000000, 0x3000000, true, 5},
        // A normal of y 0.5 passes the steepness test; the flat corners then lie more than 5
        // degrees below its plane.
        {"a normal of y 0.5", Vec3f(std::sqrt(0.75f), 0.5f, 0.0f), 0x1000000, 0x1000000, false, 2},
        {"a normal just below y 0.5", Vec3f(0.8661f, 0.4999f, 0.0f), 0x1000000, 0x1000000, false, 1},
        {"flat ground without ground bits", flat, 0, 0, false, 5},
        {"a corner on another ground code", flat, 0x1000000, 0x2000000, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A manager for each case, since the slot of this point would otherwise answer with the
        // verdict of the case before.
        ProGroundMgr_G fresh;
        fresh.Init();
        ground.normal = c.normal;
        ground.code = c.code;
        ground.otherCode = c.otherCode;
        ground.edgeX = kMiddle + 0.5f;
        ground.rays = 0;
        const Vec3f p(kMiddle, 0.0f, kMiddle);
        // ProbeGround returns true when the point is rejected, hence the negation.
        EXPECT_EQ(fresh.ProbeGround(world, p), !c.accepted);
        EXPECT_EQ(ground.rays, c.rays);
        const ProGroundMgr_G::GroundSlot& slot = fresh.SlotOf(p.x, p.z);
        EXPECT_EQ(slot.rejected != 0, !c.accepted);
        EXPECT_NEAR(slot.y, 0.0f, 1e-4f);
        // The code is stored for a rejected point too.
        EXPECT_EQ(slot.groundCode, static_cast<int32_t>(c.code));
        EXPECT_EQ(fresh.ProbeGround(world, p), !c.accepted) << "remembered";
        EXPECT_EQ(ground.rays, c.rays) << "without probing again";
    }
    ProGroundMgr_G fresh;
    fresh.Init();
    // A ray that finds no ground rejects the point, just as unsuitable ground does.
    ground.point.y = -100.0f;
    EXPECT_TRUE(fresh.ProbeGround(world, Vec3f(kMiddle, 0.0f, kMiddle))) << "the ground out of the ray's reach";
}

TEST_F(ProGroundTest, PointsOfAKindStayEmptyOnceItsPoolIsUsedUntilOneIsRetired)
{
    // The plane carries the first code only, so the two props of the second kind have no point to
    // stand on and the count stops at 3.
    Pool(3, 0x1000000);
    Pool(2, 0x2000000);
    manager.UpdateView(ViewFrom(camera), &world);
    EXPECT_EQ(manager.ActiveCount(), 3) << "the second kind grows on no ground here";
    std::vector<Vec3f> placed;
    for (const ProGroundMgr_G::Prop& prop : manager.Props())
        if (prop.active != 0) {
            placed.push_back(prop.position);
            EXPECT_EQ(prop.groundCode, 0x1000000);
            EXPECT_LE((prop.position - camera).LengthSq(), ProGroundMgr_G::kReachSq);
            EXPECT_NEAR(prop.position.y, 0.0f, 1e-4f);
        }
    manager.UpdateView(ViewFrom(camera), &world);
    EXPECT_EQ(manager.ActiveCount(), 3);
    // One of them falls behind a side plane: it is retired and its instance placed elsewhere.
    ProGroundView view = ViewFrom(camera);
    // The normal points from the first prop toward the camera, which puts that prop behind the
    // plane. Dropping y makes the plane vertical, and the length has to be 1 because the 2 m
    // margin is measured along the normal.
    view.sideNormals[0] = (placed[0] - camera) * -1.0f;
    view.sideNormals[0].y = 0.0f;
    view.sideNormals[0].Normalize();
    manager.UpdateView(view, &world);
    EXPECT_EQ(manager.ActiveCount(), 3);
    for (const ProGroundMgr_G::Prop& prop : manager.Props())
        if (prop.active != 0) {
            // A point's jitter is fixed, so a prop put back on the same point would stand exactly
            // where it did. More than 1 m away means another point was taken.
            EXPECT_GT((prop.position - placed[0]).LengthSq(), 1.0f);
        }
}

TEST_F(ProGroundTest, RevisitingAnAreaGivesEveryPointTheSameJitterAndHeading)
{
    Pool(60, 0x1000000);
    struct Placed {
        Vec3f position;
        Quat rotation;
    };
    // Copies the poses out, because the pooled records are overwritten as props are retired and
    // placed again.
    const auto placedNow = [&] {
        std::vector<Placed> out;
        for (const ProGroundMgr_G::Prop& prop : manager.Props())
            if (prop.active != 0)
                out.push_back({prop.position, NodeOf(prop).worldRotation});
        return out;
    };
    manager.UpdateView(ViewFrom(camera), &world);
    const std::vector<Placed> first = placedNow();
    // Guards against an empty comparison: with few or no props the loop at the end would prove
    // little.
    ASSERT_GT(first.size(), 20u);
    // Far enough away that every prop is retired and other points take over the slots.
    manager.UpdateView(ViewFrom(camera + Vec3f(64.0f, 0.0f, 8.0f)), &world);
    // The trip away was 64 m in x, a full turn of the 16 slots: 500 / 4 = 125 and 564 / 4 = 141
    // both wrap to 13. The slots met here were therefore used by other points, and jitter and
    // heading have to come from the coordinates again.
    manager.UpdateView(ViewFrom(camera), &world);
    manager.UpdateView(ViewFrom(camera), &world);
    const std::vector<Placed> again = placedNow();
    ASSERT_EQ(again.size(), first.size());
    for (const Placed& a : first) {
        bool found = false;
        // Matched by position and not by index, since a point may be served by another pooled prop
        // this time. The tolerance is a squared length, so 1e-8 stands for 0.1 mm.
        for (const Placed& b : again)
            if ((a.position - b.position).LengthSq() < 1e-8f) {
                found = true;
                ExpectSameRotation(b.rotation, a.rotation);
            }
        EXPECT_TRUE(found);
    }
}

} // namespace
