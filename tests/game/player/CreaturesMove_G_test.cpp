/*
 * Tests the mover's frame update and two static helpers that need no game, the merging of controls
 * and the damping fraction. The frame tests write to the recording creature's pad or to its
 * velocity, call Update with 0.05 s and read the fields of the mover. They cover what a normal
 * frame does and the states in which parts of it are left out: frozen controls, play suspended by
 * the local player's mover, and a hidden node. The expected times and velocities follow from that
 * one frame time.
 */
#include "tests/game/player/CreatureFixture.h"

#include <cmath>

namespace {

constexpr float kMotionDt = 0.05f;

ControlRecord WithSlot(uint8_t down, uint8_t latch = 0)
{
    // Slot 0 alone is filled in; the other slots keep the defaults of a new record.
    ControlRecord record;
    record.slots[0].down = down;
    record.slots[0].latch = latch;
    return record;
}

TEST(CreatureControlMerge, EdgesHeldAndElapsedTimesFollowTheDownByte)
{
    // The first four numbers are the down and latch bytes of the previous and the new record. The
    // others are what the merge has to leave in the new one.
    struct Case {
        const char* name;
        uint8_t wasDown, wasLatched, isDown, isLatched;
        uint8_t pressed, released, latch;
        float held, sincePress, sinceRelease;
    };
    // The previous slot held 0.3 s, pressed 0.4 s and released 0.6 s ago.
    const Case cases[] = {
        {"press", 0, 0, 1, 0, 1, 0, 0, kMotionDt, 0.0f, 0.6f + kMotionDt},
        {"hold", 1, 0, 1, 0, 0, 0, 0, 0.3f + kMotionDt, 0.4f + kMotionDt, 0.6f + kMotionDt},
        {"release", 1, 0, 0, 0, 0, 1, 0, 0.0f, 0.4f + kMotionDt, 0.0f},
        {"press and release within the frame", 0, 0, 0, 0, 0, 0, 0, 0.0f, 0.4f + kMotionDt, 0.6f + kMotionDt},
        {"a latched action is not pressed again", 0, 1, 1, 0, 0, 0, 1, kMotionDt, 0.4f + kMotionDt, 0.6f + kMotionDt},
        {"the latch drops with the action", 1, 1, 0, 0, 0, 1, 0, 0.0f, 0.4f + kMotionDt, 0.0f},
    };
    for (const Case& c : cases) {
        ControlRecord previous = WithSlot(c.wasDown, c.wasLatched);
        // An action that was up has no held time, so a press starts from 0 and shows one frame,
        // 0.05 s, after the merge.
        previous.slots[0].heldTime = c.wasDown ? 0.3f : 0.0f;
        previous.slots[0].sincePress = 0.4f;
        previous.slots[0].sinceRelease = 0.6f;
        ControlRecord filled = WithSlot(c.isDown, c.isLatched);
        // The merge compares the previous down byte with the new one and writes into the new
        // record. A hold adds a frame to all three times: 0.3 becomes 0.35, 0.4 becomes 0.45 and
        // 0.6 becomes 0.65. A press sets its own time back to 0 while the release time runs on. An
        // old latch is carried over as long as the action is down, and it suppresses the press.
        CreaturesMove_G::MergeControls(previous, filled, kMotionDt);
        const ControlSlot& s = filled.slots[0];
        EXPECT_EQ(s.pressed, c.pressed) << c.name;
        EXPECT_EQ(s.released, c.released) << c.name;
        EXPECT_EQ(s.latch, c.latch) << c.name;
        EXPECT_NEAR(s.heldTime, c.held, 1e-6f) << c.name;
        EXPECT_NEAR(s.sincePress, c.sincePress, 1e-6f) << c.name;
        EXPECT_NEAR(s.sinceRelease, c.sinceRelease, 1e-6f) << c.name;
    }
}

TEST(CreatureControlMerge, TheDampingOfTheEstimateIsBoundedByOne)
{
    // With x = 0.01 * 6.060606 = 0.0606 the expected fraction is x - x * x / 2, about 0.0588.
    EXPECT_NEAR(CreaturesMove_G::EstimateDampFraction(1.2f, 0.01f),
                0.01f * 6.060606f * (1.0f - 0.5f * 6.060606f * 0.01f), 1e-6f);
    // A fraction above 1 would carry the estimate past its target, so a long frame is held at 1. A
    // frame of no length changes nothing.
    EXPECT_FLOAT_EQ(CreaturesMove_G::EstimateDampFraction(1.5f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(CreaturesMove_G::EstimateDampFraction(1.2f, 0.0f), 0.0f);
}

class CreatureMotionTest : public CreatureFixture {};

TEST_F(CreatureMotionTest, AHeldActionGrowsEachFrameAndRestartsItsReleaseTimeWhenLetGo)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    move.pad.slots[3].down = 1;
    move.pad.slots[3].value = 0.7f;
    // The first frame already counts 0.05 s of holding, so four frames give 0.2 s. The press edge
    // belongs to the first frame and is gone by the fourth.
    for (int frame = 0; frame < 4; ++frame)
        move.Update(kMotionDt);
    EXPECT_EQ(move.fills, 4);
    EXPECT_NEAR(move.controls.slots[3].heldTime, 4 * kMotionDt, 1e-5f);
    EXPECT_EQ(move.controls.slots[3].pressed, 0) << "pressed only on the first frame";
    EXPECT_FLOAT_EQ(move.controls.slots[3].value, 0.7f);
    move.pad.slots[3].down = 0;
    move.Update(kMotionDt);
    EXPECT_EQ(move.controls.slots[3].released, 1);
    EXPECT_EQ(move.controls.slots[3].heldTime, 0.0f);
    EXPECT_EQ(move.controls.slots[3].sinceRelease, 0.0f);
}

TEST_F(CreatureMotionTest, FrozenControlsAreNeverFilledAndStayAtTheirDefaults)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    move.controlsFrozen = 1;
    // The pad holds a pressed action and a direction, so values at their defaults prove that it
    // was not read.
    move.pad.slots[0].down = 1;
    move.pad.directionA = Vec3f(1.0f, 0.0f, 0.0f);
    move.Update(kMotionDt);
    EXPECT_EQ(move.fills, 0);
    EXPECT_EQ(move.controls.slots[0].down, 0);
    EXPECT_EQ(move.controls.directionA.x, 0.0f);
}

TEST_F(CreatureMotionTest, WhileTheLocalPlayersMoverSuspendsPlayNoCreatureMovesOrReadsItsControls)
{
    PlayerMove_G& player = AddLocalPlayer({0.0f, 0.0f, 0.0f});
    RecordingCreatureMove& move = NewCreature({5.0f, 0.0f, 0.0f});
    move.pad.slots[0].down = 1;
    // This normal frame first shows that the pressed action does arrive. The 0 read later is then
    // the effect of the suspension, and the fill count must stay at 1.
    move.Update(kMotionDt);
    ASSERT_EQ(move.controls.slots[0].down, 1);
    player.gameplaySuspended = 1;
    const Vec3f before = move.position;
    // 50 is above the speed limit of 30, so the unchanged value shows that the limit was not
    // applied either.
    move.SetVelocity({0.0f, 0.0f, 50.0f});
    move.Update(kMotionDt);
    EXPECT_EQ(move.fills, 1) << "the filler does not run";
    EXPECT_EQ(move.controls.slots[0].down, 0) << "the controls read as default";
    EXPECT_FLOAT_EQ(move.velocity.z, 50.0f) << "no state step and no limit";
    EXPECT_FLOAT_EQ(move.position.x, before.x);
}

TEST_F(CreatureMotionTest, AHiddenNodeFreezesTheCreatureWithZeroVelocity)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    // Velocity and motion vector start away from zero, so the checks below show that the hidden
    // node clears them and not merely that they were left alone.
    move.SetVelocity({3.0f, 0.0f, 0.0f});
    move.motionVectors[1] = Vec3f(1.0f, 1.0f, 1.0f);
    move.GetNode()->flags |= Node_Z::kHidden;
    move.Update(kMotionDt);
    EXPECT_EQ(move.fills, 0);
    EXPECT_EQ(move.velocity.LengthSq(), 0.0f);
    EXPECT_EQ(move.motionVectors[1].LengthSq(), 0.0f);
    EXPECT_EQ(move.moveFlags & CreaturesMove_G::kMotionFlags, 0u);
}

TEST_F(CreatureMotionTest, TheVelocityIsLimitedToAFallOf15AndASpeedOf30)
{
    struct Case {
        Vec3f commanded;
        bool throughSetVelocity;
        Vec3f expected;
    };
    // SetVelocity already holds a fall at -4, so -10 arrives as -4. The cases that write the
    // velocity directly go round that and show the limits of Update: 15 up or down, and 30 for the
    // speed. The last one has a length of 5 and passes unchanged.
    const Case cases[] = {
        {{0.0f, -10.0f, 0.0f}, true, {0.0f, -4.0f, 0.0f}},
        {{0.0f, -20.0f, 0.0f}, false, {0.0f, -15.0f, 0.0f}},
        {{0.0f, 20.0f, 0.0f}, false, {0.0f, 15.0f, 0.0f}},
        {{40.0f, 0.0f, 0.0f}, false, {30.0f, 0.0f, 0.0f}},
        {{3.0f, 0.0f, 4.0f}, true, {3.0f, 0.0f, 4.0f}},
    };
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    for (const Case& c : cases) {
        if (c.throughSetVelocity)
            move.SetVelocity(c.commanded);
        else
            move.velocity = c.commanded;
        move.Update(kMotionDt);
        EXPECT_NEAR(move.velocity.x, c.expected.x, 1e-4f) << c.commanded.x << " " << c.commanded.y;
        EXPECT_NEAR(move.velocity.y, c.expected.y, 1e-4f) << c.commanded.x << " " << c.commanded.y;
        EXPECT_NEAR(move.velocity.z, c.expected.z, 1e-4f) << c.commanded.x << " " << c.commanded.y;
    }
}

TEST_F(CreatureMotionTest, TheEstimateFollowsTheNodeButAfterATeleportStartsFromZero)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    // The estimate is the way between two frames, so one update is needed first to record where
    // the creature started.
    move.Update(kMotionDt);
    // With false the placement counts as motion: 1 unit in 0.05 s gives 20 units per second.
    move.PlaceAt(Quat(), {1.0f, 0.0f, 0.0f}, false);
    move.Update(kMotionDt);
    EXPECT_NEAR(move.estimatedVelocity.x, 1.0f / kMotionDt, 1e-3f);
    EXPECT_GT(move.smoothedVelocity.x, 0.0f);
    // With true it is a teleport. Counted as motion, the 99 units would give an estimate of 1980
    // units per second.
    move.PlaceAt(Quat(), {100.0f, 0.0f, 0.0f}, true);
    move.Update(kMotionDt);
    EXPECT_EQ(move.estimatedVelocity.LengthSq(), 0.0f) << "not the jump over the frame time";
    // The velocity of the frame before the teleport is kept here, and WasMoving still answers true
    // although the current estimate is zero.
    EXPECT_NEAR(move.previousVelocity.x, 1.0f / kMotionDt, 1e-3f);
    EXPECT_TRUE(move.WasMoving());
}

TEST_F(CreatureMotionTest, TheTurnOfTheNodeIsEstimatedAsAnAngularVelocity)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    move.Update(kMotionDt);
    move.PlaceAt(Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 0.1f), {0.0f, 0.0f, 0.0f}, false);
    move.Update(kMotionDt);
    // 0.1 radians in 0.05 s are 2 radians per second about the up axis.
    EXPECT_NEAR(move.angularVelocity.y, 0.1f / kMotionDt, 1e-2f);
    EXPECT_NEAR(move.angularVelocity.x, 0.0f, 1e-4f);
}

TEST_F(CreatureMotionTest, StateTimersCountFromTheirRequestAndTheOthersStayUnset)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    move.SetCommandState(3);
    move.Update(kMotionDt);
    move.Update(kMotionDt);
    // The timer of a requested state is held at 0 and begins to count once another state is
    // requested. A state that was not requested at all keeps -1.
    EXPECT_FLOAT_EQ(move.stateTimers[3], 0.0f) << "still requested";
    move.SetCommandState(5);
    move.Update(kMotionDt);
    EXPECT_NEAR(move.stateTimers[3], kMotionDt, 1e-6f);
    EXPECT_FLOAT_EQ(move.stateTimers[5], 0.0f);
    EXPECT_FLOAT_EQ(move.stateTimers[0], -1.0f);
}

TEST_F(CreatureMotionTest, TheMoverJoinsGroupEightWithItsMachinesAndResetValues)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(move.GetGroup(), kGroupCreatures);
    EXPECT_NE(Get<CreaturesStatesMachine_G>(move.stateMachine), nullptr);
    EXPECT_NE(Get<CommandStatesMachine_G>(move.commandMachine), nullptr);
    EXPECT_EQ(move.actionState, -1);
    EXPECT_FLOAT_EQ(move.turnRate, 12.0f);
    EXPECT_FLOAT_EQ(move.GetBounceSide(), 0.707f);
    // The mover's own position still has its reset value although its node was created at the
    // origin. Before the first step the place of a creature has to be read from the node.
    EXPECT_FLOAT_EQ(move.position.x, 10000.0f);
    EXPECT_FALSE(move.IsPlayer());
    EXPECT_FLOAT_EQ(move.GetAgentSpeed(), 1.4f);
}

} // namespace
