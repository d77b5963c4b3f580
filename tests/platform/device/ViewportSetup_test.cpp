/*
 * Checks the camera and viewport arithmetic with small hand-worked numbers, from the near plane
 * and fade value to the motion blur constants, camera basis and projections. The functions are
 * called directly, without a device.
 */
#include "platform/device/ViewportSetup.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ViewportSetup, NearPlaneKeepsAMinimumAndAMargin)
{
    // Both results fit a lower limit of 0.05 followed by a margin of 0.001: 0.01 is raised to 0.05
    // and gives 0.049, while 0.5 gives 0.499.
    EXPECT_FLOAT_EQ(ViewportSetup::EffectiveNearPlane(0.01f), 0.049f);
    EXPECT_FLOAT_EQ(ViewportSetup::EffectiveNearPlane(0.5f), 0.499f);
}

TEST(ViewportSetup, FadeWordIsOneAtTimeZeroAndFallsPerThirtiethOfASecond)
{
    EXPECT_FLOAT_EQ(ViewportSetup::FadeWord(0.0f), 1.0f);
    // One step of 1/30 second takes 0.06 off the starting value of 1.
    EXPECT_NEAR(ViewportSetup::FadeWord(1.0f / 30.0f), 0.94f, 1e-6f);
}

TEST(ViewportSetup, MotionBlurSettingsFromTheTweaksAndWithoutADivisionByZero)
{
    Float4 s0;
    Float4 s1;
    ViewportSetup::MotionBlurSettings(0.0f, 1.0f, 6.0f, 0.95f, 0.25f, s0, s1);
    EXPECT_EQ(s0.x, 1.0f);
    EXPECT_EQ(s0.y, 0.0f);
    EXPECT_EQ(s0.z, 6.0f);
    EXPECT_EQ(s0.w, 0.25f);
    EXPECT_EQ(s1.x, 0.95f);
    EXPECT_EQ(s1.y, 0.0f);
    // With the first two arguments equal, their difference is 0. The scale in x comes out as 0 and
    // not as infinity, and the other settings pass through as before.
    ViewportSetup::MotionBlurSettings(0.5f, 0.5f, 6.0f, 0.95f, 0.25f, s0, s1);
    EXPECT_EQ(s0.x, 0.0f);
    EXPECT_EQ(s0.y, 0.0f);
    EXPECT_EQ(s0.z, 6.0f);
    EXPECT_EQ(s0.w, 0.25f);
}

TEST(ViewportSetup, CameraBasisOfALevelCameraAndALookStraightDownKeepsTheLastOne)
{
    // The odd starting values show that the level camera really writes both vectors.
    Vec3f right{9.0f, 9.0f, 9.0f};
    Vec3f up{9.0f, 9.0f, 9.0f};
    const Mat4x4 level = Mat4x4::Identity();     // forward (0, 0, 1)
    ASSERT_TRUE(ViewportSetup::CameraBasis(level, right, up));
    EXPECT_NEAR(right.x, -1.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    Mat4x4 down = Mat4x4::Identity();
    down.m[1][1] = 0.0f;
    down.m[2][2] = 0.0f;
    down.m[1][2] = -1.0f;                        // forward (0, -1, 0)
    down.m[2][1] = 1.0f;
    const Vec3f keptRight = right;
    const Vec3f keptUp = up;
    // Looking straight down, forward is parallel to the vertical axis, so no right vector can be
    // derived. The call returns false and leaves both outputs as they were.
    EXPECT_FALSE(ViewportSetup::CameraBasis(down, right, up));
    EXPECT_EQ(right.x, keptRight.x);
    EXPECT_EQ(up.y, keptUp.y);
}

TEST(ViewportSetup, ProjectionsMapNearToZeroAndFarToOne)
{
    const Mat4x4 p = ViewportSetup::CameraProjection(0.5f, 0.25f, 0.1f, 100.0f);
    EXPECT_FLOAT_EQ(p.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(p.m[1][1], 4.0f);
    // Depth after the perspective divide for a point at distance z, with the translation in the
    // matrix's last row. The divisor is z itself scaled by m[2][3].
    const auto depthAt = [&p](float z) { return (z * p.m[2][2] + p.m[3][2]) / (z * p.m[2][3]); };
    EXPECT_NEAR(depthAt(0.1f), 0.0f, 1e-5f);
    EXPECT_NEAR(depthAt(100.0f), 1.0f, 1e-5f);
    const Mat4x4 d = ViewportSetup::DefaultProjection();
    EXPECT_FLOAT_EQ(d.m[2][2], 1.0004902f);
    // Depth is 0 where z * 1.0004902 equals 0.049024023, at z = 0.049, the smallest effective near
    // plane from the first test.
    EXPECT_FLOAT_EQ(d.m[3][2], -0.049024023f);
}
