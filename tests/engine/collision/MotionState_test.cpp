/*
 * Checks how a body's motion state advances in time and how mass records are built, moved, turned
 * and added. Advancing moves position and orientation from the two velocities, leaves out motion
 * below its thresholds and keeps what float rounding would lose. A mass record is first shaped,
 * then turned or shifted, then added to a total, and the total is scaled to the wanted mass last.
 */
#include "engine/collision/MassRecord.h"
#include "engine/collision/MotionState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MotionState, TenThousandSmallStepsFarFromTheOriginKeepTheirSum)
{
    MotionState state;
    state.position = Vec4f(1000.0f, 0.0f, 0.0f, 0.0f);
    state.velocity = Vec4f(1.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 10000; ++i)
        state.AdvancePositions(0.001f, 0.0f, 0.0f);
    // Near 1000 floats are about 0.000061 apart, so adding 0.001 really adds 0.00098 and 10000
    // steps lose about 0.23. Reaching 1010 takes a remainder carried in the state from one call to
    // the next.
    EXPECT_FLOAT_EQ(state.position.x, 1010.0f);

    float plain = 1000.0f;
    for (int i = 0; i < 10000; ++i)
        plain += 0.001f;
    EXPECT_GT(std::fabs(plain - 1010.0f), 0.01f) << "the plain sum drifts";
}

TEST(MotionState, SpeedsUnderTheirThresholdsDoNotMove)
{
    MotionState state;
    state.velocity = Vec4f(0.1f, 0.0f, 0.0f, 0.0f);
    state.angularVelocity = Vec4f(0.0f, 0.1f, 0.0f, 0.0f);
    // A speed of 0.1 is above 0.02, but its square, 0.01, is below: the thresholds are compared
    // with squared speeds. Passing 0 lets the same motion through.
    state.AdvancePositions(1.0f, 0.02f, 0.02f);
    EXPECT_EQ(state.position.x, 0.0f);
    EXPECT_EQ(state.orientation.w, 1.0f);
    state.AdvancePositions(1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(state.position.x, 0.1f);
    // A turn of 0.1 radians about +y takes +x towards -z.
    EXPECT_NEAR(Quat::RotateVector(state.orientation, Vec3f(1.0f, 0.0f, 0.0f)).z, -std::sin(0.1f), 1e-6f);
}

TEST(MotionState, SpeedAndAngularSpeedAreClampedToTheLimit)
{
    MotionState state;
    state.velocity = Vec4f(0.0f, 60.0f, 0.0f, 0.0f);
    state.angularVelocity = Vec4f(36.0f, 48.0f, 0.0f, 0.0f);
    // The angular velocity has length 60 and is scaled as a whole by 50 / 60, so (36, 48) becomes
    // (30, 40) and keeps its direction.
    ClampMotionSpeeds(state, 50.0f);
    EXPECT_FLOAT_EQ(state.velocity.y, 50.0f);
    EXPECT_FLOAT_EQ(state.angularVelocity.x, 30.0f);
    EXPECT_FLOAT_EQ(state.angularVelocity.y, 40.0f);
}

TEST(MassRecord, TwoSpheresShiftTheirInertiaToTheirCentresAndScaleToTheMass)
{
    MassRecord total = MassRecord::Empty();
    for (const float x : {-1.0f, 1.0f}) {
        MassRecord sphere = MassRecord::Sphere(1.0f, 1.0f);
        // Has to come before Add, which sums records about a common origin; the offset of 1 is
        // what adds m d² to the inertia.
        sphere.Translate(Vec3f(x, 0.0f, 0.0f));
        total.Add(sphere);
    }
    // Sets the total mass and scales the inertia with it: per unit of mass 0.4 along the line and
    // 0.4 + 1 across it, so 4 and 14 here.
    total.Adjust(10.0f);
    EXPECT_FLOAT_EQ(total.mass, 10.0f);
    EXPECT_FLOAT_EQ(total.centre.x, 0.0f);
    EXPECT_FLOAT_EQ(total.inertia.m[0][0], 10.0f * 0.4f);           // about the axis through both
    EXPECT_FLOAT_EQ(total.inertia.m[1][1], 10.0f * (0.4f + 1.0f));  // plus m d² across it
}

TEST(MassRecord, ABoxTurnedAQuarterSwapsItsInertiaAxes)
{
    // The sizes are full edges: 12 / 12 × (2² + 3²) = 13 about x, 1² + 3² = 10 about y and 1² + 2²
    // = 5 about z.
    MassRecord box = MassRecord::Box(12.0f, 1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(box.inertia.m[0][0], 13.0f);
    EXPECT_FLOAT_EQ(box.inertia.m[1][1], 10.0f);
    EXPECT_FLOAT_EQ(box.inertia.m[2][2], 5.0f);
    Mat4x4 turn = Mat4x4::Identity();
    turn.FromQuat(Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), 1.57079633f));
    box.Rotate(turn);
    EXPECT_NEAR(box.inertia.m[0][0], 10.0f, 1e-4f);
    EXPECT_NEAR(box.inertia.m[1][1], 13.0f, 1e-4f);
}

} // namespace
