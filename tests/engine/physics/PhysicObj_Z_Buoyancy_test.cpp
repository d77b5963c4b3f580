/*
 * Checks the water forces on a unit cube by calling the buoyancy methods directly and reading
 * forceSum, without integrating any motion. ReadyCube sets up each cube with its water level and
 * empty force sums. The water height ripples around that level, so the lift is compared within a
 * tolerance taken from the ripple.
 */
#include "engine/physics/PhysicObj_Z.h"
#include "tests/engine/physics/ShapedBody.h"

#include <gtest/gtest.h>

namespace {

constexpr float kRippleReach = 0.01875f;

/// A unit cube at the origin, at rest, in water whose level is level.
void ReadyCube(ShapedBody& cube, float level)
{
    // The box must be added before Ready, whose FirstSetup works out volume, mass and radius from
    // the shapes.
    cube.AddBox(Vec3f(0.5f, 0.5f, 0.5f));
    cube.Ready(Vec3f());
    cube.SetLimitValue(level);
    cube.forceSum = cube.torqueSum = Vec3f();
}

} // namespace

TEST(Buoyancy, ACubeHalfUnderTheLevelIsLiftedByTheWeightOfHalfItsVolume)
{
    ShapedBody cube;
    ReadyCube(cube, 0.0f);
    cube.ApplyBuoyancyIfImmersed(1.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(cube.inWater, 1);
    const float expected = 9810.0f * cube.volume * 0.5f;
    EXPECT_NEAR(cube.forceSum.y, expected, 9810.0f * kRippleReach);
    EXPECT_NEAR(cube.forceSum.x, 0.0f, 1e-3f);
}

TEST(Buoyancy, PlaningAtTenUnitsASecondTriplesTheLift)
{
    ShapedBody cube;
    ReadyCube(cube, 0.0f);
    cube.ApplyBuoyancy(1.0f, 0.0f, 0.0f, 0.0f);
    const float still = cube.forceSum.y;
    // Forces accumulate in forceSum, so without this reset the second reading would include the
    // first lift.
    cube.forceSum = Vec3f();
    cube.state.velocity = Vec4f(10.0f, 0.0f, 0.0f, 0.0f);
    cube.ApplyBuoyancy(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(cube.forceSum.y, 3.0f * still, 1.0f);
}

TEST(Buoyancy, ABodyMoreThanItsRadiusAboveTheLevelGetsNoBuoyancy)
{
    ShapedBody cube;
    ReadyCube(cube, 0.0f);
    cube.state.position.y = cube.radius + 0.01f;
    cube.ApplyBuoyancyIfImmersed(1.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(cube.forceSum.y, 0.0f);
    EXPECT_EQ(cube.inWater, 0);
}

TEST(Buoyancy, AHeldBodyTwoUnitsOffItsHoldPointIsPulledBackWithTwiceItsMass)
{
    ShapedBody cube;
    // Water this far below gives no lift, which leaves the pull towards the hold point as the only
    // force.
    ReadyCube(cube, -1000.0f);
    cube.heldHorizontally = 1;
    cube.holdPoint = Vec3f(-2.0f, 0.0f, 0.0f);
    cube.ApplyBuoyancy(1.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_NEAR(cube.forceSum.x, -2.0f * cube.mass, 1e-3f);
    EXPECT_EQ(cube.forceSum.y, 0.0f);
}

TEST(Buoyancy, TheRippleDependsOnXPlusZAndStaysWithinItsReach)
{
    ShapedBody cube;
    ReadyCube(cube, 3.0f);
    Vec3f u;
    Vec3f n;
    for (int i = 0; i < 100; ++i) {
        const float a = static_cast<float>(i) * 0.37f;
        const float h = cube.GetWaterSample(Vec3f(a, 0.0f, 1.0f), u, n);
        EXPECT_NEAR(h, 3.0f, kRippleReach);
        // Both points have x + z = a + 1, so the heights must match exactly although y differs.
        EXPECT_EQ(h, cube.GetWaterSample(Vec3f(a + 1.0f, 5.0f, 0.0f), u, n));
    }
}
