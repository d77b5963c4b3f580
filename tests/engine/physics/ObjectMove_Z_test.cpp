/*
 * Puts ObjectMove_Z through its steps one at a time, from reset and frame scheduling to the ground
 * probe, carrying surfaces and pushes. PutMover from the shared fixture ties a mover to a node;
 * floorBox then records the rays cast at it, and agentLink the messages and pushes. Small
 * subclasses count or redirect virtual steps, and scene objects answer with fixed geometry, so
 * expected values can be worked out by hand. A node that is moved or scaled gets an Update before
 * the mover is queried.
 */
#include "engine/physics/ObjectMove_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "tests/support/MoverScene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

/// A mover that counts what its steps call.
class CountingMove : public ObjectMove_Z {
public:
    void CollideWithObjectsMasked(Handle_Z, int32_t) override { ++objectCollisions; }
    // Counts first and then runs the base version, so the mover still reacts to the impact as
    // usual.
    bool OnImpact(const MoveHit& hit, const Vec3f& position, int32_t flag) override
    {
        ++impacts;
        return ObjectMove_Z::OnImpact(hit, position, flag);
    }
    int objectCollisions = 0;
    int impacts = 0;
};

/// A level-of-detail object with the four named spheres.
class NamedSpheresObject : public NodeObject_Z {
public:
    NamedSpheresObject() { type = static_cast<uint16_t>(ObjectType::Lod); }
    // The index of the matching name goes into the centre's height, so y tells which sphere was
    // found: DURL 2, DUR_ADD 3, COLLECT 4, STRENGTH 5. Reordering the names changes the heights
    // the tests expect.
    bool FindNamedSphere(uint32_t key, Sphere& out) const override
    {
        const char* names[] = {"DURL", "DUR_ADD", "COLLECT", "STRENGTH"};
        for (int i = 0; i < 4; ++i)
            if (key == NameKeyOf(names[i])) {
                out = Sphere{Vec3f(1.0f, 2.0f + static_cast<float>(i), 3.0f), 0.5f};
                return true;
            }
        return false;
    }
};

/// A display instance that records the ground effects it is handed.
class GroundEffectInstance : public ObjectDatas_Z {
public:
    // Records the call without running the base effect. Point and time step are copied, so they
    // stay readable after the hit record is gone.
    void ApplyGroundEffect(const MoveHit& ground, float dt) override
    {
        ++effects;
        lastGround = ground.ray.point;
        lastDt = dt;
    }
    int effects = 0;
    Vec3f lastGround;
    float lastDt = 0.0f;
};

/// A level-of-detail mover whose kind 3 sphere is the body sphere, so that it runs the ground probe.
class LodProbeMove : public ObjectMove_Z {
public:
    // Kind 3 names no sphere on a level-of-detail object, and without one the probe is skipped.
    // The other kinds pass through unchanged.
    bool QueryContacts(Sphere& out, int32_t kind, int32_t ignored) override
    {
        return ObjectMove_Z::QueryContacts(out, kind == 3 ? kSphereBody : kind, ignored);
    }
};

/// A curved surface whose patch points lie 0.5 above its patch coordinates.
class PatchSurfaceObject : public NodeObject_Z {
public:
    // Only face 3 has a patch; any other face returns false and leaves out untouched.
    bool GetPatchPoint(int32_t face, float u, float v, Vec3f& out) override
    {
        if (face != 3)
            return false;
        out = Vec3f(u, 0.5f, v);
        return true;
    }
};

} // namespace

using ObjectMoveTest = MoverSceneTest;

// Starting with every bit set shows which ones survive a reset. 0xc is bits 2 and 3, which are
// kept; 0x3c000 is bits 14 to 17, which are set each time. A height of -1 means that the height is
// unknown.
TEST_F(ObjectMoveTest, ReinitKeepsBitsTwoAndThreeAndSetsTheProbeBits)
{
    CountingMove move;
    PutMover(move, Vec3f(100.0f, 1.0f, 100.0f), 0.5f, Handle_Z());
    EXPECT_EQ(move.moveFlags, 0x3c000u);
    EXPECT_FLOAT_EQ(move.heightAboveGround, -1.0f);
    move.moveFlags = 0xFFFFFFFFu;
    move.moveFlagsHigh = 0xFFFFFFFFu;
    move.heightAboveGround = 3.0f;
    move.touchCount = 4;
    move.Reinit();
    EXPECT_EQ(move.moveFlags, 0xcu | 0x3c000u);
    EXPECT_EQ(move.moveFlagsHigh, 0u);
    EXPECT_FLOAT_EQ(move.heightAboveGround, -1.0f);
    EXPECT_EQ(move.touchCount, 0);
}

// With period 4 and phase 1 the pass runs on frames that leave a remainder of 1 when divided by 4,
// so 1, 5 and 9 out of 0 to 11.
TEST_F(ObjectMoveTest, ObjectCollisionRunsOnlyOnTheFramesOfItsPeriodAndPhase)
{
    CountingMove move;
    PutMover(move, Vec3f(100.0f, 1.0f, 100.0f), 0.5f, Handle_Z());
    // Assigned, not or-ed in: this also drops bits 14 to 17 from Init, so object collision is the
    // one feature switched on.
    move.moveFlags = ObjectMove_Z::kFlagCollidesWithObjects;
    move.periods[0] = 4;
    move.phases[0] = 1;
    SeadQuery query;
    std::vector<uint32_t> ran;
    // The frame counter is global, so it is put back after the loop for tests that run later in
    // the same process.
    const uint32_t savedFrame = gData.frameCounter;
    for (uint32_t frame = 0; frame < 12; ++frame) {
        gData.frameCounter = frame;
        const int before = move.objectCollisions;
        move.MoveStep(query, Vec3f(), Vec3f(), Vec3f(), 0.02f, 0);
        if (move.objectCollisions != before)
            ran.push_back(frame);
    }
    gData.frameCounter = savedFrame;
    EXPECT_EQ(ran, (std::vector<uint32_t>{1, 5, 9}));
    EXPECT_TRUE(ObjectMove_Z::RunsThisFrame(0, 0, 7)) << "period 0 runs every frame";
}

// The sphere's centre sits one radius above the node, so scale 2 turns both the height and the
// radius from 0.75 into 1.5, whatever kind is asked for.
TEST_F(ObjectMoveTest, AMoverWithoutLevelsOfDetailUsesItsBoundingSphereForEveryKind)
{
    CountingMove move;
    Node_Z& node = PutMover(move, Vec3f(10.0f, 0.0f, 20.0f), 0.75f, Handle_Z());
    node.SetScale(2.0f);
    node.Update();
    for (int32_t kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        Sphere sphere;
        ASSERT_TRUE(move.QueryContacts(sphere, kind, 0));
        EXPECT_NEAR(sphere.centre.x, 10.0f, 1e-5f);
        EXPECT_NEAR(sphere.centre.y, 1.5f, 1e-5f);
        EXPECT_NEAR(sphere.centre.z, 20.0f, 1e-5f);
        EXPECT_NEAR(sphere.radius, 1.5f, 1e-5f);
    }
}

// Each kind uses the node's matrix in its own way. At (10, 0, 20) with scale 2, the body sphere
// drops its local x of 1 and gets y = 2 * 2 = 4. The touch sphere adds its offset unscaled, 10 + 1
// = 11 and 0 + 4 = 4, and keeps radius 0.5. The push sphere gets y = 5 * 2 = 10, and its radius
// doubles to 1, as the body sphere's does.
TEST_F(ObjectMoveTest, LevelOfDetailMoversFindTheirNamedSpheres)
{
    CountingMove move;
    Node_Z& node = PutMover(move, Vec3f(10.0f, 0.0f, 20.0f), 0.75f, Handle_Z());
    NamedSpheresObject lod;
    node.SetObject(&lod);
    node.SetScale(2.0f);
    node.Update();
    Sphere body;
    ASSERT_TRUE(move.QueryContacts(body, ObjectMove_Z::kSphereBody, 0));
    EXPECT_NEAR(body.centre.x, 10.0f, 1e-5f) << "the body sphere keeps only its height";
    EXPECT_NEAR(body.centre.y, 4.0f, 1e-5f);
    EXPECT_NEAR(body.radius, 1.0f, 1e-5f);
    Sphere collect;
    ASSERT_TRUE(move.QueryContacts(collect, ObjectMove_Z::kSphereCollect, 0));
    EXPECT_NEAR(collect.centre.x, 11.0f, 1e-5f) << "the touch sphere is not scaled";
    EXPECT_NEAR(collect.centre.y, 4.0f, 1e-5f);
    EXPECT_NEAR(collect.radius, 0.5f, 1e-5f);
    Sphere strength;
    ASSERT_TRUE(move.QueryContacts(strength, ObjectMove_Z::kSphereStrength, 0));
    EXPECT_NEAR(strength.centre.y, 10.0f, 1e-5f) << "the push sphere goes through the whole matrix";
    EXPECT_NEAR(strength.radius, 1.0f, 1e-5f);
    Sphere none;
    EXPECT_FALSE(move.QueryContacts(none, 3, 0)) << "kind 3 names no sphere, so such movers never probe";
    move.moveFlags |= ObjectMove_Z::kFlagProbeWanted;
    SeadQuery query;
    move.RunCollisionQuery(query, 0.02f);
    EXPECT_TRUE(floorBox.rays.empty());
    // The object is a local of this test and the node is not, so the node must let go of it first.
    node.SetObject(nullptr);
}

// From 13 the first segment ends at 11, and eight more of one unit reach 3: nine rays, with the
// floor at 0 never touched.
TEST_F(ObjectMoveTest, AnUnknownHeightSearchesTwoUnitsFirstThenUnitStepsDownToTen)
{
    CountingMove move;
    // Sphere centre 12.4 + 0.5 raised by 0.1: the search runs from 13 to 3, above the floor.
    PutMover(move, Vec3f(100.0f, 12.4f, 100.0f), 0.5f, Handle_Z());
    SeadQuery query;
    move.RunCollisionQuery(query, 0.02f);
    ASSERT_EQ(floorBox.rays.size(), 9u);
    EXPECT_NEAR(floorBox.rays.front().length, 2.0f, 1e-5f);
    EXPECT_NEAR(floorBox.rays.front().origin.y, 13.0f, 1e-5f);
    for (size_t i = 1; i < floorBox.rays.size(); ++i)
        EXPECT_NEAR(floorBox.rays[i].length, 1.0f, 1e-5f);
    const Segment& last = floorBox.rays.back();
    EXPECT_NEAR(last.origin.y - last.length, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(move.heightAboveGround, -1.0f) << "nothing within reach";

    floorBox.rays.clear();
    Node_Z& lower = *move.GetNode();
    // The start is now 7.9 + 0.5 + 0.1 = 8.5. The first segment ends at 6.5 and the seventh unit
    // step, from 0.5 to -0.5, meets the floor, which makes eight rays. The height is measured from
    // that start, not from the node, hence 8.5.
    lower.SetPosition(Vec3f(100.0f, 7.9f, 100.0f));
    lower.Update();
    move.RunCollisionQuery(query, 0.02f);
    EXPECT_EQ(floorBox.rays.size(), 8u) << "the first segment that hits ends the search";
    EXPECT_NEAR(move.heightAboveGround, 8.5f, 1e-4f);
    EXPECT_EQ(SharedRayHit.valid, 0) << "the probe clears the shared record at its end";
}

// The last shared hit replaces a new ray when it is near and its surface has a steady bit, 0x2 in
// the low word or 0x400 in the high one. The third case lacks the bit and the fourth is 0.25 away,
// so both cast. The point lies 2 below the node in each case, so that height difference does not
// count against it.
TEST_F(ObjectMoveTest, ARepeatNearTheLastSteadyGroundCastsNoRay)
{
    CountingMove move;
    PutMover(move, Vec3f(100.0f, 2.0f, 100.0f), 0.5f, Handle_Z());
    SeadQuery query;
    struct Case {
        float dx;
        uint32_t low;
        uint32_t high;
        bool casts;
    };
    const Case cases[] = {{0.1f, 0x2, 0, false}, {0.0f, 0, 0x400, false}, {0.1f, 0, 0, true}, {0.25f, 0x2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.low << " " << c.high);
        floorBox.rays.clear();
        // The record is filled again for each case, because a probe that casts clears it at its
        // end.
        SharedRayHit.Reset();
        SharedRayHit.valid = 1;
        SharedRayHit.ray.point = Vec3f(100.0f + c.dx, 0.0f, 100.0f);
        SharedRayHit.surfaceLow = c.low;
        SharedRayHit.surfaceHigh = c.high;
        move.RunCollisionQuery(query, 0.02f);
        EXPECT_EQ(!floorBox.rays.empty(), c.casts);
    }
}

// Surface bit 0x40 gives mark A and 0x80 gives mark B. With both set, 0xC0, A wins; with neither,
// 0x2, both marks go. The last case lacks the ground mark flag, so a hit leaves the marks as they
// were.
TEST_F(ObjectMoveTest, TheGroundProbeHandsTheGroundMarksAndPointToTheDisplayInstance)
{
    CountingMove move;
    Node_Z& node = PutMover(move, Vec3f(100.0f, 1.0f, 100.0f), 0.5f, Handle_Z());
    GroundEffectInstance instance;
    node.datas = &instance;
    SeadQuery query;
    struct Case {
        uint32_t moveFlags;
        uint32_t surfaceLow;
        uint32_t marksBefore;
        uint32_t marksAfter;
    };
    constexpr uint32_t a = ObjectDatas_Z::kGroundMarkA;
    constexpr uint32_t b = ObjectDatas_Z::kGroundMarkB;
    const Case cases[] = {
        {ObjectMove_Z::kFlagGroundMarks, 0x40, b, a},     {ObjectMove_Z::kFlagGroundMarks, 0xC0, 0, a},
        {ObjectMove_Z::kFlagGroundMarks, 0x80, a, b},     {ObjectMove_Z::kFlagGroundMarks, 0x2, a | b, 0},
        {ObjectMove_Z::kFlagProbeWanted, 0x40, a | b, a | b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moveFlags << " " << c.surfaceLow);
        move.moveFlags = c.moveFlags;
        // The mover keeps its height between queries; -1 makes each case search from an unknown
        // height instead of the last result.
        move.heightAboveGround = -1.0f;
        floorBox.surfaceLow = c.surfaceLow;
        instance.SetFlags(c.marksBefore | 0x1);
        move.RunCollisionQuery(query, 0.02f);
        EXPECT_EQ(instance.GetFlags(), c.marksAfter | 0x1) << "only the two marks change";
        EXPECT_NEAR(instance.groundPoint.y, 0.0f, 1e-5f);
        EXPECT_EQ(instance.effects, 0) << "the ground effect is for level-of-detail meshes";
    }

    // From about 20.6 even a full ten-unit search ends at 10.6, above the floor. The probe flag
    // alone kept the marks on a hit, but a miss clears them under the same flag.
    node.SetPosition(Vec3f(100.0f, 20.0f, 100.0f));
    node.Update();
    move.moveFlags = ObjectMove_Z::kFlagProbeWanted;
    instance.SetFlags(a | b);
    move.RunCollisionQuery(query, 0.02f);
    EXPECT_EQ(instance.GetFlags(), 0u) << "no ground within reach clears the marks";
    node.datas = nullptr;
    floorBox.surfaceLow = 0;
}

// The body sphere is at y = 1 + 2 = 3, so the floor is within reach. The mark flag alone brings no
// effect call. The second query uses 0.04 instead of 0.02, so lastDt shows which time step was
// handed on.
TEST_F(ObjectMoveTest, TheGroundEffectGoesToLevelOfDetailMeshesWithBitSeventeen)
{
    LodProbeMove move;
    Node_Z& node = PutMover(move, Vec3f(100.0f, 1.0f, 100.0f), 0.5f, Handle_Z());
    NamedSpheresObject lod;
    node.SetObject(&lod);
    node.Update();
    GroundEffectInstance instance;
    node.datas = &instance;
    SeadQuery query;
    move.moveFlags = ObjectMove_Z::kFlagGroundMarks;
    move.RunCollisionQuery(query, 0.02f);
    EXPECT_EQ(instance.effects, 0);
    move.moveFlags = ObjectMove_Z::kFlagGroundEffect;
    move.RunCollisionQuery(query, 0.04f);
    ASSERT_EQ(instance.effects, 1);
    EXPECT_NEAR(instance.lastGround.y, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(instance.lastDt, 0.04f);
    node.datas = nullptr;
    node.SetObject(nullptr);
}

// The patch supplies the point only if the node has 0x4000, the surface has 0x100000 and the patch
// knows the face. Each later row takes away one of the three and gets the stored point back.
TEST_F(ObjectMoveTest, ACurvedSurfaceContactTakesItsCarriedPointFromThePatch)
{
    CountingMove move;
    PutMover(move, Vec3f(100.0f, 1.0f, 100.0f), 0.5f, Handle_Z());
    Node_Z& ground = MakeNode("CURVED");
    PatchSurfaceObject patch;
    ground.SetObject(&patch);
    move.surface.node = ground.GetHandle();
    // Set once before the loop, so the later rows would also fail if the first row's patch point
    // were written back into the stored contact.
    move.surface.carriedPoint = Vec3f(9.0f, 9.0f, 9.0f);
    move.surface.patchU = 0.25f;
    move.surface.patchV = 0.75f;
    struct Case {
        uint32_t nodeFlags;
        uint32_t surfaceHigh;
        int32_t face;
        bool recomputed;
    };
    const Case cases[] = {{0x4000, 0x100000, 3, true},
                          {0, 0x100000, 3, false},
                          {0x4000, 0, 3, false},
                          {0x4000, 0x100000, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nodeFlags << " " << c.surfaceHigh << " " << c.face);
        ground.flags = (ground.flags & ~0x4000u) | c.nodeFlags;
        move.surface.surfaceHigh = c.surfaceHigh;
        move.surface.faceIndex = c.face;
        Vec3f point;
        Vec3f carried;
        Vec3f offset;
        Vec3f forward;
        EXPECT_EQ(move.GetSurfaceContact(point, carried, offset, forward), &ground);
        const Vec3f expected = c.recomputed ? Vec3f(0.25f, 0.5f, 0.75f) : Vec3f(9.0f, 9.0f, 9.0f);
        EXPECT_NEAR((carried - expected).Length(), 0.0f, 1e-6f);
    }
    ground.SetObject(nullptr);
}

// The ground is at 0, so -0.5 is an impact, while a mover exactly on the floor takes none. The
// ground-found bit is set in all three cases: it reports the find, not the impact.
TEST_F(ObjectMoveTest, ProbeGroundCallsOnImpactOnlyStrictlyBelowTheGround)
{
    const struct {
        float y;
        int impacts;
    } cases[] = {{-0.5f, 1}, {0.0f, 0}, {0.5f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        CountingMove move;
        PutMover(move, Vec3f(100.0f, c.y, 100.0f), 0.5f, Handle_Z());
        SeadQuery query;
        move.ProbeGround(query, Vec3f(100.0f, c.y, 100.0f));
        EXPECT_EQ(move.impacts, c.impacts);
        EXPECT_NE(move.moveFlagsHigh & ObjectMove_Z::kHighGroundFound, 0u);
    }
}

// The mover stands 1 along x from the platform's origin. The quarter turn about y swings that
// offset to -1 along z, and with the origin moved to z 152 the point lands at 151, one past its
// old 150. Hence the displacement (0, 0, 1).
TEST_F(ObjectMoveTest, AMoverOnThePlatformFollowsItsTranslationAndRotation)
{
    CountingMove move;
    const Vec3f standing(151.0f, 5.1f, 150.0f);
    PutMover(move, standing, 0.5f, Handle_Z());
    SeadQuery query;
    Vec3f out;
    Vec3f a;
    Vec3f b;
    // The contact has to be recorded before the platform moves, since the carried distance is
    // measured from the pose at this moment.
    move.ApplyHit(out, query, standing, Vec3f(), a, b, 0, false);
    ASSERT_EQ(move.surface.node, platform->GetHandle()) << "a carrier node under the mover is recorded";

    platform->SetRotation(Vec3f(151.0f, 4.0f, 152.0f), Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), 1.5707964f));
    platform->Update();
    move.moveFlagsHigh |= ObjectMove_Z::kHighFollowRotation;
    Vec3f displacement;
    Vec3f correction;
    Vec3f target;
    move.ApplyHitImpulse(displacement, standing, correction, target);
    EXPECT_NEAR(displacement.x, 0.0f, 1e-4f);
    EXPECT_NEAR(displacement.y, 0.0f, 1e-4f);
    EXPECT_NEAR(displacement.z, 1.0f, 1e-4f);
    // Turning a vector tests the rotation itself; a quaternion and its negative are the same turn,
    // so comparing components could mislead.
    const Vec3f turned = Quat::RotateVector(move.surfaceRotationDelta, Vec3f(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(turned.x, 1.0f, 1e-4f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-4f);
    EXPECT_NE(move.moveFlags & ObjectMove_Z::kFlagSurfaceMoved, 0u);

    // With no contact nothing is carried. The variable still holds (0, 0, 1) from the call above,
    // so the zero shows that it is written in this case too.
    move.ClearSurfaceContact(true);
    move.ApplyHitImpulse(displacement, standing, correction, target);
    EXPECT_FLOAT_EQ(displacement.Length(), 0.0f);
    EXPECT_FLOAT_EQ(move.surfaceRotationDelta.w, 1.0f);
}

// The drop keeps x and z of the given point and lowers y from 3 to 0; where the node stood before
// does not matter.
TEST_F(ObjectMoveTest, PlaceOnGroundPutsTheMoverOnTheFloorUnderItsStartPoint)
{
    CountingMove move;
    Node_Z& node = PutMover(move, Vec3f(0.0f, 0.0f, 0.0f), 0.5f, Handle_Z());
    move.moveFlags = 0;
    move.PlaceOnGround(world0, Vec3f(90.0f, 3.0f, 95.0f), Quat());
    const Vec3f placed = node.GetWorldMatrix().Translation();
    EXPECT_NEAR(placed.x, 90.0f, 1e-4f);
    EXPECT_NEAR(placed.y, 0.0f, 1e-4f);
    EXPECT_NEAR(placed.z, 95.0f, 1e-4f);
    EXPECT_NE(node.flags & Node_Z::kQueryable, 0u) << "the collision bit comes back";
}

// The thrown bit is the condition for the message and is cleared by the same call, so one stop
// posts one message. That call also zeroes the velocity.
TEST_F(ObjectMoveTest, NotifyStoppedPostsSixtyNineOnlyWhileThrown)
{
    const Handle_Z agent(0x1234);
    agentLink.agents.push_back(agent);
    CountingMove move;
    PutMover(move, Vec3f(100.0f, 1.0f, 100.0f), 0.5f, agent);
    move.velocity = Vec3f(1.0f, 2.0f, 3.0f);
    move.NotifyStopped();
    EXPECT_TRUE(agentLink.log.empty());
    move.moveFlagsHigh |= ObjectMove_Z::kHighThrown;
    move.NotifyStopped();
    ASSERT_EQ(agentLink.log.size(), 1u);
    EXPECT_EQ(agentLink.log[0].key, 69);
    EXPECT_EQ(agentLink.log[0].sender, move.GetHandle());
    EXPECT_EQ(move.moveFlagsHigh & ObjectMove_Z::kHighThrown, 0u);
    EXPECT_FLOAT_EQ(move.velocity.Length(), 0.0f);
}

// In these cases the strength is 20 times the distance moved or the sphere's radius, whichever is
// greater: a move of 3 gives 60, while 0.5 is less than the radius 2 and gives 40. An agent
// without a player is skipped and the walk goes on, but a box owned by neither kind of agent ends
// it, so box 2 of the last case gets no push.
TEST_F(ObjectMoveTest, TheStrengthSpherePushesTheAnimatedAgentsItBrushesPastUntilAHitThatIsNone)
{
    // The mover's sphere (radius 2 around (300, 12, 300), away from the floor) reaches the boxes set
    // in a row beside it, taken in the case's order; each box is owned as the case says.
    enum class Owner { WithPlayer, WithoutPlayer, NotAnimated };
    struct Case {
        const char* name;
        std::vector<Owner> owners;
        float moved;
        std::vector<int> pushed;
        float strength;
    };
    const Case cases[] = {
        {"every animated agent brushed past", {Owner::WithPlayer, Owner::WithPlayer}, 3.0f, {0, 1}, 60.0f},
        {"a short move pushes with the radius", {Owner::WithPlayer}, 0.5f, {0}, 40.0f},
        {"an agent without a player is passed over", {Owner::WithoutPlayer, Owner::WithPlayer}, 3.0f, {1}, 60.0f},
        {"the walk ends at the first other hit",
         {Owner::WithPlayer, Owner::NotAnimated, Owner::WithPlayer}, 3.0f, {0}, 60.0f},
    };
    // Kept outside the loop with one set per case, so that box objects outlive the case whose
    // nodes use them.
    std::array<std::array<MoverBoxObject, 3>, std::size(cases)> boxSets;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        agentLink.withPlayer.clear();
        agentLink.withoutPlayer.clear();
        agentLink.pushes.clear();
        CountingMove move;
        PutMover(move, Vec3f(300.0f, 10.0f, 300.0f), 2.0f, Handle_Z());
        std::array<MoverBoxObject, 3>& boxes = boxSets[k];
        // A grid cell lists its latest entry first: the boxes go in from the last to the first.
        std::vector<Node_Z*> nodes(c.owners.size());
        for (size_t i = c.owners.size(); i-- > 0;) {
            const std::string name = "BOX" + std::to_string(i);
            Node_Z& node = PutBox(name.c_str(), boxes[i], Vec3f(299.4f + 0.6f * static_cast<float>(i), 12.0f, 301.2f),
                                  Vec3f(0.25f, 0.25f, 0.25f));
            const Handle_Z owner = Handle_Z::Make(40 + static_cast<uint32_t>(i), 1);
            node.SetOwner(owner);
            if (c.owners[i] == Owner::WithPlayer)
                agentLink.withPlayer.push_back(owner);
            else if (c.owners[i] == Owner::WithoutPlayer)
                agentLink.withoutPlayer.push_back(owner);
            nodes[i] = &node;
        }
        SeadQuery query;
        const Vec3f start(300.0f, 10.0f, 300.0f);
        move.MoveStep(query, start, start, start + Vec3f(c.moved, 0.0f, 0.0f), 0.02f, 0);
        std::vector<std::pair<Handle_Z, float>> expected;
        for (int i : c.pushed)
            expected.push_back({nodes[static_cast<size_t>(i)]->ownerHandle, c.strength});
        EXPECT_EQ(agentLink.pushes, expected);
        for (Node_Z* node : nodes) {
            EXPECT_EQ(node->flags & kSeadQueryMarkBit, 0u);
            // Takes the box out of the grid; otherwise the next case, set in the same place, would
            // meet it as well.
            node->UnlinkSeads();
        }
        move.GetNode()->UnlinkSeads();
    }
}

// The two steps differ only in bit 15. Start and target are equal, so a mover that stands still
// pushes too.
TEST_F(ObjectMoveTest, OnlyBitFifteenPushes)
{
    MoverBoxObject box;
    Node_Z& node = PutBox("BOX", box, Vec3f(300.0f, 12.0f, 301.0f), Vec3f(0.25f, 0.25f, 0.25f));
    node.SetOwner(Handle_Z::Make(40, 1));
    agentLink.withPlayer.push_back(node.ownerHandle);
    CountingMove move;
    PutMover(move, Vec3f(300.0f, 10.0f, 300.0f), 2.0f, Handle_Z());
    SeadQuery query;
    const Vec3f start(300.0f, 10.0f, 300.0f);
    EXPECT_NE(move.moveFlags & ObjectMove_Z::kFlagPushDynamics, 0u) << "Init sets bits 14 to 17";
    move.moveFlags &= ~ObjectMove_Z::kFlagPushDynamics;
    move.MoveStep(query, start, start, start, 0.02f, 0);
    EXPECT_TRUE(agentLink.pushes.empty()) << "bit 15 is off";
    move.moveFlags |= ObjectMove_Z::kFlagPushDynamics;
    move.MoveStep(query, start, start, start, 0.02f, 0);
    EXPECT_EQ(agentLink.pushes.size(), 1u);
}
