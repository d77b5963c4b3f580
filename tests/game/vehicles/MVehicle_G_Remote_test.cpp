/*
 * Checks when a vehicle gets or loses its physics body, when it jumps to a target, how it computes
 * pedals and steering to reach that target, and which source of controls wins in a step. MoveTo
 * and SetVelocities store the target; the presence and control methods then read it from public
 * fields, which the tests also set directly. The flags physicsPresent, placed and targetValid gate
 * this: without a body, MoveTo places the vehicle at once and keeps no target. The last tests
 * cover the script that can drive the controls.
 */
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleControlScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(VehiclePhysicsPresence, RankAndDistanceGiveAndTakeTheBodyWithHysteresis)
{
    using Change = PhysicsPresenceChange;
    struct Case {
        bool placed, present, target;
        int32_t rank;
        float distance;
        Change change;
    };
    // Creating and removing use different distances, so a vehicle near the border does not flip
    // back and forth: at 160 an absent body stays absent and a present one stays present, while
    // 150 creates and 166 removes. Rank 3 may have a body and rank 4 may not, however near. A
    // present body without a target is kept even at 166.
    const Case cases[] = {
        {true, false, false, 3, 150.0f, Change::Create},  {true, false, false, 3, 160.0f, Change::None},
        {true, false, false, 4, 10.0f, Change::None},     {true, true, true, 3, 160.0f, Change::None},
        {true, true, true, 3, 166.0f, Change::Remove},    {true, true, false, 3, 166.0f, Change::None},
        {true, true, true, 4, 10.0f, Change::Remove},     {false, false, true, 0, 0.0f, Change::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecidePhysicsPresence(c.placed, c.present, c.target, c.rank, c.distance), c.change)
            << c.placed << c.present << c.target << " rank " << c.rank << " at " << c.distance;
}

TEST(VehiclePhysicsPresence, AVehicleNeverPlacedGetsNoBodyAndAFarOneLosesIt)
{
    MVehicle_G vehicle;
    vehicle.presenceRank = 0;
    vehicle.presenceDistance = 1.0f;
    vehicle.UpdatePhysicsPresence();
    EXPECT_EQ(vehicle.physicsPresent, 0);
    // The target flag matters here: without a target the body would stay at 166, as the sixth row
    // above shows.
    vehicle.placed = vehicle.physicsPresent = vehicle.targetValid = 1;
    vehicle.presenceDistance = 166.0f;
    vehicle.UpdatePhysicsPresence();
    EXPECT_EQ(vehicle.physicsPresent, 0);
}

TEST(VehiclePhysicsPresence, ATargetMovesOnWhenItIsFastOrFarEnoughToWakeTheBody)
{
    struct Case {
        bool target, velocityKnown;
        float speed, distance;
        bool movesOn;
    };
    // Speed or distance is enough by itself: 1.5 passes and 0.5 does not. A velocity not marked as
    // known is ignored, so a speed of 5 at a distance of 0.5 does not count.
    const Case cases[] = {
        {false, true, 5.0f, 5.0f, false}, {true, true, 1.5f, 0.0f, true},  {true, true, 0.5f, 0.5f, false},
        {true, false, 5.0f, 0.5f, false}, {true, false, 0.0f, 1.5f, true},
    };
    for (const Case& c : cases) {
        MVehicle_G vehicle;
        vehicle.targetValid = c.target ? 1 : 0;
        vehicle.targetVelocityValid = c.velocityKnown ? 1 : 0;
        vehicle.targetVelocity = Vec3f(0.0f, 0.0f, c.speed);
        vehicle.targetPosition = Vec3f(c.distance, 0.0f, 0.0f);
        EXPECT_EQ(vehicle.TargetMovesOn(), c.movesOn) << c.target << c.velocityKnown << " " << c.speed << " " << c.distance;
    }
}

TEST(VehiclePlacement, MoveToTeleportsOnlyBeyondItsDistance)
{
    struct Case {
        bool remote;
        float distance;
        bool teleports;
    };
    // A remote vehicle jumps sooner: its limit lies between 19 and 21, that of the others between
    // 49 and 51. Under the limit the position stays at 0 and the target alone is stored.
    for (const Case c : {Case{false, 49.0f, false}, Case{false, 51.0f, true}, Case{true, 19.0f, false},
                         Case{true, 21.0f, true}}) {
        MVehicle_G vehicle;
        vehicle.isRemote = c.remote ? 1 : 0;
        vehicle.physicsPresent = 1;
        const Vec3f to(c.distance, 0.0f, 0.0f);
        vehicle.MoveTo(to, Quat(), to);
        EXPECT_EQ(vehicle.targetValid, 1);
        EXPECT_EQ(vehicle.position.x, c.teleports ? c.distance : 0.0f) << c.remote << " " << c.distance;
    }
    MVehicle_G free;
    // The quaternion has length 2 and must come out normalised, with w = 1. The third argument is
    // the body's own position, kept apart from the vehicle's: its y is 2 where the vehicle's is 1.
    free.MoveTo(Vec3f(5.0f, 1.0f, 2.0f), Quat{0.0f, 0.0f, 0.0f, 2.0f}, Vec3f(5.0f, 2.0f, 2.0f));
    EXPECT_EQ(free.targetValid, 0) << "without a body the vehicle is placed at once";
    EXPECT_EQ(free.bodyPosition.y, 2.0f);
    EXPECT_FLOAT_EQ(free.orientation.w, 1.0f);
    EXPECT_EQ(free.placed, 1);
}

TEST(VehiclePlacement, ATargetThatIsNotFiniteLeavesTheLastOneInForce)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MVehicle_G vehicle;
    vehicle.physicsPresent = 1;
    vehicle.MoveTo(Vec3f(3.0f, 0.0f, 0.0f), Quat(), Vec3f(3.0f, 0.0f, 0.0f));
    vehicle.SetVelocities(Vec3f(0.0f, 0.0f, 5.0f), Vec3f());
    vehicle.MoveTo(Vec3f(nan, 0.0f, 0.0f), Quat(), Vec3f());
    // The position here is valid and only the orientation is not, yet targetPosition.x stays 3: a
    // target is checked whole before any of it is stored.
    vehicle.MoveTo(Vec3f(1.0f, 0.0f, 0.0f), Quat{nan, 0.0f, 0.0f, 1.0f}, Vec3f());
    vehicle.SetVelocities(Vec3f(0.0f, std::numeric_limits<float>::infinity(), 0.0f), Vec3f());
    EXPECT_EQ(vehicle.targetPosition.x, 3.0f);
    EXPECT_EQ(vehicle.targetOrientation.x, 0.0f);
    EXPECT_EQ(vehicle.targetVelocity.z, 5.0f);
    EXPECT_EQ(vehicle.targetVelocity.y, 0.0f);
}

TEST(VehicleRemoteControls, ThePadIsNeutralWithoutABodyOrATarget)
{
    MVehicle_G vehicle;
    ControlRecord pad;
    pad.directionA.x = 1.0f;
    vehicle.lastPadCommand = 0.5f;
    vehicle.ComputeRemoteControls(pad);
    EXPECT_EQ(pad.directionA.x, 0.0f);
    EXPECT_EQ(vehicle.lastPadCommand, 0.0f) << "the controller starts again";
}

TEST(VehicleRemoteControls, TheLearningControllerKeepsItsPedalsInRangeAndSteersTowardTheTarget)
{
    MVehicle_G vehicle;
    vehicle.physicsPresent = 1;
    vehicle.MoveTo(Vec3f(4.0f, 0.0f, 0.0f), Quat(), Vec3f());
    vehicle.SetVelocities(Vec3f(0.0f, 0.0f, 20.0f), Vec3f());
    IT_Dyn_VehicleMove_G mover;
    // Measured speeds against a target speed of 20: standing still, then rising past it to 40 and
    // falling again. The controller keeps state between steps, so the pedal ranges must hold along
    // the whole sequence and not just for one input.
    float speeds[] = {0.0f, 0.0f, 0.0f, 0.5f, 3.0f, 8.0f, 15.0f, 25.0f, 40.0f, 40.0f, 30.0f, 10.0f};
    for (float v : speeds) {
        mover.record.drivenWheelSpin = v;
        ControlRecord pad;
        vehicle.ComputeRemoteControls(pad, &mover);
        const float throttle = pad.slots[ControlRecord::kAccelerator].value;
        const float brake = pad.slots[ControlRecord::kBrake].value;
        EXPECT_GE(throttle, 0.0f);
        EXPECT_LE(throttle, 1.0f);
        EXPECT_GE(brake, 0.0f);
        EXPECT_LE(brake, 1.0f);
        EXPECT_EQ(throttle > 0.0f && brake > 0.0f, false) << v;
        EXPECT_LT(pad.directionA.x, 0.0f) << "a target on the right steers right";
        if (v > 30.0f) {
            EXPECT_GT(brake, 0.0f) << v;
        }
    }
    // A remote vehicle's pedals follow the speed error directly.
    vehicle.isRemote = 1;
    // The speed error is 20 - 19.5 = 0.5, which becomes the throttle as it is.
    mover.record.drivenWheelSpin = 19.5f;
    ControlRecord pad;
    vehicle.ComputeRemoteControls(pad, &mover);
    EXPECT_FLOAT_EQ(pad.slots[ControlRecord::kAccelerator].value, 0.5f);
}

TEST(VehicleControls, AHeldPadOverridesAPlayingScriptWhichOverridesTheController)
{
    MVehicle_G vehicle;
    vehicle.padRecord.directionA.x = 0.2f;
    ControlRecord controls;
    vehicle.ControlsForStep(controls, false, 0.1f, nullptr);
    EXPECT_EQ(controls.directionA.x, 0.2f) << "the owner's controller";

    auto script = std::make_unique<VehicleControlScript>();
    std::string error;
    ASSERT_TRUE(VehicleControlScript::Parse("at 0 car steer -1\nat 0.25 accel 1 // later\n", *script, error)) << error;
    vehicle.PlayControlScript(std::move(script));
    // A step reads the script at the time before its own dt is added: three steps see 0, 0.1 and
    // 0.2, so the line at 0.25 waits for the fourth step, at 0.3.
    for (int step = 0; step < 3; ++step)
        vehicle.ControlsForStep(controls, true, 0.1f, nullptr);
    EXPECT_EQ(controls.directionA.x, -1.0f) << "the script over the rider";
    EXPECT_EQ(controls.slots[ControlRecord::kAccelerator].value, 0.0f) << "0.25 s not reached";
    vehicle.ControlsForStep(controls, true, 0.1f, nullptr);
    EXPECT_EQ(controls.slots[ControlRecord::kAccelerator].value, 1.0f);

    ControlRecord held;
    // A held pad replaces the whole record and is not merged with the script: the brake is 0.7 and
    // the script's steering of -1 becomes 0. After the release the script is still in force.
    held.slots[ControlRecord::kBrake].value = 0.7f;
    vehicle.HoldPad(held);
    vehicle.ControlsForStep(controls, true, 0.1f, nullptr);
    EXPECT_EQ(controls.slots[ControlRecord::kBrake].value, 0.7f);
    EXPECT_EQ(controls.directionA.x, 0.0f);
    vehicle.ReleasePad();
    vehicle.ControlsForStep(controls, true, 0.1f, nullptr);
    EXPECT_EQ(controls.directionA.x, -1.0f);
}

TEST(VehicleControlScript, BadLinesAreRefusedWithTheirNumberAndTheScriptKept)
{
    VehicleControlScript script;
    std::string error;
    ASSERT_TRUE(VehicleControlScript::Parse("at 1 steer 2 handbrake 1\n\n// c\nat 0 car brake -3\n", script, error));
    ASSERT_EQ(script.Lines().size(), 2u);
    EXPECT_EQ(script.Lines()[0].time, 0.0f) << "in time order";
    EXPECT_EQ(script.Lines()[0].brake, 0.0f);
    EXPECT_EQ(script.Lines()[1].steer, 1.0f) << "clamped";
    for (const char* bad : {"at -1 steer 0", "at x steer 0", "at 1 car steer", "at 1 car fly 2", "go 1",
                            "at 1 handbrake 0.5", "at 1 steer nan"}) {
        error.clear();
        EXPECT_FALSE(VehicleControlScript::Parse(std::string("at 0 accel 1\n") + bad + "\n", script, error)) << bad;
        EXPECT_EQ(error.rfind(">? line 2: ", 0), 0u) << error;
        EXPECT_EQ(script.Lines().size(), 2u);
    }
}
