/*
 * These tests drive the creatures' behaviour machine by hand: a test builds a mover, orders a
 * state, steps the machine and reads back the requested state, the request bits and the marks left
 * on the target. Animation length and hit window come from the mover class below, so a test
 * decides when a timed state may end and when a blow may land. Request bits have to be set just
 * before a step, because the step helper clears the short-lived ones afterwards. Table cases use a
 * fresh creature each, while the target is shared and has to be put back between cases.
 */
#include "tests/game/player/CreatureFixture.h"

#include "game/player/CreaturesStatesMachine_G.h"
#include "game/player/Enemies_G.h"

namespace {

using Machine = CreaturesStatesMachine_G;

// Time is summed in floats, so the timing checks below allow one and a half to two and a half of
// these steps instead of an exact match.
constexpr float kStep = 0.01f;

/// A creature mover whose animations all last the same time and whose hit window the test opens.
class FixedAnimMove : public RecordingCreatureMove {
public:
    // One length answers for whichever animation is playing, so a state that waits for its
    // animation ends after this many seconds.
    float GetCurrentAnimLength() override { return animLength; }
    bool IsInEventWindow() override { return hitWindow; }

    float animLength = 0.0f;
    // Closed unless a test opens it. The charge test leaves it closed and still expects a hit, so
    // the charge does not depend on it.
    bool hitWindow = false;
};

class CreatureStatesTest : public CreatureFixture {
protected:
    // NewMover creates the class by name, so the name has to be registered before any test body
    // runs.
    CreatureStatesTest() { classes->RegisterClass("RecordingCreatureMove", "FixedAnimMove", &Construct<FixedAnimMove>); }

    /// A creature of that class in the game's world at the point, facing +z.
    FixedAnimMove& NewMover(const Vec3f& at, const char* agentClass = "Enemies_G")
    {
        Handle_Z made;
        module->NewAgentByClassName(agentClass, nullptr, made);
        auto* creature = Get<Creatures_G>(made);
        auto* move = Get<FixedAnimMove>(classes->NewObjectAutoName("FixedAnimMove"));
        // Mover and node are attached before the creature joins the world, because joining already
        // reads the node: the parameter row is looked up from the model on it.
        creature->SetMove(move->GetHandle());
        creature->SetNode(PlacedNode(at).GetHandle());
        creature->AddToWorld(game->GetHandle());
        return *move;
    }

    /// Player 0's mover, the creatures' target, standing at the point.
    PlayerMove_G& Target(const Vec3f& at)
    {
        PlayerMove_G& move = AddLocalPlayer(at);
        game->SetPlayerTarget(move.GetHandle(), 0, game->GetPlayer(0));
        return move;
    }

    /// Puts the target at the point with no hit on it.
    static void PlaceTarget(PlayerMove_G& target, const Vec3f& at)
    {
        // The node has to be updated after the move so that its world matrix shows the new place.
        // The hit marks are cleared because the target outlives a case, and a hit from the case
        // before would otherwise count again.
        target.GetNode()->SetPosition(at);
        target.GetNode()->Update();
        target.frameFlags = 0;
        target.hitFlag = 0;
    }

    // The cast result is used unchecked: the mover must already hold a machine of exactly this
    // type.
    static Machine& MachineOf(CreaturesMove_G& move) { return *dynamic_cast<Machine*>(move.stateMachine.Get()); }

    /// One step of the behaviour machine with the mover's record; the request bits of one update
    /// are cleared afterwards as the mover's update does.
    static void Step(CreaturesMove_G& move, float dt = kStep)
    {
        CreatureStepContext context{&move, dt, &move.controls};
        MachineOf(move).Update(&context);
        // Bits outside the mask live on. The noticed bit is one of them: the noticing test still
        // finds it after the step that set it.
        move.frameFlags &= ~CreaturesMove_G::kFrameFlagsCleared;
    }

    /// Enters the state and steps until it leaves it or the time runs out; the seconds it took.
    static float RunUntilLeft(CreaturesMove_G& move, int32_t state, float limit, uint32_t keepBits = 0)
    {
        // The order only takes effect in an update, so a step of zero seconds enters the state
        // first and the count starts at the entry.
        move.SetCommandState(state);
        Step(move, 0.0f);
        float t = 0.0f;
        while (MachineOf(move).GetRequestedState() == state && t < limit) {
            // Each step clears the short-lived bits, so those to be held for the whole run are set
            // again before every step. A result close to the limit means that the state was never
            // left.
            move.frameFlags |= keepBits;
            Step(move);
            t += kStep;
        }
        return t;
    }

    static Enemies_G& EnemyOf(CreaturesMove_G& move) { return *dynamic_cast<Enemies_G*>(move.GetOwner().Get()); }
};

TEST(CreatureStateMachine, MakesTheSixteenStatesByIndexAndNamesThem)
{
    Machine machine;
    // The position in this array is the state's index, so the order matters as much as the
    // spelling.
    const char* names[] = {"INIT",          "INACTIVE",      "RUN",          "WAIT",
                           "DYNWAIT",       "DYNRUN",        "DYNEVEWAIT",   "DYNEVERUN",
                           "NOTICED",       "NEARATTACK",    "ATTACKSUCCESS", "ATTACKCHARGE",
                           "ATTACKBOUNCE",  "IMPACTENEMIES", "ATTACKCHARGESLIDE", "ATTACKCHARGEIMPACT"};
    for (int32_t i = 0; i < Machine::kStateCount; ++i) {
        EXPECT_STREQ(machine.GetStateName(i), names[i]);
        StateTemplate_G* state = machine.CreateState(i);
        EXPECT_NE(dynamic_cast<CreaturesState_G*>(state), nullptr) << i;
        // Indices 4 to 7 are the four DYN states; the others must not derive from the dynamic
        // state class.
        EXPECT_EQ(dynamic_cast<CreaturesDynState_G*>(state) != nullptr, i >= 4 && i <= 7) << i;
        machine.DestroyState(state);
    }
    // -1 and 16 lie just outside the valid indices 0 to 15; both calls answer null there.
    for (const int32_t outside : {-1, 16}) {
        EXPECT_EQ(machine.CreateState(outside), nullptr);
        EXPECT_EQ(machine.GetStateName(outside), nullptr);
    }
}

TEST_F(CreatureStatesTest, AResetCreaturePassesInitInOneStepAndRestsInItsStartState)
{
    struct Case {
        const char* agentClass;
        int32_t rest;
    };
    for (const Case& c : {Case{"Creatures_G", Machine::kWait}, Case{"Enemies_G", Machine::kWait},
                          Case{"P_BUGGY", Machine::kDynWait}}) {
        SCOPED_TRACE(c.agentClass);
        FixedAnimMove& move = NewMover({}, c.agentClass);
        move.ResetCreatureState();
        Step(move);
        EXPECT_EQ(MachineOf(move).GetCurrentState(), c.rest);
        EXPECT_EQ(move.animKey, 1) << "WAIT and DYNWAIT play animation 1";
        // A second step without any input shows that the rest state holds and was not just passed
        // through.
        Step(move);
        EXPECT_EQ(MachineOf(move).GetCurrentState(), c.rest) << "no exit of its own";
    }
}

TEST_F(CreatureStatesTest, ARunningCreatureStopsBelowOneFortiethOfItsMaximumSpeed)
{
    // Maximum speed 1.4: the stop lies at 0.035.
    struct Case {
        float speed;
        int32_t next;
    };
    // The first two speeds lie on either side of 1.4 / 40 = 0.035: 0.036 keeps running, 0.034 goes
    // to WAIT.
    for (const Case& c : {Case{0.036f, Machine::kRun}, Case{0.034f, Machine::kWait}, Case{1.0f, Machine::kRun}}) {
        SCOPED_TRACE(c.speed);
        FixedAnimMove& move = NewMover({}, "Creatures_G");
        move.controls.directionA = Vec3f(c.speed, 0.0f, 0.0f);
        move.SetCommandState(Machine::kRun);
        Step(move);
        EXPECT_EQ(MachineOf(move).GetRequestedState(), c.next);
    }
}

TEST_F(CreatureStatesTest, ARunningEnemyTakesItsTriggersInOrder)
{
    // (seen, noticed, attack keywords, distance to the target) -> the state RUN goes to.
    struct Case {
        uint32_t bits;
        const char* keywords;
        float distance;
        int32_t next;
    };
    const uint32_t seen = CreatureRequest::kSeen;
    const uint32_t both = CreatureRequest::kSeen | CreatureRequest::kNoticed;
    // Row 1: a target seen but not yet noticed comes before an attack, even at 0.3. Rows 3 and 4:
    // with both keywords the near attack wins at 0.3, and at 0.6 it is out of reach, so the charge
    // is taken. Rows 5 and 6: the 2 after BOUNCE_ATTACK bounds the distance, so 1.9 bounces and
    // 2.1 runs on. Rows 2 and 7: without the seen bit nothing triggers.
    const Case cases[] = {
        {seen, "NEAR_ATTACK", 0.3f, Machine::kNoticed},
        {0, "NEAR_ATTACK\nCHARGE_ATTACK", 0.3f, Machine::kRun},
        {both, "NEAR_ATTACK\nCHARGE_ATTACK", 0.3f, Machine::kNearAttack},
        {both, "NEAR_ATTACK\nCHARGE_ATTACK", 0.6f, Machine::kAttackCharge},
        {both, "BOUNCE_ATTACK 2", 1.9f, Machine::kAttackBounce},
        {both, "BOUNCE_ATTACK 2", 2.1f, Machine::kRun},
        {CreatureRequest::kNoticed, "CHARGE_ATTACK", 1.0f, Machine::kRun},
    };
    Target({0.0f, 0.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keywords << " at " << c.distance << " bits " << c.bits);
        FixedAnimMove& move = NewMover({c.distance, 0.0f, 0.0f});
        move.animLength = 1.0f;
        EnemyOf(move).ReadParams(c.keywords);
        // A direction of length 1 keeps the creature above its stopping speed, so a change of
        // state can only come from the triggers.
        move.controls.directionA = Vec3f(0.0f, 0.0f, 1.0f);
        move.SetCommandState(Machine::kRun);
        move.frameFlags = c.bits;
        Step(move);
        EXPECT_EQ(MachineOf(move).GetRequestedState(), c.next);
    }
}

TEST_F(CreatureStatesTest, ANoticingEnemyQueuesItsReactionAndMarksItselfNoticedWhenItsAnimationEnds)
{
    Target({0.0f, 0.0f, 2.0f});
    FixedAnimMove& move = NewMover({});
    move.animLength = 0.5f;
    EnemyOf(move).ReadParams("ROUND\nCHASE 2");
    // The idle command comes first, so the queue already holds the circle when the reaction
    // arrives. One command left at the end, with the speed 2 given after CHASE, shows a
    // replacement and not an addition.
    EnemyOf(move).StartIdleCommand();
    const float took = RunUntilLeft(move, Machine::kNoticed, 2.0f);
    EXPECT_NEAR(took, 0.5f, 1.5f * kStep) << "leaves once the time reaches the animation's length";
    EXPECT_EQ(MachineOf(move).GetRequestedState(), Machine::kWait);
    EXPECT_NE(move.frameFlags & CreatureRequest::kNoticed, 0u);
    ASSERT_EQ(move.commands.GetCount(), 1u);
    EXPECT_EQ(move.GetCurrentCommandKind(), 15) << "CHASE replaces the circle";
    EXPECT_FLOAT_EQ(move.commands[0].speed, 2.0f);
}

TEST_F(CreatureStatesTest, ANearAttackHitsATargetWithinReachOfItsHitPointOnly)
{
    // The hit point lies 0.15 in front of the attacker; a target closer to it than 0.15 is hit.
    struct Case {
        float ahead;
        bool hit;
    };
    PlayerMove_G& target = Target({});
    // With the hit point at z = 0.15, a target at 0.2 is 0.05 away and is hit; one at 0.35 is 0.2
    // away and is missed.
    for (const Case& c : {Case{0.2f, true}, Case{0.35f, false}}) {
        SCOPED_TRACE(c.ahead);
        PlaceTarget(target, {0.0f, 0.0f, c.ahead});
        FixedAnimMove& move = NewMover({});
        move.animLength = 1.0f;
        move.hitWindow = true;
        move.SetCommandState(Machine::kNearAttack);
        CreatureStepContext context{&move, kStep, &move.controls};
        MachineOf(move).Update(&context);
        EXPECT_EQ((target.frameFlags & CreatureRequest::kHitNear) != 0, c.hit);
        EXPECT_EQ(target.hitFlag, c.hit ? 1 : 0);
        EXPECT_FLOAT_EQ(move.hitStrength, c.hit ? 1.0f : 0.0f);
        if (c.hit) {
            // The attacker stands at the origin and the target at +z, so the hit direction points
            // from the target back to the attacker.
            EXPECT_NEAR(target.hitDirection.z, -1.0f, 1e-5f);
        }
    }
}

TEST_F(CreatureStatesTest, AChargeEndsOnItsTargetOrSlidesOneSecondAfterItsWindUp)
{
    struct Case {
        float targetAhead;
        bool suspended;
        int32_t end;
        bool hitBit;
    };
    // A suspended target still ends the charge and gets its hit flag, but not the charge bit. The
    // target 50 behind is never met, so that charge runs out: 0.3 s of wind-up plus 1 s gives a
    // slide at about 1.3 s.
    const Case cases[] = {
        {4.0f, false, Machine::kAttackChargeImpact, true},
        {4.0f, true, Machine::kAttackChargeImpact, false},
        {-50.0f, false, Machine::kAttackChargeSlide, false},
    };
    PlayerMove_G& target = Target({});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.targetAhead << (c.suspended ? " suspended" : ""));
        PlaceTarget(target, {0.0f, 0.0f, c.targetAhead});
        // PlaceTarget leaves this field alone, so each case writes it, also to switch it off
        // again.
        target.gameplaySuspended = c.suspended ? 1 : 0;
        FixedAnimMove& move = NewMover({});
        move.animLength = 0.3f;
        EnemyOf(move).ReadParams("CHARGE_ATTACK");
        // The charge moves the creature's node only through the physics step: move it by hand.
        move.SetCommandState(Machine::kAttackCharge);
        Step(move, 0.0f);
        float t = 0.0f;
        // The 3 s limit lies well beyond the expected 1.3 s and only keeps a charge that never
        // ends from looping forever.
        while (MachineOf(move).GetRequestedState() == Machine::kAttackCharge && t < 3.0f) {
            Node_Z& node = *move.GetNode();
            node.SetPosition(node.GetWorldMatrix().Translation() + Vec3f(move.velocity.x, 0.0f, move.velocity.z) * kStep);
            node.Update();
            Step(move);
            t += kStep;
        }
        EXPECT_EQ(MachineOf(move).GetRequestedState(), c.end);
        if (c.end == Machine::kAttackChargeSlide)
            EXPECT_NEAR(t, 0.3f + 1.0f, 2.5f * kStep);
        else
            EXPECT_FLOAT_EQ(move.hitStrength, 3.0f);
        EXPECT_EQ(target.hitFlag, c.end == Machine::kAttackChargeImpact ? 1 : 0);
        EXPECT_EQ((target.frameFlags & CreatureRequest::kHitCharge) != 0, c.hitBit);
    }
}

TEST_F(CreatureStatesTest, ABounceMovesOnlyBetween043And06SecondsAfterEntry)
{
    Target({0.0f, 0.0f, 50.0f});
    FixedAnimMove& move = NewMover({});
    move.animLength = 1.0f;
    move.SetCommandState(Machine::kAttackBounce);
    Step(move, 0.0f);
    // The last step ends at 0.89 s, before the 1 s animation is over, so the machine must still be
    // in the bounce after the loop.
    for (int i = 1; i < 90; ++i) {
        Step(move);
        // Steps that end right on an edge are left out: the time adds up in floats.
        const float t = static_cast<float>(i) * kStep;
        // This leaves out steps 43 and 60. The checked steps nearest to the edges are 0.42 and
        // 0.44, then 0.59 and 0.61.
        if (std::abs(t - 0.43f) < 0.005f || std::abs(t - 0.6f) < 0.005f)
            continue;
        const bool moving = std::abs(move.velocity.z) > 1.0f;
        EXPECT_EQ(moving, t > 0.43f && t < 0.6f) << t;
    }
    EXPECT_EQ(MachineOf(move).GetRequestedState(), Machine::kAttackBounce);
}

TEST_F(CreatureStatesTest, AnEnemyIsImpactedByItsHitBitsButANegativePunchIgnoresThePunchBit)
{
    struct Case {
        const char* keywords;
        uint32_t bits;
        bool impacted;
    };
    // The keyword switches off the punch bit alone: a near hit still impacts the same enemy. The
    // seen bit in the last row shows that not just any request bit does.
    const Case cases[] = {
        {"", CreatureRequest::kPunched, true},
        {"NO_PUNCH_IMPACT", CreatureRequest::kPunched, false},
        {"NO_PUNCH_IMPACT", CreatureRequest::kHitNear, true},
        {"", CreatureRequest::kSeen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keywords << " " << c.bits);
        FixedAnimMove& move = NewMover({});
        move.animLength = 1.0f;
        EnemyOf(move).ReadParams(c.keywords);
        move.SetCommandState(Machine::kNearAttack);
        // The attack is entered first, so the bit meets a state that is already running.
        Step(move, 0.0f);
        move.frameFlags |= c.bits;
        Step(move);
        EXPECT_EQ(MachineOf(move).GetRequestedState() == Machine::kImpactEnemies, c.impacted);
    }
}

} // namespace
