/*
 * Pins the arithmetic of steering channels, wheel directions, display lean, drag and wheel shake
 * by calling free functions with plain numbers, so no vehicle or world is set up. The tests share
 * no state and can run in any order. Simple rules are checked against values worked out by hand,
 * the others by sign, order or geometry.
 */
#include "game/vehicles/VehicleSteering.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(VehicleSteering, ChannelsHeadForTheSquareOfTheSteeringKeepingItsSign)
{
    struct Case {
        float steering;
        float target;
    };
    for (const Case c : {Case{0.5f, 0.25f}, Case{1.0f, 1.0f}, Case{-0.5f, -0.25f}, Case{0.0f, 0.0f}}) {
        float x = 0.0f;
        // 600 steps of 1/60 s make ten seconds, long enough for the channel to settle within
        // 0.0001 of its target.
        for (int i = 0; i < 600; ++i)
            x = StepSteerChannel(x, SteerTarget(c.steering), 4.0f, 6.0f, 8.0f, 2.0f, 1.0f / 60.0f);
        EXPECT_NEAR(x, c.target, 1e-4f) << c.steering;
    }
}

TEST(VehicleSteering, AChannelMovesAtTheRateOfItsDirection)
{
    // With a huge damping factor the step is nearly is the rate times dt: growing, coming back, crossing.
    const float dt = 0.01f;
    // The rates 2, 3 and 5 serve growing, coming back and crossing zero: 0 + 2 x 0.01 = 0.02, 0.5
    // - 3 x 0.01 = 0.47 and 0.5 - 5 x 0.01 = 0.45.
    EXPECT_NEAR(StepSteerChannel(0.0f, 1.0f, 2.0f, 3.0f, 5.0f, 1e9f, dt), 0.02f, 1e-4f);
    EXPECT_NEAR(StepSteerChannel(0.5f, 0.2f, 2.0f, 3.0f, 5.0f, 1e9f, dt), 0.47f, 1e-4f);
    EXPECT_NEAR(StepSteerChannel(0.5f, -1.0f, 2.0f, 3.0f, 5.0f, 1e9f, dt), 0.45f, 1e-4f);
    EXPECT_FLOAT_EQ(StepSteerChannel(0.3f, 0.8f, 2.0f, 3.0f, 5.0f, 1.0f, dt), 0.3f) << "a factor of 1 does not move";
}

TEST(VehicleSteering, TheAckermannSplitNeedsThreeWheelsAndATurn)
{
    const Vec3f fl(-0.8f, 0.0f, 1.3f), fr(0.8f, 0.0f, 1.3f), rl(-0.8f, 0.0f, -1.3f), rr(0.8f, 0.0f, -1.3f);
    Vec3f steered(-0.3f, 0.0f, 1.0f);
    steered = steered / steered.Length();
    Vec3f left, right;
    SplitFrontDirections(steered, 2, fl, fr, rl, rr, left, right);
    EXPECT_TRUE(left.NearlyEquals(steered) && right.NearlyEquals(steered)) << "a two-wheeler: one direction";

    const Vec3f nearly(-0.0009f, 0.0f, 1.0f);
    SplitFrontDirections(nearly, 4, fl, fr, rl, rr, left, right);
    // Equality is exact although this direction is not of unit length, so x has to pass through
    // without being normalised.
    EXPECT_EQ(left.x, nearly.x);
    EXPECT_EQ(right.x, nearly.x) << "within 0.001 of straight ahead it is taken unchanged";

    // Turning toward -x: the left (inner, x < 0) wheel turns more than the right one, both
    // forward and unit, and their normals meet on the rear axle's line.
    SplitFrontDirections(steered, 4, fl, fr, rl, rr, left, right);
    EXPECT_LT(left.x, right.x);
    EXPECT_LT(right.x, 0.0f);
    EXPECT_NEAR(left.Length(), 1.0f, 1e-5f);
    EXPECT_GT(left.z, 0.0f);
    // A wheel's normal runs along (dir.z, -dir.x) in the ground plane; tl and tr tell how far to
    // follow it until z reaches the rear axle at -1.3. Equal x there means that both wheels circle
    // one centre.
    const float zl = -1.3f, tl = (zl - fl.z) / -left.x, tr = (zl - fr.z) / -right.x;
    EXPECT_NEAR(fl.x + tl * left.z, fr.x + tr * right.z, 1e-3f);
}

TEST(VehicleSteering, TheDisplayLeanStaysWithinItsLimitAndVanishesUpsideDown)
{
    const Quat upright;
    for (float lean : {0.5f, 1.04f, 2.0f, -3.0f}) {
        const Quat shown = DisplayLeanOrientation(upright, lean);
        const float angle = Quat::GetAngle(Quat::MulConjugate(upright, shown));
        EXPECT_LE(angle, kMaxDisplayLean + 1e-4f) << lean;
        EXPECT_NEAR(angle, std::fmin(std::fabs(lean), kMaxDisplayLean), 1e-3f) << lean;
    }
    const Quat upsideDown = Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), 3.14159265f);
    const Quat shown = DisplayLeanOrientation(upsideDown, 1.0f);
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::fabs(Quat::Dot(shown, upsideDown)), 1.0f, 1e-5f) << "no lean shown on its back";
}

TEST(VehicleSteering, WaterDragIsShallowUpToTheDeepDepthAndDeepAboveIt)
{
    // The non-zero results are 0.2 times the factor of the band: 1 x 0.2 = 0.2 and 4 x 0.2 = 0.8.
    // Depth within a band changes nothing, and a depth of exactly 0.3 still gives no drag.
    struct Case {
        float depth;
        float factor;
    };
    // from 0.3, deep at 0.8; shallow factor 1, deep factor 4.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.3f, 0.0f}, Case{0.5f, 0.2f}, Case{0.8f, 0.2f},
                         Case{std::nextafter(0.8f, 1.0f), 0.8f}, Case{3.0f, 0.8f}})
        EXPECT_FLOAT_EQ(WaterDragFactor(c.depth, 0.3f, 0.8f, 1.0f, 4.0f), c.factor) << c.depth;
}

TEST(VehicleSteering, DragStopsGrowingAtItsCap)
{
    const auto size = [](float speed, float cap) { return CappedDrag(Vec3f(speed, 0.0f, 0.0f), cap, 1.0f).Length(); };
    // Below the cap the drag is the square of the speed: 50 x 50 = 2500.
    EXPECT_NEAR(size(50.0f, 100.0f), 2500.0f, 0.1f);
    EXPECT_FLOAT_EQ(size(100.0f, 100.0f), size(300.0f, 100.0f)) << "linear drag above 100 m/s";
    EXPECT_FLOAT_EQ(size(10.0f, 10.0f), size(40.0f, 10.0f)) << "angular drag above 10 rad/s";
    EXPECT_LT(CappedDrag(Vec3f(0.0f, 0.0f, 3.0f), 100.0f, 1.0f).z, 0.0f) << "against the motion";
    // The plain square would be 2.5e-9, so the exact zero shows that tiny speeds are cut off.
    EXPECT_EQ(size(0.00005f, 100.0f), 0.0f);
}

TEST(VehicleSteering, AtRestTheShakeGivesNoKickOffsetOrBump)
{
    for (float phase : {-1.0f, 0.0f, 0.7f, 1.0f}) {
        const ShakeWheel still = ComputeShakeWheel(0.0f, 0.2f, 1.0f, 1.0f, phase, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(still.kick, 0.0f);
        EXPECT_EQ(still.offset, 0.0f);
        EXPECT_EQ(still.value, 0.0f);
    }
    const ShakeWheel moving = ComputeShakeWheel(20.0f, 0.2f, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f);
    EXPECT_GT(moving.kick, 0.0f);
    EXPECT_GT(moving.offset, 0.0f);
    EXPECT_LT(moving.value, 0.0f);
}
