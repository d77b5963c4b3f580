/*
 * Tests the contact solver from single forces and impulses up to whole bodies dropped on a floor.
 * Most cases ready a body, place contacts in its records by hand and call one solver function, so
 * the expected number can be worked out on paper. Soft contacts add to the body's force sum, while
 * the others are prepared and then solved as impulses on the velocities. The last test runs the
 * full frame sequence of broad phase, integration and finishing against two real triangles.
 */
#include "engine/physics/ContactSolver.h"

#include "engine/physics/BroadPhase.h"
#include "engine/physics/ContactGeneration.h"
#include "engine/physics/GroupContactGenerator.h"
#include "engine/physics/PhysicIntegrator.h"
#include "engine/physics/PhysicObj_Z.h"
#include "tests/engine/physics/ShapedBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

void ReadyBody(PhysicObj_Z& body, const Vec3f& position)
{
    body.Init();
    body.FirstSetup();
    body.state.position = Vec4f(position, 0.0f);
    body.ClearContactRecords();
}

/// A soft material without damping or friction: spring 0.5 (stiffness 1), no force cap.
ContactMaterial SoftMaterial()
{
    ContactMaterial m;
    m.spring = 0.5f;
    // Far above the depths these tests use, so the contacts stay below their limit unless a test
    // lowers it.
    m.softDepthLimit = 1.0f;
    m.approachDamping = m.separationDamping = m.approachDamping2 = m.separationDamping2 = 1.0f;
    m.maxForce = 1e6f;
    m.loadExponent = 1.0f;
    return m;
}

// Fills the scratch record first and then makes it count with NewContactRecord. The body must hold
// fewer than 256 contacts, as there is no scratch record beyond that. The returned reference
// points into the body's own records, and several tests keep a first one while adding a second, so
// the records must stay in place.
PhysContact& AddContact(PhysicObj_Z& body, const Vec3f& point, const Vec3f& normal, float depth,
                        const ContactMaterial& material, PhysicObj_Z* other = nullptr)
{
    PhysContact* c = body.GetScratchContact();
    c->point = Vec4f(point, 1.0f);
    c->normal = Vec4f(normal, 0.0f);
    c->depth = depth;
    c->material = material;
    c->body = &body;
    c->other = other;
    body.NewContactRecord();
    return body.GetContacts()[body.GetContactCount() - 1];
}

// Linear momentum only; spin is left out.
Vec3f Momentum(const PhysicObj_Z& a, const PhysicObj_Z& b)
{
    return a.state.velocity.Xyz() * a.mass + b.state.velocity.Xyz() * b.mass;
}

} // namespace

TEST(ContactSolver, ASoftContactAtItsDepthLimitGetsNoImpulseAndDampsOnlySeparation)
{
    ContactMaterial m = SoftMaterial();
    m.softDepthLimit = 0.1f;
    m.approachDamping = 0.5f;   // k1 = 1
    float forces[2] = {};
    // One contact exactly at the limit and one just under it. The depths are almost equal, so any
    // large difference in force comes from the damping.
    const float depths[2] = {0.1f, 0.0999f};
    for (int i = 0; i < 2; ++i) {
        PhysicObj_Z body;
        ReadyBody(body, Vec3f(0, 0, 0));
        body.state.velocity = Vec4f(0.0f, -0.3f, 0.0f, 0.0f);   // approaching the ground
        PhysContact& c = AddContact(body, Vec3f(0, 0, 0), Vec3f(0.6f, 0.8f, 0.0f), depths[i], m);
        // Replaces the slower velocity set above. Along the slanted normal the body now approaches
        // at 3 * 0.8 = 2.4.
        body.state.velocity = Vec4f(0.0f, -3.0f, 0.0f, 0.0f);   // fast: no level snap
        ComputeSoftContactForce(c);
        forces[i] = body.forceSum.Length();
        // No contact here needs an impulse, so there is nothing to prepare and the result is
        // false.
        EXPECT_EQ(PrepareContactImpulses(body), false);
    }
    // Stiffness 1 times depth 0.1. The approach counts as 0 in max(vn, 0), so it adds nothing.
    EXPECT_NEAR(forces[0], 0.1f, 1e-6f) << "the spring alone: h = max(vn, 0)";
    EXPECT_GT(forces[1], forces[0] + 1.0f) << "below the limit an approach is damped";
}

TEST(ContactSolver, SlowBodiesFeelALevelNormalBlendedInBetweenHalfAndOne)
{
    // The share runs from 0 at speed 0.5 to 1 at speed 1 and is clamped outside that range: 0.75
    // gives (0.75 - 0.5) / 0.5 = 0.5.
    const struct {
        float speed;
        float share;   ///< how much of the true normal's slant is left
    } cases[] = {{0.3f, 0.0f}, {0.75f, 0.5f}, {1.2f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        PhysicObj_Z body;
        ReadyBody(body, Vec3f(0, 0, 0));
        // Moving along z is at right angles to the normal, so the body has speed but no approach,
        // and damping cannot disturb the direction.
        body.state.velocity = Vec4f(0.0f, 0.0f, c.speed, 0.0f);
        PhysContact& contact = AddContact(body, Vec3f(0, 0, 0), Vec3f(0.5f, 0.8660254f, 0.0f), 0.05f, SoftMaterial());
        ComputeSoftContactForce(contact);
        // At a share of 0.5 this gives (0.25, 0.933, 0), which is no longer of unit length; hence
        // both vectors are normalised before they are compared.
        const Vec3f expected = Vec3f(0.0f, 1.0f, 0.0f) + (Vec3f(0.5f, 0.8660254f, 0.0f) - Vec3f(0, 1, 0)) * c.share;
        const Vec3f direction = body.forceSum / body.forceSum.Length();
        const Vec3f unit = expected / expected.Length();
        EXPECT_NEAR(direction.x, unit.x, 1e-5f);
        EXPECT_NEAR(direction.y, unit.y, 1e-5f);
    }
}

TEST(ContactSolver, AVeryShallowContactPushesWithTheSpringAlone)
{
    ContactMaterial m = SoftMaterial();
    m.depthOffset = 0.01f;
    m.approachDamping = 0.1f;
    PhysicObj_Z body;
    ReadyBody(body, Vec3f(0, 0, 0));
    body.state.velocity = Vec4f(0.0f, -5.0f, 0.0f, 0.0f);
    PhysContact& c = AddContact(body, Vec3f(0, 0, 0), Vec3f(0, 1, 0), 0.00005f, m);
    ComputeSoftContactForce(c);
    // Depth and offset add up to 0.00005 + 0.01, times stiffness 1. An approach at speed 5 with
    // strong damping would show up clearly if it were counted.
    EXPECT_NEAR(body.forceSum.y, 0.01005f, 1e-7f);
}

TEST(ContactSolver, DedupingKeepsContactsOfOpposedNormalsAndZeroesTheShallowerOfAlikeOnes)
{
    const float deg = 3.14159265f / 180.0f;
    // The normals are opposed when the cosine of the angle between them is negative, so 100 and 80
    // degrees lie on either side of the switch.
    for (const float angle : {100.0f, 80.0f}) {
        SCOPED_TRACE(angle);
        PhysicObj_Z body;
        ReadyBody(body, Vec3f(0, 0, 0));
        ContactProbe probe;
        PhysContact& a = AddContact(body, Vec3f(0, 0, 0), Vec3f(0, 1, 0), 0.02f, SoftMaterial());
        // The points are a whole unit apart, yet at 80 degrees the contacts still count as alike:
        // here the normals decide, not the distance.
        PhysContact& b = AddContact(body, Vec3f(1, 0, 0), Vec3f(std::sin(angle * deg), std::cos(angle * deg), 0), 0.03f,
                                    SoftMaterial());
        a.probe = b.probe = &probe;
        DedupeSoftContacts(body);
        EXPECT_FLOAT_EQ(b.depth, 0.03f);
        // The shallower contact stays in the list with depth 0 instead of being removed, so the
        // references and the count remain valid.
        EXPECT_FLOAT_EQ(a.depth, angle > 90.0f ? 0.02f : 0.0f);
    }
}

TEST(ContactSolver, SharingHalvesCoincidentContactsAndLeavesDistantOnesAlone)
{
    std::vector<float> matrix(256 * 256);
    // At 0 the contacts coincide and share fully, 0.02 / 2 = 0.01 each. At 0.15 they are more than
    // a quarter of the diameter apart and keep their depth.
    for (const float apart : {0.0f, 0.15f}) {
        SCOPED_TRACE(apart);
        PhysicObj_Z body;
        ReadyBody(body, Vec3f(0, 0, 0));   // radius 0.2: diameter 0.4, a quarter 0.1
        PhysContact& a = AddContact(body, Vec3f(0, 0, 0), Vec3f(0, 1, 0), 0.02f, SoftMaterial());
        PhysContact& b = AddContact(body, Vec3f(apart, 0, 0), Vec3f(0, 1, 0), 0.02f, SoftMaterial());
        ShareSoftContactDepth(body, matrix.data());
        const float expected = apart == 0.0f ? 0.01f : 0.02f;
        EXPECT_FLOAT_EQ(a.depth, expected);
        EXPECT_FLOAT_EQ(b.depth, expected);
    }
}

TEST(ContactSolver, ABodyRecordsNoContactPast256)
{
    PhysicObj_Z body;
    ReadyBody(body, Vec3f(0, 0, 0));
    for (int i = 0; i < 256; ++i)
        ASSERT_NE(body.NewContactRecord(), nullptr) << i;
    EXPECT_EQ(body.GetContactCount(), 256);
    EXPECT_EQ(body.GetScratchContact(), nullptr);
    PhysContact extra;
    extra.depth = 0.1f;
    // With the records full the contact is dropped: the commit returns null and the count stays at
    // 256.
    EXPECT_EQ(body.CommitContactRecord(extra, nullptr, 7), nullptr);
    EXPECT_EQ(body.GetContactCount(), 256);
}

TEST(ContactSolver, NormalAndFrictionImpulsesBetweenTwoBodiesKeepTheirMomentum)
{
    PhysicObj_Z a;
    PhysicObj_Z b;
    ReadyBody(a, Vec3f(0, 0.3f, 0));
    ReadyBody(b, Vec3f(0.1f, -0.1f, 0.05f));
    b.mass = 0.6f;
    // Mass and inverse mass are separate fields and must be changed together.
    b.inverseMass = 1.0f / b.mass;
    a.state.velocity = Vec4f(0.7f, -2.0f, 0.2f, 0.0f);
    a.state.angularVelocity = Vec4f(0.0f, 0.0f, 1.5f, 0.0f);
    b.state.velocity = Vec4f(-0.3f, 0.5f, 0.0f, 0.0f);
    // Starts from the default material instead of the soft one, so this contact is solved by
    // impulses.
    ContactMaterial rigid;
    rigid.approachDamping = 0.3f;
    rigid.biasRate = 2.0f;
    rigid.frictionA.c[0] = 0.8f;
    rigid.frictionA.c[2] = 0.6f;
    PhysContact& c = AddContact(a, Vec3f(0.05f, 0.1f, 0.0f), Vec3f(0, 1, 0), 0.01f, rigid, &b);
    const Vec3f before = Momentum(a, b);
    // Preparing has to come before solving: it returns true because there is an impulse contact,
    // and it marks the contact for friction.
    ASSERT_TRUE(PrepareContactImpulses(a));
    EXPECT_EQ(c.frictionImpulse, 1);
    SolveFrictionImpulse(c);
    // The normal impulse comes last, so the check that the bodies part sees its result undisturbed
    // by friction.
    SolveNormalImpulse(c);
    const Vec3f after = Momentum(a, b);
    EXPECT_NEAR(after.x, before.x, 1e-5f);
    EXPECT_NEAR(after.y, before.y, 1e-5f);
    EXPECT_NEAR(after.z, before.z, 1e-5f);
    EXPECT_GT(ContactNormalVelocity(c), 0.0f) << "the bodies now part";
}

TEST(ContactSolver, ABallLinkWhoseAnchorsMeetAtRestGivesNoImpulse)
{
    PhysicObj_Z a;
    PhysicObj_Z b;
    ReadyBody(a, Vec3f(0, 0, 0));
    ReadyBody(b, Vec3f(1, 0, 0));
    // The anchors meet at x = 0.5, as 0 + 0.5 on one body and 1 - 0.5 on the other.
    a.links.push_back(BodyLink{Vec3f(0.5f, 0, 0), Vec3f(-0.5f, 0, 0), &b});
    // The link solver is called directly and not through the integrator, so the world inertia is
    // brought up to date by hand.
    a.UpdateWorldInertia();
    b.UpdateWorldInertia();
    SolveBodyLinks(a);
    EXPECT_EQ(a.state.velocity.Xyz().LengthSq(), 0.0f);
    EXPECT_EQ(b.state.velocity.Xyz().LengthSq(), 0.0f);
    EXPECT_EQ(a.state.angularVelocity.Xyz().LengthSq(), 0.0f);
    // The second anchor is now at 0.6, a gap of 0.1, so a has to move towards +x and b towards -x.
    b.state.position.x = 1.1f;   // pulled apart: the link pulls back
    SolveBodyLinks(a);
    EXPECT_GT(a.state.velocity.x, 0.0f);
    EXPECT_LT(b.state.velocity.x, 0.0f);
}

TEST(ContactSolver, LiftingRaisesByTheDeepestUpwardDepthAtMostFiveHundredths)
{
    for (const float deepest : {0.03f, 0.08f}) {
        PhysicObj_Z body;
        ReadyBody(body, Vec3f(0, 1, 0));
        AddContact(body, Vec3f(0, 0, 0), Vec3f(0, 1, 0), 0.01f, SoftMaterial());
        // Only the vertical part of a depth counts: 0.06 along a normal with y = 0.5 raises the
        // body by 0.03. For 0.08 the limit of 0.05 applies.
        AddContact(body, Vec3f(0, 0, 0), Vec3f(0, 0.5f, 0.8660254f), 2.0f * deepest, SoftMaterial());
        // The deepest contact of all, but its normal points down, so it must not take part in the
        // lift.
        AddContact(body, Vec3f(0, 0, 0), Vec3f(0, -1, 0), 0.5f, SoftMaterial());
        LiftOutOfContacts(body);
        EXPECT_NEAR(body.state.position.y, 1.0f + std::fmin(deepest, 0.05f), 1e-6f) << deepest;
    }
}

TEST(ContactSolver, SortingPutsTheDeepestFirst)
{
    std::vector<PhysContact> records(20);
    std::vector<PhysContact*> order;
    for (size_t i = 0; i < records.size(); ++i) {
        // 7 and 20 share no factor, so the depths are the numbers 0 to 19, each once, in mixed
        // order: 0, 7, 14, 1 and so on.
        records[i].depth = static_cast<float>((i * 7) % 20);
        order.push_back(&records[i]);
    }
    // Sorts the pointers; the records themselves stay where they are.
    SortContactsByDepth(static_cast<int32_t>(order.size()), order.data());
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_GE(order[i - 1]->depth, order[i]->depth);
}

namespace {

/// A floor of two triangles meeting along the diagonal x = z, 40 wide, at y = 0: the narrow
/// phase of the engine against it.
class TriangleFloor : public GroupContactGenerator {
public:
    TriangleFloor()
    {
        points.resize(256);
        depths.resize(256);
        matrix.resize(256 * 256);
        // Both workspaces use the same point and depth buffers, so the results of one are lost as
        // soon as the other is filled. The environment also points into this object's members, so
        // the floor must not be copied or moved.
        boxBox.points = boxTriangle.points = points.data();
        boxBox.depths = boxTriangle.depths = depths.data();
        env.boxBox = &boxBox;
        env.boxTriangle = &boxTriangle;
        env.solverMatrix = matrix.data();
        // Both triangles list their corners so that the cross product of their edges points up,
        // towards the falling bodies.
        SetColTriangleVertices(env.triangles.emplace_back().triangle, Vec4f(-20, 0, -20, 1), Vec4f(-20, 0, 20, 1),
                               Vec4f(20, 0, 20, 1));
        SetColTriangleVertices(env.triangles.emplace_back().triangle, Vec4f(-20, 0, -20, 1), Vec4f(20, 0, 20, 1),
                               Vec4f(20, 0, -20, 1));
    }
    // Runs once a frame, ahead of the integrator, which then asks for contacts in every substep.
    void PrepareGroupContacts(PhysicObj_Z* const* bodies, int32_t count) override
    {
        BroadPhaseGroup(bodies, count, env);
    }
    // The leading :: is needed to reach the free function of the same name; without it the call
    // would look up this member instead.
    void GenerateGroupContacts(PhysicObj_Z* const* bodies, int32_t count, bool reduce) override
    {
        ::GenerateGroupContacts(bodies, count, env, reduce);
    }

private:
    std::vector<Vec4f> points;
    std::vector<float> depths;
    std::vector<float> matrix;
    BoxBoxWorkspace boxBox;
    BoxTriangleWorkspace boxTriangle;
    GroupEnvironment env;
};

class FallingBody : public ShapedBody {
public:
    // Scaling by the mass makes the acceleration the same for every body, from 50 to 1200.
    void ApplyExternalForces() override { AddForce(gravity * mass); }
};

struct DropCase {
    const char* body;
    float x;
    float z;
};

TEST(ContactSolver, ABodyDroppedFlatOnAFlatFloorLandsAndRestsWhereItFell)
{
    // Each body falls 1.5 onto the floor, level, from a standstill, and is followed for 2 s.
    const DropCase cases[] = {{"crate", 0.0f, 0.0f},   {"crate", 2.0f, 0.0f},   {"crate", -3.3f, 1.7f},
                              {"crate", 0.25f, -0.4f}, {"prop", 2.0f, 0.0f},    {"prop", 7.1f, 4.2f},
                              {"plank", 1.0f, -1.0f},  {"car", 0.0f, 0.0f},     {"car", 2.0f, 0.0f},
                              {"car", -3.3f, 1.7f}};
    for (const DropCase& drop : cases) {
        const std::string name = drop.body;
        FallingBody body;
        body.Init();
        // The height of the body's centre when it rests on the floor, used for both the start
        // height and the final check.
        float bottom = 0.5f;
        if (name == "crate" || name == "prop") {
            body.AddBox(Vec3f(0.5f, 0.5f, 0.5f));
            body.explicitMass = name == "crate" ? 50.0f : 600.0f;
        } else if (name == "plank") {
            body.AddBox(Vec3f(1.0f, 0.25f, 0.5f));
            body.explicitMass = 80.0f;
            bottom = 0.25f;
        } else {
            // A car: its chassis and four wheel spheres under the chassis' corners.
            body.AddBox(Vec3f(1.0f, 0.25f, 2.0f));
            for (const float wx : {0.9f, -0.9f})
                for (const float wz : {1.5f, -1.5f})
                    body.AddSphere(0.4f, Vec3f(wx, -0.4f, wz));
            body.explicitMass = 1200.0f;
            // The wheel centres are 0.4 below the car's centre and their radius is 0.4, so the car
            // stands on its wheels at 0.8, well clear of the chassis' own 0.25.
            bottom = 0.8f;
        }
        body.FirstSetup();
        body.state.position = Vec4f(drop.x, bottom + 1.5f, drop.z, 0.0f);
        body.ClearContactRecords();
        TriangleFloor floor;
        PhysicObj_Z* bodies[] = {&body};
        constexpr float kFrame = 0.02f;
        // 100 frames of 0.02 make up the 2 seconds.
        for (int frame = 0; frame < 100; ++frame) {
            // The order within a frame matters: the step is prepared, the broad phase gathers what
            // is near, the integrator runs its substeps on that, and finishing closes the frame.
            body.PrepareStep(kFrame);
            floor.PrepareGroupContacts(bodies, 1);
            IntegrateBodies(bodies, 1, kFrame, body.EstimateSubstep(true, kFrame), &floor);
            body.FinishStep(kFrame);
        }
        const Vec3f p = body.state.position.Xyz();
        const float drift = std::hypot(p.x - drop.x, p.z - drop.z);
        // The angle of a rotation is twice the arc cosine of w. The absolute value is taken
        // because q and -q are the same rotation, and the minimum keeps rounding above 1 from
        // turning the result into NaN.
        const float turn = 2.0f * std::acos(std::fmin(std::fabs(body.state.orientation.w), 1.0f)) * 57.29578f;
        const std::string where = name + " at " + std::to_string(drop.x) + ", " + std::to_string(drop.z);
        EXPECT_NEAR(p.y, bottom, 0.01f) << where << ": rests on the floor";
        // Gravity acts straight down and the landing is level, so any sideways drift or turn can
        // only come from the contacts.
        EXPECT_LT(drift, 0.001f) << where;
        EXPECT_LT(turn, 0.1f) << where << " (degrees)";
        EXPECT_LT(body.state.angularVelocity.Xyz().Length(), 0.01f) << where;
    }
}

} // namespace
