/*
 * Tests how a level-of-detail mover travels through collision. A move is cut into sub-steps; each
 * one sweeps the body, snaps it to the ground and pushes its probes out of geometry in rounds, and
 * results are read from the end position and from flag bits in the mover's high word. Other tests
 * cover movers that act through a proxy or collide along with a carrier, the climb from a hanging
 * hold, and the messages and animations started by an impact. The helpers take the mover out of
 * collision before a move and restore it after, and those two calls belong together.
 */
#include "engine/physics/LodMove_Z.h"

#include "engine/collision/ContactList.h"
#include "engine/scene/MoveHit.h"
#include "engine/physics/MoverProbeList.h"
#include "tests/support/MoverScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A level-of-detail mover that counts its sub-steps and the touches of its push-out rounds.
class CountingLodMove : public LodMove_Z {
public:
    void StepWithCollision(SeadQuery& query, const Vec3f& start, const Vec3f& step, float radius,
                           const MoverProbeList& probes, const Vec3f& offset, float sphereRadius, Vec3f& end) override
    {
        ++subSteps;
        LodMove_Z::StepWithCollision(query, start, step, radius, probes, offset, sphereRadius, end);
    }
    bool OnTouch(const Contact& touch, const Vec3f& position) override
    {
        // With a single probe stuck in geometry, this counts the push-out rounds.
        ++touches;
        return LodMove_Z::OnTouch(touch, position);
    }
    int subSteps = 0;
    int touches = 0;
};

/// A level-of-detail mover that records the flag word each of its queries ran with.
class QueryRecordingMove : public LodMove_Z {
public:
    void RunCollisionQuery(SeadQuery& query, float dt) override
    {
        // Recorded on entry, because bits turned on for this call alone are gone again by the time
        // the test can look.
        queried.push_back(moveFlags);
        LodMove_Z::RunCollisionQuery(query, dt);
    }
    std::vector<uint32_t> queried;
};

} // namespace

class LodMoveTest : public MoverSceneTest {
protected:
    LodMoveTest()
    {
        classes.RegisterClass("ObjectThrow_Z", "LodMove_Z", &ConstructForTest<LodMove_Z>);
        classes.RegisterClass("LodMove_Z", "QueryRecordingMove", &ConstructForTest<QueryRecordingMove>);
    }

    // Made through the class manager and not on the stack, so that another mover can reach it by
    // handle as its carried object or its proxy.
    QueryRecordingMove& NewRecordingMove(const char* name, Handle_Z& handle)
    {
        handle = classes.NewNamedObject(NameKeyOf("QueryRecordingMove"), NameKeyOf(name));
        auto* made = dynamic_cast<QueryRecordingMove*>(classes.Resolve(handle));
        EXPECT_NE(made, nullptr);
        return *made;
    }

    /// Asks for the move from the mover's position to target; returns where it ends.
    static Vec3f Move(LodMove_Z& mover, const Vec3f& target)
    {
        const Vec3f start = mover.GetWorldPosition();
        // Passed by reference: it goes in as the wanted target and comes back as the place that
        // was reached.
        Vec3f end = target;
        Vec3f delta = target - start;
        Vec3f next;
        SeadQuery query;
        mover.ExcludeFromCollision(0.02f);
        mover.MoveWithCollision(query, start, end, delta, next, 0.02f);
        mover.RestoreCollision(query);
        return end;
    }

    /// One sub-step with the given probes and body offset.
    static Vec3f Step(LodMove_Z& mover, const Vec3f& start, const Vec3f& step, const MoverProbeList& probes,
                      const Vec3f& offset, float radius)
    {
        SeadQuery query;
        Vec3f end;
        mover.ExcludeFromCollision(0.02f);
        // The ray hit is shared between calls, so it is reset here to keep a hit from an earlier
        // step out of this one.
        SharedRayHit.Reset();
        mover.StepWithCollision(query, start, step, radius, probes, offset, radius, end);
        mover.RestoreCollision(query);
        return end;
    }

    // Flags 32 to 63 live in the high word, so bit 45 is 1 << 13 there. The bit must be at least
    // 32, or the shift count would be negative.
    static bool High(const LodMove_Z& mover, int bit) { return (mover.moveFlagsHigh & (1u << (bit - 32))) != 0; }

    const Handle_Z ownerAgent{0x100};
};

TEST_F(LodMoveTest, InitSetsItsFlagsAndDefaults)
{
    LodMove_Z mover;
    mover.Init();
    // 0x6400004 is bits 2, 22, 25 and 26, and 0x803c00 is bits 10 to 13 and 23. The masks leave
    // the other bits unchecked.
    EXPECT_EQ(mover.moveFlags & 0x6400004u, 0x6400004u);
    EXPECT_EQ(mover.moveFlags & 0x803c00u, 0x803c00u);
    EXPECT_FLOAT_EQ(mover.timeConstant, 0.1f);
    EXPECT_EQ(mover.downDirection.y, -1.0f);
    // Index 17 is the highest of the three, which is why a carrier needs 18 bones.
    EXPECT_EQ(mover.carryBones[0], 17);
    EXPECT_EQ(mover.carryBones[1], 5);
    EXPECT_EQ(mover.carryBones[2], 6);
    EXPECT_EQ(mover.GetLodIndex(), -1);
    mover.SetState(7);
    mover.corrections[0] = Vec3f(1.0f, 0.0f, 0.0f);
    // Reinit must undo what a run leaves behind: the state goes from 7 back to 0 and the stored
    // correction back to zero.
    mover.Reinit();
    EXPECT_EQ(mover.GetStateRef(), 0u);
    EXPECT_EQ(mover.corrections[0].x, 0.0f);
}

TEST_F(LodMoveTest, TheMoveIsCutIntoSubStepsOfHalfAProbeRadiusAtMostTwenty)
{
    struct Case {
        float length;
        int subSteps;
    };
    // Probe radius 0.5: a sub-step is at most 0.25 long.
    for (const Case c : {Case{0.0f, 1}, Case{0.1f, 1}, Case{1.0f, 4}, Case{5.0f, 20}, Case{40.0f, 20}}) {
        CountingLodMove mover;
        Node_Z& node = PutMover(mover, Vec3f(60.0f, 0.0f, 100.0f), 0.5f, ownerAgent);
        Move(mover, node.GetWorldMatrix().Translation() + Vec3f(c.length, 0.0f, 0.0f));
        EXPECT_EQ(mover.subSteps, c.subSteps) << "move of " << c.length;
    }
}

TEST_F(LodMoveTest, AZeroMoveOnlySnapsTheMoverOntoTheGround)
{
    CountingLodMove mover;
    PutMover(mover, Vec3f(100.0f, -0.2f, 100.0f), 0.5f, ownerAgent);
    // The one sub-step of a zero move is what lifts the mover from -0.2 to the floor at 0; an
    // early return on zero length would lose it.
    const Vec3f end = Move(mover, Vec3f(100.0f, -0.2f, 100.0f));
    EXPECT_EQ(mover.subSteps, 1);
    EXPECT_NEAR(end.y, 0.0f, 0.001f);
    EXPECT_NEAR(end.x, 100.0f, 0.0001f);
    EXPECT_NEAR(end.z, 100.0f, 0.0001f);
}

TEST_F(LodMoveTest, AWalkIntoAWallStopsAtItsFace)
{
    LodMove_Z mover;
    PutMover(mover, Vec3f(105.0f, 0.0f, 100.0f), 0.5f, ownerAgent);
    // Nine units would be 36 sub-steps of 0.25, so the cap of twenty applies and the wall must
    // still stop the mover. With the face at x = 110 and a radius of 0.5, the mover can get as far
    // as 109.5.
    const Vec3f end = Move(mover, Vec3f(114.0f, 0.0f, 100.0f));
    EXPECT_LE(end.x, 109.5f + 0.01f);
    EXPECT_GT(end.x, 109.0f);
    EXPECT_NEAR(end.y, 0.0f, 0.001f);
    EXPECT_TRUE(High(mover, 45)) << "the wall is steeper than the slope limit";
}

TEST_F(LodMoveTest, AStepLandingOnASlopeKeepsItsSidewaysLength)
{
    // A 30-degree slope: a box tilted about z, away from the test floor.
    MoverBoxObject slopeBox;
    Node_Z& slope = PutBox("SLOPE", slopeBox, Vec3f(300.0f, -1.0f, 300.0f), Vec3f(20.0f, 1.0f, 20.0f));
    const float angle = 30.0f * 3.14159265f / 180.0f;
    slope.SetPositionRotation(Vec3f(300.0f, -1.0f, 300.0f), Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), angle), 1.0f);
    slope.Update();
    slope.SetWorld(0);
    const Vec3f up = Quat::RotateVector(slope.worldRotation, Vec3f(0.0f, 1.0f, 0.0f));
    // The box reaches one unit above its centre, so one unit along its tilted up axis lies on the
    // top face.
    const Vec3f top = Vec3f(300.0f, -1.0f, 300.0f) + up;

    for (const float sideways : {0.2f, -0.2f}) {
        LodMove_Z mover;
        PutMover(mover, top, 1.0f, ownerAgent);
        const Vec3f start = top + Vec3f(0.0f, 0.01f, 0.0f);
        // With no probes there is nothing to push out, so the end position comes from the landing
        // alone.
        MoverProbeList none;
        const Vec3f end = Step(mover, start, Vec3f(sideways, -0.3f, 0.0f), none, Vec3f(0.0f, 1.0f, 0.0f), 1.0f);
        // The foot under the start, on the slope plane.
        const float below = Vec3f::Dot(start - top, up) / up.y;
        const Vec3f foot = start - Vec3f(0.0f, below, 0.0f);
        // The length is kept along the slope and not in plan: 0.2 on a 30-degree slope changes x
        // by about 0.173, uphill and downhill alike.
        EXPECT_NEAR((end - foot).Length(), 0.2f, 0.0005f) << sideways;
        EXPECT_NEAR(Vec3f::Dot(end - top, up), 0.0f, 0.0005f) << "the step ends on the slope";
        EXPECT_TRUE(High(mover, 40) && High(mover, 43));
    }
}

TEST_F(LodMoveTest, PushOutDropsADownwardPushAndKeepsAnUpwardOne)
{
    // Beside the platform (x 147..153, y 3..5): the ground snap's ray, one unit off, finds nothing.
    struct Case {
        float y;
        float expectedY;
        bool ceiling;
    };
    // At y = 4.8 the probe spans 4.8 to 5.8 and is 0.2 deep in the top, so it is pushed up to 5.0.
    // At y = 2.2 it spans 2.2 to 3.2 and is 0.2 deep in the underside; that push points down, so
    // the height stays and bit 41 records the ceiling.
    for (const Case c : {Case{4.8f, 5.0f, false}, Case{2.2f, 2.2f, true}}) {
        LodMove_Z mover;
        PutMover(mover, Vec3f(147.2f, c.y, 150.0f), 0.5f, ownerAgent);
        MoverProbeList probes;
        probes.Add(Vec3f(0.0f, 0.5f, 0.0f), 0.5f);
        // The offset of -1 in x puts the ground ray at 146.2, clear of the platform's edge at 147,
        // so no snap can hide what the push-out did.
        const Vec3f end = Step(mover, Vec3f(147.2f, c.y, 150.0f), Vec3f(), probes, Vec3f(-1.0f, 0.5f, 0.0f), 0.5f);
        EXPECT_NEAR(end.y, c.expectedY, 0.001f) << c.y;
        EXPECT_NEAR(end.x, 147.2f, 0.0001f);
        EXPECT_EQ(High(mover, 41), c.ceiling);
        EXPECT_FALSE(High(mover, 50));
    }
}

TEST_F(LodMoveTest, AProbeStuckInGeometryStopsAfterTwentyOneRounds)
{
    CountingLodMove mover;
    // The probe's centre sits at y = 0.1 with a radius of 5, so it is 4.9 deep in the floor, far
    // more than 21 rounds of 0.1 can undo.
    PutMover(mover, Vec3f(100.0f, -4.9f, 100.0f), 5.0f, ownerAgent);
    MoverProbeList probes;
    probes.Add(Vec3f(0.0f, 5.0f, 0.0f), 5.0f);
    const Vec3f start(100.0f, -4.9f, 100.0f);
    // This offset moves the ground snap's ray sixty units away, so the rise of 2.1 comes from the
    // push-out alone.
    const Vec3f end = Step(mover, start, Vec3f(), probes, Vec3f(-60.0f, 5.0f, 0.0f), 5.0f);
    EXPECT_EQ(mover.touches, 21);
    // Bit 50 tells that the rounds ran out with the probe still stuck; it stays clear when the
    // probe gets free, as in the platform cases.
    EXPECT_TRUE(High(mover, 50));
    EXPECT_NEAR(end.y - start.y, 2.1f, 0.001f) << "each round pushes at most 0.1";
}

TEST_F(LodMoveTest, AMoverWithAProxyReadsAndWritesTheProxysPosition)
{
    LodMove_Z mover;
    PutMover(mover, Vec3f(100.0f, 0.0f, 100.0f), 0.5f, ownerAgent);
    const Handle_Z proxyHandle = classes.NewNamedObject(NameKeyOf("LodMove_Z"), NameKeyOf("PROXY"));
    auto* proxyMover = dynamic_cast<LodMove_Z*>(classes.Resolve(proxyHandle));
    ASSERT_NE(proxyMover, nullptr);
    Node_Z& proxyNode = PutMover(*proxyMover, Vec3f(120.0f, 0.0f, 90.0f), 0.5f, Handle_Z());
    mover.SetProxy(proxyHandle);

    EXPECT_EQ(mover.GetWorldPosition().x, 120.0f);
    // The write reaches both nodes: the proxy moves and the mover's own node takes the same place,
    // so the position is not lost when the proxy is removed below.
    mover.SetPosition(Vec3f(130.0f, 1.0f, 95.0f), 0);
    EXPECT_EQ(proxyNode.GetWorldMatrix().Translation().x, 130.0f);
    mover.GetNode()->Update();
    EXPECT_EQ(mover.GetNode()->GetWorldMatrix().Translation().z, 95.0f);

    mover.SetProxy(Handle_Z());
    EXPECT_EQ(mover.GetWorldPosition().x, 130.0f);
}

TEST_F(LodMoveTest, ALinkedMoverCollidesInItsPartnersQueryWithItsParkedBitsOnForThatCallOnly)
{
    struct Case {
        uint32_t parked;
        uint32_t before;   ///< collision bits already set before the query
        bool queried;
        uint32_t during;
    };
    // Parked bit 0x10 turns on 0x4000 and parked bit 0x20 turns on 0x10000. With nothing parked
    // the linked mover is not queried, even if a collision bit is already on.
    const Case cases[] = {{0x00, 0x4000, false, 0},
                          {0x20, 0, true, 0x10000},
                          {0x10, 0, true, 0x4000},
                          {0x10, 0x10000, true, 0x14000},
                          {0x30, 0, true, 0x14000}};
    for (const Case& c : cases) {
        LodMove_Z carrier;
        PutMover(carrier, Vec3f(100.0f, 0.0f, 100.0f), 0.5f, ownerAgent);
        Handle_Z linkedHandle;
        QueryRecordingMove& linked = NewRecordingMove("LINKED", linkedHandle);
        // Replaces the whole word, so no default flag can add a bit to the result.
        linked.moveFlags = c.parked | c.before;
        carrier.carried = linkedHandle;
        SeadQuery query;
        carrier.RunCollisionQuery(query, 0.02f);
        ASSERT_EQ(linked.queried.size(), c.queried ? 1u : 0u) << c.parked;
        if (c.queried) {
            EXPECT_EQ(linked.queried[0] & 0x14000u, c.during) << c.parked;
            // This also holds for a bit that was on before the call, as in the case that starts
            // with 0x10000: it is cleared, not restored.
            EXPECT_EQ(linked.moveFlags & 0x14000u, 0u) << "both cleared after the call";
        }
        carrier.carried = Handle_Z();
    }
}

TEST_F(LodMoveTest, AProxyCollidesInTheMoversPlaceAndTurnsItsNodeQueryableAgain)
{
    Handle_Z selfHandle;
    QueryRecordingMove& mover = NewRecordingMove("SELF", selfHandle);
    PutMover(mover, Vec3f(100.0f, 0.0f, 100.0f), 0.5f, ownerAgent);
    Handle_Z proxyHandle;
    QueryRecordingMove& proxyMover = NewRecordingMove("PROXY", proxyHandle);
    Node_Z& proxyNode = PutMover(proxyMover, Vec3f(120.0f, 0.0f, 90.0f), 0.5f, Handle_Z());
    mover.SetProxy(proxyHandle);
    // The proxy's node starts with the queryable flag off, so finding it on afterwards shows that
    // the query turned it on.
    proxyNode.flags = (proxyNode.flags & ~Node_Z::kQueryable) | 0x8000u;

    SeadQuery query;
    mover.RunCollisionQuery(query, 0.02f);
    EXPECT_EQ(proxyMover.queried.size(), 1u);
    EXPECT_EQ(mover.queried.size(), 1u) << "only the call itself: the own default query is skipped";
    EXPECT_NE(proxyNode.flags & Node_Z::kQueryable, 0u);

    // The same index with the next generation names the slot but no longer the mover in it. The
    // cast wraps 255 to 0, which still differs from the old value.
    mover.proxy = Handle_Z::Make(proxyHandle.Index(), static_cast<uint8_t>(proxyHandle.Generation() + 1));
    mover.RunCollisionQuery(query, 0.02f);
    EXPECT_EQ(proxyMover.queried.size(), 1u) << "a stale proxy is no proxy";
    EXPECT_EQ(mover.queried.size(), 2u);
}

TEST_F(LodMoveTest, WithoutTheFreeMoveBitTheMoverFollowsThePlainDelta)
{
    LodMove_Z mover;
    PutMover(mover, Vec3f(100.0f, 0.0f, 100.0f), 0.5f, ownerAgent);
    // With this bit off, next is start plus delta, 100 + 1 = 101, and the target twenty units away
    // has no say in it.
    mover.moveFlags &= ~LodMove_Z::kFlagFreeMove;
    const Vec3f start(100.0f, 0.0f, 100.0f);
    Vec3f target(120.0f, 0.0f, 100.0f);
    Vec3f delta(1.0f, 0.0f, 0.0f);
    Vec3f next;
    SeadQuery query;
    mover.MoveWithCollision(query, start, target, delta, next, 0.02f);
    EXPECT_EQ(next.x, 101.0f);
    EXPECT_EQ(target.x, 120.0f) << "the target passes through";
}

TEST_F(LodMoveTest, AClimbEndsOnTheHoldUnlessItsWayUpIsBlocked)
{
    // Hanging at the platform's side (x = 147, top at y = 5), facing into it along +x.
    struct Case {
        float holdY;
        bool climbs;
    };
    // A hold at 4.9 is just under the top at 5, so the mover can get over the edge; at 4.0 it is
    // halfway down the side and the way up is blocked.
    for (const Case c : {Case{4.9f, true}, Case{4.0f, false}}) {
        LodMove_Z mover;
        Node_Z& node = PutMover(mover, Vec3f(146.5f, 3.5f, 150.0f), 0.45f, ownerAgent);
        node.object->bounds[1] = 0.5f;
        mover.moveFlags &= ~LodMove_Z::kFlagConfirmHold;
        mover.moveFlagsHigh |= ObjectMove_Z::kHighHanging;
        const Vec3f platformCentre(150.0f, 4.0f, 150.0f);
        mover.surface.node = platform->GetHandle();
        // Hold points are stored relative to the held node: (146.9, 4.9, 150) becomes (-3.1, 0.9,
        // 0).
        mover.surface.carriedPoint = Vec3f(146.9f, c.holdY, 150.0f) - platformCentre;
        mover.surface.offsetPoint = Vec3f(147.9f, c.holdY, 150.0f) - platformCentre;

        const Vec3f x(146.5f, 3.5f, 150.0f);
        // The result tells whether the climb was made. If so the hanging bit goes off; if not it
        // stays on, so the mover keeps its hold.
        EXPECT_EQ(mover.ClearSurfaceContact(false), c.climbs) << c.holdY;
        EXPECT_EQ((mover.moveFlagsHigh & ObjectMove_Z::kHighHanging) != 0, !c.climbs);
        if (c.climbs) {
            const Vec3f w(147.3f, 5.0f, 150.0f);
            const Vec3f at = mover.GetWorldPosition();
            EXPECT_NEAR((at - w).Length(), 0.0f, 0.001f);
            // The jump onto the platform is kept as a correction from the new place back to the
            // old one: x - w = (-0.8, -1.5, 0).
            EXPECT_NEAR((mover.corrections[4] - (x - w)).Length(), 0.0f, 0.001f);
        } else {
            EXPECT_EQ(mover.GetWorldPosition().x, x.x) << "a blocked climb leaves the mover hanging where it was";
        }
        EXPECT_NE(node.flags & Node_Z::kQueryable, 0u) << "the climb puts the mover back into collision";
    }
}

TEST_F(LodMoveTest, AHardLandingSetsBitFiftyTwoAndPostsEightyFromTheHitNodesAgent)
{
    const Handle_Z groundAgent{0x300};
    agentLink.agents = {ownerAgent, groundAgent};
    platform->SetOwner(groundAgent);
    for (const uint32_t low : {0u, 0x8u}) {
        LodMove_Z mover;
        PutMover(mover, Vec3f(150.0f, 5.0f, 150.0f), 0.5f, ownerAgent);
        agentLink.log.clear();
        MoveHit hit;
        hit.node = platform;
        hit.surfaceLow = low;
        hit.valid = 1;
        mover.OnImpact(hit, Vec3f(150.0f, 5.0f, 150.0f), 0);
        EXPECT_EQ(High(mover, 52), low != 0);
        bool posted = false;
        // Looks for the message anywhere in the log, so others posted by the impact do not matter.
        // The receiver is the mover's agent and the sender is the agent of the node that was hit.
        for (const auto& m : agentLink.log)
            posted |= m == RecordingAgentLink::Message{ownerAgent, 80, groundAgent};
        EXPECT_EQ(posted, low != 0);
    }
}

TEST_F(LodMoveTest, AHitWithFlagBitFiveStartsTheHitNodesAnimation)
{
    // 0x20 is bit five; 0x8, the bit that makes a landing hard in the test above, must start no
    // animation.
    for (const uint32_t low : {0x8u, 0x20u}) {
        agentLink.startedAnims.clear();
        LodMove_Z mover;
        PutMover(mover, Vec3f(150.0f, 5.0f, 150.0f), 0.5f, ownerAgent);
        MoveHit hit;
        hit.node = platform;
        hit.surfaceLow = low;
        hit.valid = 1;
        mover.OnImpact(hit, Vec3f(150.0f, 5.0f, 150.0f), 0);
        EXPECT_EQ(agentLink.startedAnims, low == 0x20u ? std::vector<Handle_Z>{platform->GetHandle()}
                                                       : std::vector<Handle_Z>{}) << low;
    }
}
