/*
 * Runs movement commands through a creature's mover and checks the steering directions they write.
 * Commands enter the mover's queue through its Queue methods or as a CreatureCommand added by
 * hand, and RunCommand then advances them in steps of 0.1 s. The shared helper fills both
 * directions with 9 beforehand, so a 9 that survives means nothing was written, while a zero means
 * a stop was written.
 */
#include "tests/game/player/CreatureFixture.h"

#include "game/player/CommandStatesMachine_G.h"

#include <cmath>

namespace {

constexpr float kCommandDt = 0.1f;

class CreatureCommandTest : public CreatureFixture {
protected:
    static ControlRecord Run(CreaturesMove_G& move, bool* ran = nullptr)
    {
        ControlRecord record;
        record.directionA = record.directionB = Vec3f(9.0f, 9.0f, 9.0f);
        const bool result = move.RunCommand(kCommandDt, record);
        if (ran != nullptr)
            *ran = result;
        return record;
    }
};

TEST(CommandMachine, MakesTheSixteenCommandStatesByIndexAndNamesThem)
{
    CommandStatesMachine_G machine;
    const char* names[] = {"GOTOABSPOS", "GOTORELDIR", "GOTONODE", "WAITFOR", "SAY", "RESTART", "AVOIDNODE",
                           "FOLLOWSPLINE", "FOLLOWSPLINECONSTRAINT", "GOROUND", "GOLINE", "GOSQUARE", "DONTMOVE",
                           "DONOTHING", "STAYATTACK", "CHASE"};
    // The bound comes from the machine while names holds sixteen entries, so a state added there
    // needs its name added here, or names[i] reads past the end.
    for (int32_t i = 0; i < CommandStatesMachine_G::kStateCount; ++i) {
        EXPECT_STREQ(machine.GetStateName(i), names[i]);
        StateTemplate_G* state = machine.CreateState(i);
        EXPECT_NE(dynamic_cast<CommandStateTemplate_G*>(state), nullptr) << i;
        machine.DestroyState(state);
    }
    for (const int32_t outside : {-1, 16}) {
        EXPECT_EQ(machine.CreateState(outside), nullptr);
        EXPECT_EQ(machine.GetStateName(outside), nullptr);
    }
}

TEST_F(CreatureCommandTest, AnEmptyQueueRunsNothingAndWritesNothing)
{
    RecordingCreatureMove& move = NewCreature({});
    // Starts as true so that the false checked below can only have come from RunCommand.
    bool ran = true;
    const ControlRecord record = Run(move, &ran);
    EXPECT_FALSE(ran);
    EXPECT_FLOAT_EQ(record.directionA.x, 9.0f);
}

TEST_F(CreatureCommandTest, AGotoPositionSteersAtItsSpeedAndStopsInsideItsRadius)
{
    RecordingCreatureMove& move = NewCreature({});
    struct Case {
        Vec3f target;
        Vec3f direction;
    };
    // Radius 0.5: a target 0.4 away is reached at once; the height of the target does not count.
    const Case cases[] = {
        {{0.4f, 0.0f, 0.0f}, {}},
        {{0.0f, 7.0f, 0.3f}, {}},
        {{3.0f, 0.0f, 4.0f}, {0.6f * 2.0f, 0.0f, 0.8f * 2.0f}},
        {{0.0f, 5.0f, -10.0f}, {0.0f, 0.0f, -2.0f}},
    };
    for (const Case& c : cases) {
        // A new goto position takes over from the one before: the third target is never reached,
        // yet the fourth case steers to its own. The direction is the flat unit vector times the
        // speed: (3, 0, 4) has length 5, giving (0.6, 0, 0.8) and, at speed 2, (1.2, 0, 1.6).
        move.QueueGotoPosition(c.target, 2.0f);
        const ControlRecord record = Run(move);
        for (const Vec3f& written : {record.directionA, record.directionB}) {
            EXPECT_NEAR(written.x, c.direction.x, 1e-5f) << c.target.x << " " << c.target.z;
            EXPECT_NEAR(written.y, 0.0f, 1e-5f);
            EXPECT_NEAR(written.z, c.direction.z, 1e-5f);
        }
    }
}

TEST_F(CreatureCommandTest, APlayerStopsSteeringOnceItsOwnSpeedReachesBeyondTheGoal)
{
    PlayerMove_G& move = AddLocalPlayer({});
    move.QueueGotoPosition({0.0f, 0.0f, 3.0f}, 2.0f);
    struct Case {
        float ownSpeed;
        float written;
    };
    for (const Case c : {Case{0.0f, 2.0f}, Case{2.9f, 2.0f}, Case{3.1f, 0.0f}}) {
        // The goal lies 3 away along z and the velocity points along x, so it is the size of the
        // velocity that counts, not its part toward the goal. 2.9 still steers and 3.1 stops; the
        // goto's radius of 0.5 is not taken off the distance, since 2.9 would already exceed 2.5.
        move.velocity = Vec3f(c.ownSpeed, 0.0f, 0.0f);
        EXPECT_NEAR(Run(move).directionA.z, c.written, 1e-5f) << c.ownSpeed;
    }
}

TEST_F(CreatureCommandTest, AGotoNodeTowardAPlayerStopsWithinItsLength)
{
    PlayerMove_G& player = AddLocalPlayer({0.0f, 0.0f, 5.0f});
    RecordingCreatureMove& move = NewCreature({});
    move.QueueGotoNode(player.GetNode()->GetHandle());
    EXPECT_NEAR(Run(move).directionA.z, 1.0f, 1e-5f) << "speed 1 toward the player";
    move.GetNode()->SetPosition({0.0f, 0.0f, 4.0f});
    move.GetNode()->Update();
    EXPECT_FLOAT_EQ(Run(move).directionA.x, 9.0f) << "1.0 away: nothing written";
    // A plain node is steered to until its radius (0.2).
    Node_Z& plain = PlacedNode({0.0f, 0.0f, 5.0f});
    // This node is 1.0 away, just as the player was, but here the creature still steers.
    move.QueueGotoNode(plain.GetHandle());
    EXPECT_NEAR(Run(move).directionA.z, 1.0f, 1e-5f);
}

TEST_F(CreatureCommandTest, AWaitQueuedBehindAGotoLeavesTheGotoRunning)
{
    RecordingCreatureMove& move = NewCreature({});
    move.QueueGotoPosition({0.0f, 0.0f, 10.0f}, 1.0f);
    move.QueueWaitForever();
    // Has to be fatal, because the next line reads the second entry.
    ASSERT_EQ(move.commands.GetCount(), 2u);
    EXPECT_FLOAT_EQ(move.commands[1].duration, 1e12f);
    EXPECT_NEAR(Run(move).directionA.z, 1.0f, 1e-5f);
    EXPECT_NEAR(Run(move).directionA.z, 1.0f, 1e-5f);
    EXPECT_EQ(Get<CommandStatesMachine_G>(move.commandMachine)->GetCurrentState(), CommandStatesMachine_G::kGotoAbsPos);
    // A wait alone writes nothing; a reset empties the queue and the machine.
    EXPECT_EQ(move.ResetCommands(), -1);
    move.QueueWaitForever();
    EXPECT_FLOAT_EQ(Run(move).directionA.x, 9.0f);
    move.ResetCommands();
    EXPECT_EQ(Get<CommandStatesMachine_G>(move.commandMachine)->GetState(), nullptr);
}

TEST_F(CreatureCommandTest, ARelativeDirectionSteersFlatAtLeastAtATenth)
{
    RecordingCreatureMove& move = NewCreature({});
    CreatureCommand go;
    go.kind = CommandStatesMachine_G::kGotoRelDir;
    go.position = Vec3f(1.0f, 5.0f, -1.0f);
    move.commands.Add(go);
    const ControlRecord record = Run(move);
    // The direction is scaled without being normalised: 1 times 0.1 gives 0.1, where a unit vector
    // would have given about 0.07.
    EXPECT_NEAR(record.directionA.x, 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(record.directionA.y, 0.0f);
    EXPECT_NEAR(record.directionA.z, -0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(record.directionB.x, 9.0f) << "the stick is not written";
}

TEST_F(CreatureCommandTest, AnEnemyCirclesItsMoveReferenceTurningAtSpeedOverSize)
{
    // Standing on the centre, the enemy steers along the radius toward its point of the circle.
    RecordingCreatureMove& move = NewCreature({10.0f, 0.0f, 0.0f}, "Enemies_G");
    move.moveReference = PlacedNode({10.0f, 0.0f, 0.0f}).GetHandle();
    struct Case {
        float size;
        float ratePerSecond;
    };
    for (const Case c : {Case{2.0f, 0.5f}, Case{0.0f, 1.0f}}) {
        SCOPED_TRACE(c.size);
        // Both cases share one mover, and the expected angle counts from zero in each, so the
        // circling of the case before must be dropped first.
        move.ResetCommands();
        CreatureCommand round;
        round.kind = CommandStatesMachine_G::kGoRound;
        round.speed = 1.0f;
        round.size = c.size;
        round.radius = -1.0f;
        move.commands.Add(round);
        ControlRecord record;
        for (int step = 0; step < 11; ++step)
            record = Run(move);
        // Eleven steps of 0.1 s make 1.1 s. Speed 1 over size 2 turns at 0.5 radians per second,
        // so the angle is 0.55; size 0 cannot be divided by and expects a rate of 1, so the angle
        // is 1.1.
        const float a = 1.1f * c.ratePerSecond;
        EXPECT_NEAR(record.directionA.x, std::cos(a), 1e-4f);
        EXPECT_NEAR(record.directionA.z, std::sin(a), 1e-4f);
    }
}

} // namespace
