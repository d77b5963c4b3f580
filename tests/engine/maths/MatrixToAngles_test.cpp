#include "engine/maths/MatrixToAngles.h"

#include "engine/maths/ScalarMath.h"

#include <gtest/gtest.h>

TEST(MatrixToAngles, GivesZeroForTheIdentity)
{
    Vec3f angles{1.0f, 2.0f, 3.0f};
    MatrixToAngles(Mat4x4::Identity(), angles);
    EXPECT_FLOAT_EQ(angles.x, 0.0f);
    EXPECT_FLOAT_EQ(angles.y, 0.0f);
    EXPECT_FLOAT_EQ(angles.z, 0.0f);
}

TEST(MatrixToAngles, AQuarterTurnUpPutsTheRestIntoX)
{
    // M[0][2] = -1: y is a quarter turn and z cannot be told from x.
    Mat4x4 m;
    m.m[0][2] = -1.0f;
    m.m[1][0] = 0.6f;
    m.m[1][1] = 0.8f;
    m.m[2][0] = 1.0f;
    m.m[3][3] = 1.0f;
    Vec3f angles;
    MatrixToAngles(m, angles);
    EXPECT_FLOAT_EQ(angles.y, kPiF * 0.5f);
    EXPECT_FLOAT_EQ(angles.z, 0.0f);
    EXPECT_NEAR(angles.x, std::atan2(0.6f, 0.8f), 1e-6f);

    m.m[0][2] = 1.0f;
    MatrixToAngles(m, angles);
    EXPECT_FLOAT_EQ(angles.y, -kPiF * 0.5f);
    EXPECT_NEAR(angles.x, std::atan2(-0.6f, 0.8f), 1e-6f);
}

TEST(MatrixToAngles, ReadsAGeneralRotation)
{
    const float y = 0.4f, x = -0.3f, z = 1.2f;
    // Rows built so that M[0][2] = -sin y, M[1][2] / cos y = sin x cos..., as the conversion reads.
    Mat4x4 m = Mat4x4::Identity();
    m.m[0][0] = std::cos(y) * std::cos(z);
    m.m[0][1] = std::cos(y) * std::sin(z);
    m.m[0][2] = -std::sin(y);
    m.m[1][2] = std::sin(x) * std::cos(y);
    m.m[2][2] = std::cos(x) * std::cos(y);
    Vec3f angles;
    MatrixToAngles(m, angles);
    EXPECT_NEAR(angles.x, x, 1e-5f);
    EXPECT_NEAR(angles.y, y, 1e-5f);
    EXPECT_NEAR(angles.z, z, 1e-5f);
}
