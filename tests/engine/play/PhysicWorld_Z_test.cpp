/*
 * Steps a small PhysicWorld_Z by hand and checks grouping, sleeping, pausing and the handing over
 * of poses between bodies and nodes. A body is registered, put in a group by an update and solved
 * as part of it; a quiet group falls asleep, and a group value of 0 means the body is in none.
 * WatchedBody counts the calls it gets, so a test can tell a step from a paused frame. Since a
 * change often needs one update to be noticed and another to act, many tests call Update more than
 * once.
 */
#include "engine/kernel/DynamicsSwitches.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "tests/engine/scene/SceneFixture.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

/// A body that counts its paused frames and steps.
class WatchedBody : public PhysicObj_Z {
public:
    void UpdatePaused() override { ++paused; }
    // Neither override calls the base, so these counters replace what PhysicObj_Z would do at
    // those points.
    void BeginStep(MotionState&, float) override { ++steps; }
    int paused = 0;
    int steps = 0;
};

class PhysicWorldTest : public SceneTest {
protected:
    // The switch is global, so it is reset even when a failed assertion ends a test early;
    // otherwise later tests would start paused.
    ~PhysicWorldTest() override { GetDynamicsSwitches().paused = 0; }

    /// A registered body on its own node at position.
    WatchedBody& AddBody(const Vec3f& position)
    {
        WatchedBody& body = bodies.emplace_back();
        Node_Z& node = MakeNode(("BODY" + std::to_string(bodies.size())).c_str());
        node.SetPosition(position);
        node.Update();
        body.Init();
        nodeHandles.push_back(node.GetHandle());
        // The body is given the address of the stored handle, so the handle must stay where it is.
        // Adding to the end of a deque leaves references to its elements valid; a vector could
        // move them.
        body.SetOwner(&nodeHandles.back());
        physics.RegisterBody(body);
        return body;
    }

    std::deque<WatchedBody> bodies;
    std::deque<Handle_Z> nodeHandles;
    // Declared last and so destroyed first, while the registered bodies and their handles still
    // exist.
    PhysicWorld_Z physics;
};

TEST_F(PhysicWorldTest, PausedDynamicsHandEveryBodyOneUpdatePausedAFrameAndMoveNothing)
{
    WatchedBody& a = AddBody(Vec3f(0.0f, 10.0f, 0.0f));
    WatchedBody& b = AddBody(Vec3f(5.0f, 10.0f, 0.0f));
    // With sleeping ruled out, the zero step count below can come only from the pause.
    a.noSleep = b.noSleep = 1;
    GetDynamicsSwitches().paused = 1;
    for (int i = 0; i < 3; ++i)
        physics.Update(0.02f);
    EXPECT_EQ(a.paused, 3);
    EXPECT_EQ(b.paused, 3);
    EXPECT_EQ(a.steps + b.steps, 0);
    EXPECT_EQ(physics.GetTotalTime(), 0.0f);
    GetDynamicsSwitches().paused = 0;
    physics.Update(0.02f);
    EXPECT_EQ(a.paused, 3);
    EXPECT_EQ(a.steps, 1);
}

TEST_F(PhysicWorldTest, AVeryShortFrameCountsAsAMillisecond)
{
    physics.Update(0.0005f);
    EXPECT_FLOAT_EQ(physics.GetTotalTime(), 0.001f);
}

/// Updates the world until the body sleeps, at most limit times; the updates it took.
int UpdateUntilAsleep(PhysicWorld_Z& world, const PhysicObj_Z& body, int limit)
{
    int updates = 0;
    // Returns 0 for a body already asleep and limit for one that stays awake, so callers check
    // asleep afterwards as well.
    while (body.asleep == 0 && updates < limit) {
        world.Update(0.02f);
        ++updates;
    }
    return updates;
}

TEST_F(PhysicWorldTest, ABodyWithNothingUnderItIsNotAtRestAndSleepsAfterTwoQuietSeconds)
{
    // Bodies standing on something sleep at their first solve (the settling keeps their long quiet
    // time); this one touches nothing, so it steps until it has been quiet for two seconds.
    WatchedBody& body = AddBody(Vec3f(0.0f, 0.0f, 0.0f));
    physics.Update(0.02f);   // pending: grouped
    physics.Update(0.02f);   // solved
    EXPECT_EQ(body.asleep, 0);
    EXPECT_GE(body.steps, 1);
    // The limit of 200 updates is 4 seconds, twice the expected time. The tolerance accepts 98 to
    // 102 updates; the two run above are not counted.
    const int updates = UpdateUntilAsleep(physics, body, 200);
    EXPECT_EQ(body.asleep, 1);
    EXPECT_NEAR(updates * 0.02f, 2.0f, 0.05f);
}

TEST_F(PhysicWorldTest, ASleepingGroupIsReSolvedOnlyNearTheFocusPoint)
{
    struct Case {
        bool focus;
        float distance;
        bool resolved;
    };
    // The body stays at the origin, so the focus point's x is its distance. With a focus, 19.9 is
    // near enough and 25 is not; without one, distance plays no part.
    for (const Case c : {Case{true, 25.0f, false}, Case{true, 19.9f, true}, Case{false, 25.0f, true}}) {
        PhysicWorld_Z world;
        WatchedBody body;
        body.Init();
        world.RegisterBody(body);
        if (c.focus)
            world.SetFocusPoint(Vec3f(c.distance, 0.0f, 0.0f));
        UpdateUntilAsleep(world, body, 200);
        ASSERT_EQ(body.asleep, 1);
        // Raising the activity has no effect until the group is solved, so waking up shows that a
        // solve took place.
        body.activity = 1.0f;   // would wake if solved
        for (int i = 0; i < 15; ++i)
            world.Update(0.02f);
        EXPECT_EQ(body.asleep == 0, c.resolved) << c.distance << " focus " << c.focus;
    }
}

TEST_F(PhysicWorldTest, ABodyMovedByOtherCodeTakesTheNewPoseAndIsRegrouped)
{
    WatchedBody& body = AddBody(Vec3f(0.0f, 0.0f, 0.0f));
    body.noSleep = 1;
    physics.Update(0.02f);
    physics.Update(0.02f);
    ASSERT_NE(body.group, 0);
    Node_Z& node = *body.GetNode();
    node.SetPosition(Vec3f(40.0f, 0.0f, 0.0f));
    node.Update();
    // Set after the node has its new world matrix. The next update copies that pose into the body
    // and asks for regrouping; the one after builds the group around x = 40.
    node.flags |= PhysicWorld_Z::kNodeMovedByOthers;
    physics.Update(0.02f);
    EXPECT_FLOAT_EQ(body.state.position.x, 40.0f);
    EXPECT_EQ(body.regroupRequest, 1);
    physics.Update(0.02f);
    ASSERT_NE(physics.GroupOf(body), nullptr);
    EXPECT_FLOAT_EQ(physics.GroupOf(body)->centre.x, 40.0f);
}

TEST_F(PhysicWorldTest, TouchingBodiesShareAGroupAndDistantOnesDoNot)
{
    WatchedBody& a = AddBody(Vec3f(0.0f, 0.0f, 0.0f));
    WatchedBody& b = AddBody(Vec3f(0.5f, 0.0f, 0.0f));
    WatchedBody& c = AddBody(Vec3f(50.0f, 0.0f, 0.0f));
    a.noSleep = b.noSleep = c.noSleep = 1;
    physics.Update(0.02f);
    // Checked first because two bodies without a group would both hold 0 and seem to share one.
    EXPECT_NE(a.group, 0);
    EXPECT_EQ(a.group, b.group);
    EXPECT_NE(a.group, c.group);
}

TEST_F(PhysicWorldTest, ABodyThatComesToTouchASleepingOneWakesIt)
{
    // An awake body put beside a sleeping one (their grouping spheres overlap) joins its group,
    // and the group, solved again, wakes its sleeper.
    WatchedBody& sleeper = AddBody(Vec3f(0.0f, 0.0f, 0.0f));
    UpdateUntilAsleep(physics, sleeper, 200);
    ASSERT_EQ(sleeper.asleep, 1);
    WatchedBody& mover = AddBody(Vec3f(50.0f, 0.0f, 0.0f));
    // The mover has to stay awake, since two sleeping bodies would have nothing to start the
    // waking. The first three updates show that a distant awake body does not disturb the sleeper.
    mover.noSleep = 1;
    for (int i = 0; i < 3; ++i)
        physics.Update(0.02f);
    EXPECT_EQ(sleeper.asleep, 1) << "far off, it sleeps on";
    Node_Z& node = *mover.GetNode();
    node.SetPosition(Vec3f(0.1f, 0.0f, 0.0f));
    node.Update();
    node.flags |= PhysicWorld_Z::kNodeMovedByOthers;
    for (int i = 0; i < 3; ++i)
        physics.Update(0.02f);
    EXPECT_EQ(mover.group, sleeper.group);
    EXPECT_EQ(sleeper.asleep, 0);
}

TEST_F(PhysicWorldTest, PlaceAtLeavesABodyWhereItIsAndRespawnAtMovesIt)
{
    WatchedBody& body = AddBody(Vec3f(1.0f, 0.0f, 0.0f));
    physics.Update(0.02f);
    body.PlaceAt(Vec3f(9.0f, 0.0f, 0.0f), Vec3f(9.0f, 0.0f, 0.0f), nullptr, 0.02f, 0);
    // Brings the world matrix up to date, so that a position changed by PlaceAt would show in the
    // check. RespawnAt needs no such call: node and body state have both moved when it returns.
    body.GetNode()->Update();
    EXPECT_FLOAT_EQ(body.GetNode()->GetWorldMatrix().Translation().x, 1.0f);
    body.RespawnAt(Vec3f(9.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(body.GetNode()->GetWorldMatrix().Translation().x, 9.0f);
    EXPECT_FLOAT_EQ(body.state.position.x, 9.0f);
    EXPECT_EQ(body.setUp, 0) << "set up again at the next step";
}

TEST_F(PhysicWorldTest, AFrozenBodyLeavesItsGroupAndStaysOut)
{
    WatchedBody& body = AddBody(Vec3f(0.0f, 0.0f, 0.0f));
    body.noSleep = 1;
    physics.Update(0.02f);
    ASSERT_NE(body.group, 0);
    body.Freeze();
    physics.Update(0.02f);
    physics.Update(0.02f);
    EXPECT_EQ(body.group, 0);
    EXPECT_EQ(body.frozen, 1);
    // The count is taken once the body is out of its group, so one more update must leave it
    // unchanged.
    const int steps = body.steps;
    physics.Update(0.02f);
    EXPECT_EQ(body.steps, steps);
}

} // namespace

TEST_F(PhysicWorldTest, TheClippersWorkInTheWorldsScratchArena)
{
    physics.Update(0.02f);
    BoxBoxWorkspace& work = physics.GetBoxBoxWorkspace();
    EXPECT_EQ(reinterpret_cast<uint8_t*>(work.points), physics.GetScratchArea(1));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(work.depths), physics.GetScratchArea(0));
    // Both clippers use the same memory for their points, so running one can overwrite the other's
    // results; they must be read before the next clip.
    EXPECT_EQ(physics.GetBoxTriangleWorkspace().points, work.points);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(physics.GetSolverMatrix()), physics.GetScratchArea(3));
    OrientedBoxFrame a;
    OrientedBoxFrame b;
    MakeOrientedBoxFrame(a, Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), Vec3f(0, 0, 0), Vec3f(1, 1, 1));
    // The boxes reach 1 from their centres, so at 1.9995 apart they overlap by 2 - 1.9995 =
    // 0.0005. Two aligned faces meet in four points, the last of which is at index 3.
    MakeOrientedBoxFrame(b, Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), Vec3f(1.9995f, 0, 0), Vec3f(1, 1, 1));
    work.box1 = &a;
    work.box2 = &b;
    work.testOnly = 0;
    ASSERT_EQ(CollideBoxBox(work), 4);
    EXPECT_NEAR(work.depths[3], 0.0005f, 2e-6f);
}

TEST_F(PhysicWorldTest, ASleepingBodyFreesItsContactListAndNewBodiesAreSettledFirst)
{
    WatchedBody& a = AddBody(Vec3f(0.0f, 10.0f, 0.0f));
    a.gravity = Vec3f();
    a.ClearContactRecords();
    // Gives the list something to hold, so that the check after falling asleep means something.
    a.impulseMemory.resize(3);
    physics.Update(0.02f);
    EXPECT_EQ(a.settled, 1);
    UpdateUntilAsleep(physics, a, 200);
    EXPECT_EQ(a.asleep, 1);
    // Capacity is tested rather than size: clearing a vector would empty it but keep its memory,
    // while a sleeping body must give the memory back.
    EXPECT_EQ(a.contactRecords.capacity(), 0u);
    EXPECT_EQ(a.impulseMemory.capacity(), 0u) << "nor does it keep the impulses of its last contacts";
}
