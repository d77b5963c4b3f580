/*
 * Checks the free geometry functions on small inputs whose results can be worked out by hand. The
 * matrix and rotation tests also cover an up vector parallel to the wanted direction, where the
 * cross product of the two is zero and a fallback has to apply. Two of these cases start from an
 * output that already holds other values, to show that the call overwrites it.
 */
#include "engine/scene/GeometryHelpers.h"

#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

TEST(GeometryHelpers, LookAtMatrixBuildsAnOrthonormalFrame)
{
    Mat4x4 m;
    const Vec3f forward(0.0f, 0.0f, 1.0f);
    BuildLookAtMatrix(Vec3f(0.0f, 1.0f, 0.0f), forward, m);
    ExpectNear(m.Row(2), forward);
    // The cross product is (-1, 0, 0) here, so row 0 points along negative x.
    ExpectNear(m.Row(0), Vec3f::Cross(forward, Vec3f(0.0f, 1.0f, 0.0f)));
    ExpectNear(m.Row(1), Vec3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(m.m[3][3], 1.0f);
    EXPECT_EQ(m.m[0][3], 0.0f);
    ExpectNear(m.Row(3), Vec3f());
}

TEST(GeometryHelpers, LookAtMatrixWithAnUpAlongForwardFallsBackToTheXAxis)
{
    Mat4x4 m;
    // A leftover in the last row; the Row(3) check below fails unless the function clears it.
    m.m[3][0] = 9.0f;
    const Vec3f down(0.0f, -1.0f, 0.0f);
    BuildLookAtMatrix(Vec3f(0.0f, 1.0f, 0.0f), down, m);
    ExpectNear(m.Row(0), Vec3f(1.0f, 0.0f, 0.0f));
    ExpectNear(m.Row(1), Vec3f::Cross(Vec3f(1.0f, 0.0f, 0.0f), down));
    ExpectNear(m.Row(2), down);
    ExpectNear(m.Row(3), Vec3f());
}

TEST(GeometryHelpers, AngleBetween)
{
    struct Case { Vec3f a; Vec3f b; float angle; };
    // Inputs need not have length 1. A zero vector gives 0, and so does one of length 1e-7,
    // although that pair stands at a right angle.
    const Case cases[] = {
        {{1, 0, 0}, {0, 2, 0}, 1.5707964f},
        {{1, 0, 0}, {-3, 0, 0}, 3.1415927f},
        {{1, 1, 0}, {1, 1, 0}, 0.0f},
        {{0, 0, 0}, {1, 0, 0}, 0.0f},
        {{1e-7f, 0, 0}, {0, 1, 0}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AngleBetween(c.a, c.b), c.angle, 1e-3f);
}

TEST(GeometryHelpers, RotationTowardsTurnsForwardOntoTheDirection)
{
    const Vec3f up(0.0f, 1.0f, 0.0f);
    const Vec3f directions[] = {{1, 0, 0}, {0, 1, 1}, {-1, 0.5f, 0.3f}, {0.2f, -0.4f, -1}};
    for (const Vec3f& direction : directions) {
        const Vec3f d = direction / direction.Length();
        Quat q;
        RotationTowards(up, d, q);
        ExpectNear(Quat::RotateVector(q, Vec3f(0.0f, 0.0f, 1.0f)), d, 1e-4f);
    }
    // Starts away from Quat(), so a call that left q alone would fail the check.
    Quat q(1, 0, 0, 0);
    RotationTowards(up, Vec3f(0.0f, 2.0f, 0.0f), q);
    ExpectNear(q, Quat());
}

TEST(GeometryHelpers, PackColorFromFloatsReturnsTheWord)
{
    uint32_t word = 0;
    EXPECT_EQ(PackColorFromFloats(&word, 1.0f, 0.0f, 0.0f, 1.0f), &word);
    // The first and fourth floats fill the two high bytes; the two zeros leave the low bytes
    // empty.
    EXPECT_EQ(word, 0xFFFF0000u);
}
