/*
 * Checks how driver input and vehicle state become pedal values. ComputePedals maps one input
 * record to one set of values, ComputeHoldBrake gives the brake that keeps a slow car still, and
 * NetworkTimeFactor turns a replicated time into a small speed-up. The functions are called with
 * plain values, so each case stands alone.
 */
#include "game/vehicles/VehiclePedals.h"

#include <gtest/gtest.h>

TEST(VehiclePedals, PedalValuesFollowTheVehicleState)
{
    struct Case {
        const char* what;
        PedalInputs in;
        float brakeSide, forward, handbrake, clutch, brake, throttle, steering;
    };
    // The shared starting point. The records below are copied from it once it is filled and change
    // only what their case is about, so a difference from the "driving" row comes from that
    // change.
    PedalInputs drive;
    drive.accelerator = 0.8f;
    drive.brake = 0.1f;
    drive.steering = 0.5f;
    drive.handbrakeEntry = 1.0f;
    PedalInputs wrecked = drive;
    wrecked.wrecked = true;
    // Drowning brakes fully but leaves brakeSide at the pedal's 0.1 and the clutch at 1, whereas a
    // wreck sets brakeSide to 1 and the clutch to 0.
    PedalInputs drowned = drive;
    drowned.drowned = true;
    PedalInputs reversing = drive;
    reversing.reversing = true;
    PedalInputs locked = drive;
    locked.gaugeLocked = true;
    // Only the throttle is cut here; the forward value still shows the pedal at 0.8.
    PedalInputs pilot = drive;
    pilot.pilotAllows = false;
    PedalInputs handbrake = drive;
    handbrake.handbrakeDown = true;
    PedalInputs held = drive;
    held.accelerator = 0.0f;
    // The hold brake shows up in brake alone: brakeSide keeps the pedal's 0.1.
    held.holdBrake = 0.7f;
    PedalInputs missionOver = drive;
    missionOver.localPlayer = true;
    missionOver.missionOver = true;
    const Case cases[] = {
        {"driving", drive, 0.1f, 0.8f, 0.0f, 1.0f, 0.1f, 0.8f, 0.5f},
        {"wrecked", wrecked, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        {"drowned", drowned, 0.1f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        {"reverse swaps accelerator and brake", reversing, 0.8f, 0.1f, 0.0f, 0.4f, 0.8f, 0.0f, 0.5f},
        {"a locked gauge takes throttle and forward pedal", locked, 0.1f, 0.0f, 0.0f, 1.0f, 0.1f, 0.0f, 0.5f},
        {"the pilot does not let it drive", pilot, 0.1f, 0.8f, 0.0f, 1.0f, 0.1f, 0.0f, 0.5f},
        {"handbrake", handbrake, 0.1f, 0.8f, 1.0f, 0.0f, 0.1f, 0.0f, 0.5f},
        {"hold brake", held, 0.1f, 0.0f, 0.0f, 1.0f, 0.7f, 0.0f, 0.5f},
        {"a finished mission brakes the player", missionOver, 0.1f, 0.8f, 0.0f, 1.0f, 1.0f, 0.8f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PedalValues p = ComputePedals(c.in);
        EXPECT_FLOAT_EQ(p.brakeSide, c.brakeSide);
        EXPECT_FLOAT_EQ(p.forward, c.forward);
        EXPECT_FLOAT_EQ(p.handbrake, c.handbrake);
        EXPECT_FLOAT_EQ(p.clutch, c.clutch);
        EXPECT_FLOAT_EQ(p.brake, c.brake);
        EXPECT_FLOAT_EQ(p.throttle, c.throttle);
        EXPECT_FLOAT_EQ(p.steering, c.steering);
    }
}

TEST(VehiclePedals, BoostNeedsTheEntryAPlayerAndAnUnlockedGauge)
{
    PedalInputs in;
    in.accelerator = 0.9f;
    in.boostDown = true;
    in.localPlayer = true;
    in.boostEntry = 0.5f;
    PedalValues p = ComputePedals(in);
    EXPECT_FLOAT_EQ(p.boost, 1.0f);
    EXPECT_TRUE(p.boostRequest);
    // Less accelerator withdraws the boost request but not the boost value, so the two must not be
    // treated as one.
    in.accelerator = 0.4f;
    p = ComputePedals(in);
    EXPECT_FLOAT_EQ(p.boost, 1.0f);
    EXPECT_FALSE(p.boostRequest);
    in.gaugeLocked = true;
    EXPECT_FLOAT_EQ(ComputePedals(in).boost, 0.0f);
    // The gauge is unlocked again so that the next 0 can come only from the missing local player.
    in.gaugeLocked = false;
    in.localPlayer = false;
    EXPECT_FLOAT_EQ(ComputePedals(in).boost, 0.0f);
}

TEST(VehiclePedals, HoldBrakeHoldsAStoppedCarUntilAQuarterThrottle)
{
    EXPECT_FLOAT_EQ(ComputeHoldBrake(0.0f, 2.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(ComputeHoldBrake(0.0f, 2.0f, 0.25f), 0.0f);
    // The throttle releases the brake in proportion: 0.125 is half of the quarter that frees it.
    EXPECT_FLOAT_EQ(ComputeHoldBrake(0.0f, 2.0f, 0.125f), 0.5f);
    // Speed does not release it evenly from standstill: at 1.5 of 2 the brake is still 0.5, where
    // a straight fade would leave 0.25.
    EXPECT_FLOAT_EQ(ComputeHoldBrake(1.5f, 2.0f, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(ComputeHoldBrake(2.0f, 2.0f, 0.0f), 0.0f);
}

TEST(VehiclePedals, TimeFactorFromTheReplicatedRoundTrip)
{
    struct Case {
        float replicated;
        float factor;
    };
    // x = (replicated − 50) × 0.004 with the current time 0.
    const Case cases[] = {{350.0f, 1.05f}, {300.0f, 1.05f}, {175.0f, 1.025f}, {50.0f, 1.0f}, {0.0f, 1.0f}};
    // The factor is 1 + 0.05x with x held between 0 and 1. For 175, x is 125 × 0.004 = 0.5, giving
    // 1.025; 350 would give 1.2 and is cut to 1, and 0 would give -0.2 and is raised to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replicated);
        EXPECT_FLOAT_EQ(NetworkTimeFactor(c.replicated, 0.0f), c.factor);
    }
}
