/*
 * Tests picking up, carrying and taking hold with level-of-detail movers in a small scene. A throw
 * hit queries for a nearby object and picks it, the carried object then follows a curve to a bone
 * of the carrier's skeleton, and the agents involved are told by numbered messages that a
 * recording link logs. Movers and skeletons are made through the class manager because they refer
 * to one another by handle. In a frame the carry timer advances first and the object moves when
 * the carrier is placed, so the order of those calls matters.
 */
#include "engine/physics/LodMove_Z.h"

#include "engine/scene/MoveHit.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "tests/support/MathsExpect.h"
#include "tests/support/MoverScene.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

/// A skeleton instance of a given bone count whose every bone sits at (0, 1, 0.5).
class FakeBones : public ObjectDatas_Z {
public:
    int32_t GetBoneCount() override { return count; }
    bool GetBoneTransform(int32_t index, Vec3f& position, Quat& rotation) override
    {
        if (index < 0 || index >= count)
            return false;
        position = Vec3f(0.0f, 1.0f, 0.5f);
        rotation = Quat();
        return true;
    }
    int32_t count = 18;
};

// Shared by the whole file because the objects have no link to the fixture; the fixture's
// constructor empties it so that visits from an earlier test do not count.
std::vector<Node_Z*> carryVisits;

/// A carryable object: answers the pick-up sphere with the distance to its node and logs the
/// order in which the query visits it.
class CarryableObject : public NodeObject_Z {
public:
    bool CollideSphere(const ObjectTestArgs& args) override
    {
        carryVisits.push_back(args.node);
        const auto& sphere = *static_cast<const Sphere*>(args.shape);
        // Measured from the sphere's centre to the node's origin, so objects placed evenly around
        // the centre report equal distances.
        args.report->nearest->ray.distance = (sphere.centre - args.node->GetWorldMatrix().Translation()).Length();
        args.report->nearest->valid = 1;
        return true;
    }
};

} // namespace

class LodMoveCarryTest : public MoverSceneTest {
protected:
    LodMoveCarryTest()
    {
        classes.RegisterClass("ObjectThrow_Z", "LodMove_Z", &ConstructForTest<LodMove_Z>);
        classes.RegisterClass("ResourceObject_Z", "FakeBones", &ConstructForTest<FakeBones>);
        agentLink.agents = {carrierAgent, objectAgent, otherAgent};
        carryVisits.clear();
    }

    /// A registered level-of-detail mover on its own node at position, owned by agent.
    LodMove_Z& MakeLod(const char* name, const Vec3f& position, Handle_Z agent, NodeObject_Z* object = nullptr)
    {
        const Handle_Z handle = classes.NewNamedObject(NameKeyOf("LodMove_Z"), NameKeyOf(name));
        auto* mover = dynamic_cast<LodMove_Z*>(classes.Resolve(handle));
        EXPECT_NE(mover, nullptr);
        Node_Z& node = MakeNode(name);
        Node_Z::AttachTo(node.GetHandle(), root, false);
        node.SetPosition(position);
        node.SetObject(object != nullptr ? object : &MakeObject(name, 0.5f));
        node.SetOwner(agent);
        node.Update();
        node.SetWorld(0);
        mover->Init();
        const Handle_Z nodeHandle = node.GetHandle();
        // This owner is the node the mover drives, not the agent; the agent was set on the node
        // above.
        mover->SetOwner(&nodeHandle);
        // Pairs the agent with the mover's handle in the link. The pick-up cases empty this list
        // first, since each case reuses the same three agents.
        agentLink.movers.emplace_back(agent, handle);
        return *mover;
    }

    // Creates the skeleton through the class manager, since the mover refers to it by handle, and
    // sets the bone count that decides whether carrying works: 18 is enough, 17 is not.
    FakeBones& GiveBones(LodMove_Z& mover, int32_t count)
    {
        const Handle_Z handle = classes.NewNamedObject(NameKeyOf("FakeBones"), NameKeyOf("BONES"));
        auto* bones = dynamic_cast<FakeBones*>(classes.Resolve(handle));
        bones->count = count;
        mover.skeletonInstance = handle;
        return *bones;
    }

    /// One frame of the carrier: its timer grows, then it is placed where it stands.
    static void Frame(LodMove_Z& carrier, float dt)
    {
        SeadQuery query;
        carrier.ExcludeFromCollision(dt);
        carrier.RestoreCollision(query);
        carrier.SetPosition(carrier.GetWorldPosition(), 0);
    }

    // Counts the logged messages with this key, whoever sent or received them.
    int Count(int32_t key) const
    {
        int n = 0;
        for (const auto& m : agentLink.log)
            n += m.key == key ? 1 : 0;
        return n;
    }

    const Handle_Z carrierAgent{0x100};
    const Handle_Z objectAgent{0x200};
    const Handle_Z otherAgent{0x300};
};

TEST_F(LodMoveCarryTest, TheCarriedObjectFollowsTheCurveToTheHandBoneThenSitsThere)
{
    LodMove_Z& carrier = MakeLod("CARRIER", Vec3f(100.0f, 0.0f, 100.0f), carrierAgent);
    LodMove_Z& object = MakeLod("BOX", Vec3f(102.0f, 0.0f, 100.0f), objectAgent);
    GiveBones(carrier, 18);
    carrier.Carry(object.GetHandle());
    // The carrier is not rotated, so the hand is its position plus the bone's (0, 1, 0.5).
    const Vec3f bone(100.0f, 1.0f, 100.5f);
    const Vec3f p0(102.0f, 0.0f, 100.0f);

    // A frame of zero time already starts the carry: 64 goes to the carrier's agent and 66 to the
    // object's, while the object is still at its old place.
    Frame(carrier, 0.0f);
    EXPECT_EQ(Count(64), 1);
    EXPECT_EQ(Count(66), 1);
    EXPECT_EQ(agentLink.log.at(0), (RecordingAgentLink::Message{carrierAgent, 64, objectAgent}));
    EXPECT_EQ(agentLink.log.at(1), (RecordingAgentLink::Message{objectAgent, 66, carrierAgent}));
    ExpectNear(object.GetWorldPosition(), p0, 0.0001f);

    Frame(carrier, 0.1f);   // halfway along the curve: a cubic with zero end tangents
    const float f = 0.5f;
    // At f = 0.5 the weight is 0.75 - 0.25 = 0.5, which puts the object at (101, 0.5, 100.25). As
    // 0.1 s is half the way, the whole curve takes 0.2 s.
    const Vec3f onCurve = p0 + (bone - p0) * (3.0f * f * f - 2.0f * f * f * f);
    ExpectNear(object.GetWorldPosition(), onCurve, 0.0001f);
    EXPECT_EQ(Count(67), 0);

    // Half a second in total is well past the end of the curve. Message 67 marks the arrival and
    // is not repeated on the frames after it.
    for (int i = 0; i < 4; ++i)
        Frame(carrier, 0.1f);
    ExpectNear(object.GetWorldPosition(), bone, 0.0001f);
    EXPECT_EQ(Count(64), 1);
    EXPECT_EQ(Count(66), 1);
    EXPECT_EQ(Count(67), 1);
}

TEST_F(LodMoveCarryTest, ACarrierWithoutEighteenBonesDropsTheObjectSilently)
{
    // Zero means no skeleton at all and 17 means one bone short: the first carry bone has index 17
    // by default, so 18 bones are the least that contain it.
    for (const int32_t bones : {0, 17}) {
        LodMove_Z& carrier = MakeLod("CARRIER", Vec3f(100.0f, 0.0f, 100.0f), carrierAgent);
        LodMove_Z& object = MakeLod("BOX", Vec3f(102.0f, 0.0f, 100.0f), objectAgent);
        if (bones > 0)
            GiveBones(carrier, bones);
        carrier.Carry(object.GetHandle());
        // Emptied after Carry, so only messages posted by the frame itself would show up.
        agentLink.log.clear();
        Frame(carrier, 0.1f);
        EXPECT_EQ(carrier.carried.Get(), nullptr) << bones;
        EXPECT_TRUE(agentLink.log.empty()) << bones;
        ExpectNear(object.GetWorldPosition(), Vec3f(102.0f, 0.0f, 100.0f), 0.0001f);
    }
}

TEST_F(LodMoveCarryTest, OfTwoCandidatesAtOneDistanceTheFirstGatheredIsPicked)
{
    CarryableObject a;
    CarryableObject b;
    a.bounds[3] = b.bounds[3] = 0.5f;
    LodMove_Z& carrier = MakeLod("CARRIER", Vec3f(100.0f, 0.0f, 100.0f), carrierAgent);
    LodMove_Z& first = MakeLod("LEFT", Vec3f(99.0f, 0.0f, 100.0f), objectAgent, &a);
    LodMove_Z& second = MakeLod("RIGHT", Vec3f(101.0f, 0.0f, 100.0f), otherAgent, &b);
    SeadQuery query;
    carrier.OnThrowHit(query, Vec3f(), Vec3f());
    ASSERT_EQ(carryVisits.size(), 2u);
    // Both objects report a distance of 1, so the order of visits decides, and a later candidate
    // must be strictly nearer to replace an earlier one. The expected pick is read from the log,
    // which keeps the test independent of the order in which the grid returns nodes.
    const Handle_Z expected = carryVisits[0] == first.GetNode() ? first.GetHandle() : second.GetHandle();
    EXPECT_EQ(carrier.carried, expected);
}

TEST_F(LodMoveCarryTest, PickUpIsRefusedToABusyCarrierAParentOrAHeldObjectWithoutBitTwo)
{
    enum class Setup { Free, CarrierBusy, HasChild, CarriedElsewhere, CarriedElsewhereBitTwo, Partnered, Refused };
    struct Case {
        Setup setup;
        bool picked;
    };
    const Case cases[] = {Case{Setup::Free, true},          Case{Setup::CarrierBusy, false},
                          Case{Setup::HasChild, false},     Case{Setup::CarriedElsewhere, false},
                          Case{Setup::CarriedElsewhereBitTwo, true}, Case{Setup::Partnered, false},
                          Case{Setup::Refused, false}};
    // Each case in a place of its own: the earlier ones stay in the grid.
    CarryableObject shapes[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case c = cases[i];
        agentLink.movers.clear();
        agentLink.refusingAgent = Handle_Z();
        shapes[i].bounds[3] = 0.5f;
        const Vec3f place(60.0f + 10.0f * static_cast<float>(i), 0.0f, 60.0f);
        LodMove_Z& carrier = MakeLod("CARRIER", place, carrierAgent);
        LodMove_Z& object = MakeLod("BOX", place + Vec3f(0.5f, 0.0f, 0.0f), objectAgent, &shapes[i]);
        LodMove_Z& holder = MakeLod("HOLDER", Vec3f(300.0f, 0.0f, 300.0f), otherAgent);
        // Cleared in each case, whatever Init set, so that only the bit-two case has it.
        object.moveFlags &= ~LodMove_Z::kFlagPickWhileHeld;
        switch (c.setup) {
        case Setup::CarrierBusy:
            carrier.carried = holder.GetHandle();
            break;
        case Setup::HasChild: {
            // A node attached below the object's own node is enough to make it a parent.
            Node_Z& child = MakeNode("CHILD");
            Node_Z::AttachTo(child.GetHandle(), *object.GetNode(), false);
            break;
        }
        // Falls through so that this object is held by another mover too; the flag is then the
        // only difference from the refused case below.
        case Setup::CarriedElsewhereBitTwo:
            object.moveFlags |= LodMove_Z::kFlagPickWhileHeld;
            [[fallthrough]];
        case Setup::CarriedElsewhere:
            object.carrier = holder.GetHandle();
            break;
        case Setup::Partnered:
            object.partner = holder.GetHandle();
            break;
        case Setup::Refused:
            // Here the object's agent turns the pick-up down; the movers themselves are set up as
            // in the free case.
            agentLink.refusingAgent = objectAgent;
            break;
        case Setup::Free:
            break;
        }
        // For the busy carrier this is the holder's handle and not null, so a refusal must also
        // leave the old link intact.
        const Handle_Z before = carrier.carried;
        SeadQuery query;
        carrier.OnThrowHit(query, Vec3f(), Vec3f());
        EXPECT_EQ(carrier.carried == object.GetHandle(), c.picked) << static_cast<int>(c.setup);
        if (!c.picked) {
            EXPECT_EQ(carrier.carried, before);
        }
        // The movers stay in the scene after their case, so the links between them are undone
        // here.
        carrier.carried = Handle_Z();
        object.carrier = Handle_Z();
        object.partner = Handle_Z();
    }
}

namespace {

/// A mover's object with a "DURL" sphere of radius 0.5 half a unit up.
class DurlObject : public NodeObject_Z {
public:
    bool FindNamedSphere(uint32_t key, Sphere& out) const override
    {
        if (key != NameKeyOf("DURL"))
            return false;
        out = Sphere{Vec3f(0.0f, 0.5f, 0.0f), 0.5f};
        return true;
    }
};

} // namespace

TEST_F(LodMoveCarryTest, AMoverThatLeansMoreThanEighteenDegreesNeverTakesAHold)
{
    // Walking into the wall (face at x = 110) with the hanging bones one unit up.
    for (const float lean : {0.0f, 20.0f}) {
        DurlObject body;
        body.bounds[3] = 0.5f;
        LodMove_Z& mover = MakeLod("CLIMBER", Vec3f(109.0f, 0.0f, 100.0f), carrierAgent, &body);
        GiveBones(mover, 18);
        Node_Z& node = *mover.GetNode();
        node.SetPositionRotation(Vec3f(109.0f, 0.0f, 100.0f),
                                 Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), lean * 3.14159265f / 180.0f), 1.0f);
        node.Update();
        // With seeking on and confirming off, a single step is enough to take the hold.
        mover.moveFlags |= LodMove_Z::kFlagSeekHold;
        mover.moveFlags &= ~LodMove_Z::kFlagConfirmHold;
        SeadQuery query;
        Vec3f move(1.0f, 0.0f, 0.0f);
        Vec3f next;
        mover.ExcludeFromCollision(0.0f);
        const bool handled = mover.StepCarried(query, Vec3f(109.0f, 0.0f, 100.0f), move, Vec3f(), next, 0.02f);
        mover.RestoreCollision(query);
        EXPECT_EQ(handled, lean == 0.0f) << lean;
        EXPECT_EQ((mover.moveFlagsHigh & ObjectMove_Z::kHighHanging) != 0, lean == 0.0f) << lean;
        if (handled) {
            // Taking the hold uses up the move: the step passed by reference comes back as zero,
            // and the wall is recorded as the held surface.
            EXPECT_EQ(move.LengthSq(), 0.0f);
            EXPECT_EQ(mover.surface.node, wall->GetHandle());
        }
        mover.ClearSurfaceContact(true);
        // The body dies with this iteration but its node stays in the scene, so the node must let
        // go of it first.
        node.SetObject(nullptr);
    }
}

TEST_F(LodMoveCarryTest, PlacingTheCarrierWithARotationTakesTheCarriedObjectAlong)
{
    LodMove_Z& carrier = MakeLod("CARRIER", Vec3f(100.0f, 0.0f, 100.0f), carrierAgent);
    LodMove_Z& object = MakeLod("BOX", Vec3f(102.0f, 0.0f, 100.0f), objectAgent);
    GiveBones(carrier, 18);
    carrier.Carry(object.GetHandle());
    // Four frames make 0.4 s, twice the length of the curve, so the object is at the hand before
    // the carrier is turned.
    for (int i = 0; i < 4; ++i)
        Frame(carrier, 0.1f);
    // Half a turn about y sends the bone's offset (0, 1, 0.5) to (0, 1, -0.5), which gives the
    // 89.5 in z below.
    const Quat half = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), 3.14159265f);
    carrier.SetPositionRotation(Vec3f(90.0f, 0.0f, 90.0f), half);
    ExpectNear(object.GetWorldPosition(), Vec3f(90.0f, 1.0f, 89.5f), 0.001f);
}

TEST_F(LodMoveCarryTest, PlaceAtPutsACarriedObjectAtThePositionAndTurnsAFreeMoverTowardTheDirection)
{
    LodMove_Z& carrier = MakeLod("CARRIER", Vec3f(100.0f, 0.0f, 100.0f), carrierAgent);
    LodMove_Z& object = MakeLod("BOX", Vec3f(102.0f, 0.0f, 100.0f), objectAgent);
    const Vec3f ahead(120.0f, 0.0f, 100.0f);
    // The point ahead lies along +x from the mover, so its local +z axis must end up on world +x.
    carrier.PlaceAt(Vec3f(), Vec3f(100.0f, 0.0f, 100.0f), &ahead, 0.02f, 0);
    carrier.GetNode()->Update();
    ExpectNear(Quat::RotateVector(carrier.GetNode()->worldRotation, Vec3f(0.0f, 0.0f, 1.0f)), Vec3f(1.0f, 0.0f, 0.0f),
               0.0001f);

    object.carrier = carrier.GetHandle();
    // Once a carrier is set, the first position decides where the object goes; (150, 0, 150) has
    // no effect on it.
    object.PlaceAt(Vec3f(101.0f, 2.0f, 100.0f), Vec3f(150.0f, 0.0f, 150.0f), &ahead, 0.02f, 0);
    object.GetNode()->Update();
    ExpectNear(object.GetWorldPosition(), Vec3f(101.0f, 2.0f, 100.0f), 0.0001f);
    object.carrier = Handle_Z();
}
