/*
 * Follows ObjectThrow_Z from the throw to the rest: the start velocity, the bounces that change or
 * end the flight, the final pose and the messages to the agents. Whole flights go through the
 * fixture's Step, while other tests call Bounce, MoveWithCollision or NotifyOwnerHit on a prepared
 * state. SetupThrow comes before any field a flight test overrides. The kHighThrown bit tells
 * whether a flight is still running.
 */
#include "engine/physics/ObjectThrow_Z.h"

#include "engine/scene/MoveHit.h"
#include "tests/support/MoverScene.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

/// A throw mover that counts its bounces.
class CountingThrow : public ObjectThrow_Z {
public:
    bool Bounce(const MoveHit& hit, ThrowFlight& flight, float dt, int32_t flag) override
    {
        ++bounces;
        return ObjectThrow_Z::Bounce(hit, flight, dt, flag);
    }
    int bounces = 0;
};

// The point equals legStart in LongFlight, so the leg before the bounce has no length.
MoveHit SurfaceHit(const Vec3f& normal, Node_Z* node)
{
    MoveHit hit;
    hit.ray.point = Vec3f(100.0f, 0.5f, 100.0f);
    hit.ray.normal = normal;
    hit.node = node;
    hit.valid = 1;
    return hit;
}

// The long remaining distance keeps a flight from ending for lack of travel, so an end comes from
// the bounce rules.
ThrowFlight LongFlight()
{
    ThrowFlight flight;
    flight.direction = Vec3f(0.0f, -1.0f, 0.0f);
    flight.remaining = 1000.0f;
    flight.legStart = Vec3f(100.0f, 0.5f, 100.0f);
    return flight;
}

// The velocity takes three words in a row from kStartVelocity. Words not set here, such as
// kThrower, keep the record's defaults.
ThrowRecord Throw(const Vec3f& velocity, float floorFactor, float wallFactor, float minimumSpeed)
{
    ThrowRecord record;
    record.words[ThrowRecord::kGravity] = -9.8f;
    record.words[ThrowRecord::kFloorFactor] = floorFactor;
    record.words[ThrowRecord::kWallFactor] = wallFactor;
    record.words[ThrowRecord::kMinimumSpeed] = minimumSpeed;
    record.words[ThrowRecord::kStartVelocity] = velocity.x;
    record.words[ThrowRecord::kStartVelocity + 1] = velocity.y;
    record.words[ThrowRecord::kStartVelocity + 2] = velocity.z;
    return record;
}

} // namespace

class ObjectThrowTest : public MoverSceneTest {
protected:
    /// One frame of the object step: integrate, ask for the next position, fly, place.
    void Step(ObjectThrow_Z& mover, float dt)
    {
        mover.Update(dt);
        const Vec3f position = mover.GetWorldPosition();
        Vec3f target;
        Vec3f facing;
        mover.StartMove(position, target, facing, dt);
        SeadQuery query;
        Vec3f delta;
        Vec3f next;
        // The exclusion must enclose the flight and be undone right after it. MoveWithCollision
        // may change target on a bounce, and PlaceAt needs that changed value.
        mover.ExcludeFromCollision(dt);
        mover.MoveWithCollision(query, position, target, delta, next, dt);
        mover.RestoreCollision(query);
        mover.PlaceAt(position, target, nullptr, dt, 0);
        mover.GetNode()->Update();
    }

    // The blend's end is relative to the parent. Directly under the root it is used as it is;
    // under a deeper node, such as the floor after a landing, the parent's world rotation is
    // multiplied in front.
    Vec3f UpAxisAtBlendEnd(const ObjectThrow_Z& mover) const
    {
        const Node_Z* node = mover.GetNode();
        Quat world = mover.blendEnd;
        if (node->parent != nullptr && node->parent->parent != nullptr)
            world = Quat::Mul(node->parent->worldRotation, mover.blendEnd);
        return Quat::RotateVector(world, Vec3f(0.0f, 1.0f, 0.0f));
    }

    const Handle_Z ownerAgent{0x100};
};

// The wall comes well before the floor: at speed 20 it takes about 0.23 s to reach, a fall of only
// about 0.25 from height 3. DropToRoot replaces the record's wall factor 0.5 with 1.1, hence the
// gain in speed.
TEST_F(ObjectThrowTest, ADroppedObjectBouncesOffTheWallFasterAndRestsOnTheFloor)
{
    agentLink.agents.push_back(ownerAgent);
    ObjectThrow_Z mover;
    Node_Z& node = PutMover(mover, Vec3f(105.0f, 3.0f, 100.0f), 0.5f, ownerAgent);
    mover.SetupThrow(Throw(Vec3f(20.0f, 0.0f, 0.0f), 0.5f, 0.5f, 0.0f));
    mover.DropToRoot();
    EXPECT_FLOAT_EQ(mover.wallFactor, 1.1f);

    float speedBeforeWall = 0.0f;
    float speedAfterWall = 0.0f;
    for (int frame = 0; frame < 200 && (mover.moveFlagsHigh & ObjectMove_Z::kHighThrown) != 0; ++frame) {
        // Repeats the integration at the start of Step, so the speed compared is the one with
        // which the object meets the wall, gravity included.
        const float before = (mover.velocity + mover.acceleration * 0.02f).Length();
        Step(mover, 0.02f);
        // The zero test keeps the first wall contact; later frames do not overwrite the pair.
        if ((mover.moveFlagsHigh & ObjectThrow_Z::kHighWall) != 0 && speedAfterWall == 0.0f) {
            speedBeforeWall = before;
            speedAfterWall = mover.velocity.Length();
        }
    }
    ASSERT_GT(speedBeforeWall, 0.0f) << "the object reached the wall";
    EXPECT_NEAR(speedAfterWall, 1.1f * speedBeforeWall, 1e-3f);
    EXPECT_EQ(mover.moveFlagsHigh & ObjectMove_Z::kHighThrown, 0u) << "the first floor ends the flight";
    EXPECT_EQ(node.parent, floor) << "the object rests under the floor's node";
    const Vec3f up = UpAxisAtBlendEnd(mover);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
    EXPECT_NEAR(node.GetWorldMatrix().Translation().y, 0.01f, 0.02f);
    bool got73 = false;
    bool got69 = false;
    for (const auto& m : agentLink.log) {
        got73 |= m.agent == ownerAgent && m.key == 73;
        got69 |= m.agent == ownerAgent && m.key == 69;
    }
    EXPECT_TRUE(got73);
    EXPECT_TRUE(got69);
}

// Wall factor 0 ends the flight at the first wall. The node starts tilted by 0.7 about z, so an
// upright axis at the end has to come from the stop.
TEST_F(ObjectThrowTest, AStopAgainstAWallTurnsTheUpAxisUpright)
{
    ObjectThrow_Z mover;
    Node_Z& node = PutMover(mover, Vec3f(105.0f, 3.0f, 100.0f), 0.5f, ownerAgent);
    node.SetRotation(Vec3f(105.0f, 3.0f, 100.0f), Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), 0.7f));
    node.Update();
    mover.SetupThrow(Throw(Vec3f(20.0f, 0.0f, 0.0f), 0.5f, 0.0f, 0.0f));
    // Has to follow SetupThrow, which would set gravity again; without a fall, the wall is met
    // first.
    mover.acceleration = Vec3f();
    for (int frame = 0; frame < 50 && (mover.moveFlagsHigh & ObjectMove_Z::kHighThrown) != 0; ++frame)
        Step(mover, 0.02f);
    EXPECT_EQ(mover.moveFlagsHigh & ObjectMove_Z::kHighThrown, 0u);
    EXPECT_EQ(node.parent, &root) << "a wall does not take the object";
    EXPECT_NEAR(UpAxisAtBlendEnd(mover).y, 1.0f, 1e-4f);
    EXPECT_NEAR(node.GetWorldMatrix().Translation().x, 109.49f, 0.02f);
}

// Each row isolates one rule. A speed of 1.5 is under the minimum of 2, while 50 * 0.98 = 49 is
// far above it, so there the eleventh bounce ends the flight by count. A factor of 0.99 is let off
// that limit.
TEST_F(ObjectThrowTest, FloorBouncesEndTheFlightByFactorSpeedAndCount)
{
    struct Case {
        const char* what;
        float floorFactor;
        float minimumSpeed;
        float speed;
        int bounces;          ///< floor bounces run
        bool lastEnds;
    };
    const Case cases[] = {
        {"floor factor 0 stops at the first floor", 0.0f, 0.0f, 10.0f, 1, true},
        {"below the minimum speed stops", 0.9f, 2.0f, 1.5f, 1, true},
        {"the eleventh bounce ends with 0.98", 0.98f, 2.0f, 50.0f, 11, true},
        {"but not with 0.99", 0.99f, 2.0f, 50.0f, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectThrow_Z mover;
        PutMover(mover, Vec3f(100.0f, 0.5f, 100.0f), 0.5f, ownerAgent);
        mover.SetupThrow(Throw(Vec3f(0.0f, -c.speed, 0.0f), c.floorFactor, 1.0f, c.minimumSpeed));
        bool ended = false;
        for (int i = 0; i < c.bounces; ++i) {
            // A bounce reverses and scales the velocity, so it is set again each time; otherwise
            // the losses would add up and blur the rule tested.
            mover.velocity = Vec3f(0.0f, -c.speed, 0.0f);
            ThrowFlight flight = LongFlight();
            ended = mover.Bounce(SurfaceHit(Vec3f(0.0f, 1.0f, 0.0f), floor), flight, 0.02f, 0);
            if (i + 1 < c.bounces) {
                ASSERT_FALSE(ended) << "bounce " << i + 1;
            }
        }
        EXPECT_EQ(ended, c.lastEnds);
    }
}

// Floor factor 0, or a minimum speed of 50 against 10, would each end a free throw here. While
// partner holds the thrower neither applies, and the bounce is not counted.
TEST_F(ObjectThrowTest, WhileTheThrowerIsLinkedABounceOnlyReflects)
{
    ObjectThrow_Z& thrower = MakeThrowMover("THROWER", Handle_Z());
    ObjectThrow_Z mover;
    PutMover(mover, Vec3f(100.0f, 0.5f, 100.0f), 0.5f, ownerAgent);
    ThrowRecord record = Throw(Vec3f(0.0f, -10.0f, 0.0f), 0.0f, 0.0f, 50.0f);
    // The handle's bits are carried unchanged in a float word; a numeric conversion would alter
    // them.
    record.words[ThrowRecord::kThrower] = std::bit_cast<float>(thrower.GetHandle().Value());
    mover.SetupThrow(record);
    ASSERT_EQ(mover.partner, thrower.GetHandle());
    ThrowFlight flight = LongFlight();
    EXPECT_FALSE(mover.Bounce(SurfaceHit(Vec3f(0.0f, 1.0f, 0.0f), floor), flight, 0.02f, 0));
    EXPECT_NEAR(mover.velocity.y, 10.0f, 1e-4f) << "reflected, no factor";
    EXPECT_EQ(mover.bounceCount, 0);
    EXPECT_NE(mover.moveFlagsHigh & ObjectMove_Z::kHighThrown, 0u);
}

// The two facing walls leave the centre about one unit of room, so a path of 50 would need far
// more than six bounces.
TEST_F(ObjectThrowTest, AFlightBouncesAtMostSixTimesInOneCallAndNeverPassesSpeed100)
{
    MoverBoxObject facingBox;
    PutBox("FACING", facingBox, Vec3f(107.0f, 5.0f, 100.0f), Vec3f(1.0f, 5.0f, 50.0f));
    CountingThrow mover;
    Node_Z& node = PutMover(mover, Vec3f(109.0f, 4.5f, 100.0f), 0.5f, ownerAgent);
    mover.SetupThrow(Throw(Vec3f(300.0f, 0.0f, 0.0f), 1.0f, 1.0f, 0.0f));
    EXPECT_NEAR(mover.velocity.Length(), 100.0f, 1e-3f) << "the throw is limited to 100";
    mover.acceleration = Vec3f();
    // At speed 100 a bounce would give 110, so the limit has to act on bounces as well as on the
    // throw.
    mover.wallFactor = 1.1f;
    const Vec3f position = node.GetWorldMatrix().Translation();
    Vec3f target = position + Vec3f(50.0f, 0.0f, 0.0f);
    Vec3f delta;
    Vec3f next;
    SeadQuery query;
    mover.ExcludeFromCollision(0.02f);
    mover.MoveWithCollision(query, position, target, delta, next, 0.02f);
    mover.RestoreCollision(query);
    EXPECT_EQ(mover.bounces, 6);
    EXPECT_GT(target.x, 108.4f) << "the object stays between the walls";
    EXPECT_LT(target.x, 109.6f);
    EXPECT_LE(mover.velocity.Length(), 100.0f + 1e-3f);
}

// Messages read agent, key, sender. Keys 70 and 71 are posted only when the mover named by the
// throw word belongs to the hit agent, and then go to the object's agent and the thrower's. Flag
// 0x8 drops 73 and 75 but keeps the rest.
TEST_F(ObjectThrowTest, TheHitExchangePostsItsMessagesInOrder)
{
    const Handle_Z a(0x100), v(0x200), t(0x300);
    using M = RecordingAgentLink::Message;
    struct Case {
        const char* what;
        bool hasV;
        bool hasT;
        bool namedIsV;        ///< the mover named by the throw word belongs to V
        uint32_t flags;
        std::vector<M> expected;
    };
    const std::vector<Case> cases = {
        {"only the object", false, false, false, 0, {{a, 73, a}}},
        {"an agent hit", true, false, false, 0, {{a, 73, v}, {v, 77, a}}},
        {"a thrower, nothing hit", false, true, false, 0, {{a, 73, a}, {t, 75, a}}},
        {"the named agent hit", true, false, true, 0, {{a, 73, v}, {v, 77, a}, {a, 70, v}, {a, 71, v}}},
        {"all four",
         true,
         true,
         true,
         0,
         {{a, 73, v}, {v, 77, a}, {a, 70, v}, {t, 70, v}, {t, 75, a}, {a, 71, v}, {t, 71, v}}},
        {"a curved surface posts no zero keys",
         true,
         true,
         true,
         0x8,
         {{v, 77, a}, {a, 70, v}, {t, 70, v}, {a, 71, v}, {t, 71, v}}},
    };
    ObjectThrow_Z& throwerMove = MakeThrowMover("THROWER", t);
    ObjectThrow_Z& namedMove = MakeThrowMover("NAMED", v);
    ObjectThrow_Z& otherMove = MakeThrowMover("OTHER", Handle_Z(0x400));
    floor->flags |= 0x2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mover's thrower is set in every case; leaving t out of this list is what makes a
        // case one without a thrower.
        agentLink.agents = {a};
        if (c.hasV)
            agentLink.agents.push_back(v);
        if (c.hasT)
            agentLink.agents.push_back(t);
        agentLink.log.clear();
        ObjectThrow_Z mover;
        PutMover(mover, Vec3f(100.0f, 0.5f, 100.0f), 0.5f, a);
        floor->SetOwner(c.hasV ? v : Handle_Z());
        mover.thrower = throwerMove.GetHandle();
        mover.throwWord = (c.namedIsV ? namedMove : otherMove).GetHandle().Value();
        mover.NotifyOwnerHit(floor, Vec3f(), c.flags, 0, 0);
        EXPECT_EQ(agentLink.log, c.expected);
    }
}

// Word 12 goes to the hit agent in the thrower's name, ahead of 73 and 75. With linkB at 0 the hit
// agent gets nothing from the object's agent, where the exchange above expects 77.
TEST_F(ObjectThrowTest, TheHitLinksOfTheTwoAgentsPostTheWordTheyGive)
{
    const Handle_Z a(0x100), v(0x200), t(0x300);
    agentLink.agents = {a, v, t};
    agentLink.linkA = 12;
    agentLink.linkB = 0;
    ObjectThrow_Z& throwerMove = MakeThrowMover("THROWER", t);
    ObjectThrow_Z mover;
    PutMover(mover, Vec3f(100.0f, 0.5f, 100.0f), 0.5f, a);
    floor->SetOwner(v);
    mover.thrower = throwerMove.GetHandle();
    mover.NotifyOwnerHit(floor, Vec3f(), 0, 0, 0);
    using M = RecordingAgentLink::Message;
    const std::vector<M> expected = {{v, 12, t}, {a, 73, v}, {t, 75, a}};
    EXPECT_EQ(agentLink.log, expected) << "a link that gives the word 0 posts nothing";
}
