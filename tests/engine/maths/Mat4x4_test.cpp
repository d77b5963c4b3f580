/*
 * Fixes the matrix conventions by example: vectors are rows, translation sits in the last row, and
 * a product applies its left factor first. Small helpers build pure rotations and translations,
 * and the tests combine them and compare the outcome with hand-worked points or with the
 * quaternion's own result. Scale, inversion and writing into an operand are covered as well.
 */
#include "engine/maths/Mat4x4.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.14159265f;

Mat4x4 Translation(const Vec3f& t)
{
    Mat4x4 m = Mat4x4::Identity();
    m.SetTranslation(t);
    return m;
}

Mat4x4 Rotation(const Quat& q)
{
    Mat4x4 m = Mat4x4::Identity();
    m.FromQuat(q);
    return m;
}

// Takes its argument by value, so it can normalise in place and return the result. The tests use
// it to give FromAxisAngle axes of length 1.
Vec3f Unit(Vec3f v)
{
    v.Normalize();
    return v;
}

} // namespace

TEST(Mat4x4, RotatesThenTranslatesRowVectors)
{
    const Quat quarterAboutY = Quat::FromAxisAngle({0, 1, 0}, kPi / 2);
    const Mat4x4 m = BuildMat4x4FromQuatScaleTrans(quarterAboutY, {1, 1, 1}, {10, 0, 0});
    EXPECT_EQ(m.m[3][0], 10.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);
    EXPECT_EQ(m.m[0][3], 0.0f);
    // x turns onto -z about y, then the translation in the last row is added.
    ExpectNear(Mat4x4::TransformPoint({1, 0, 0}, m), {10, 0, -1});
    ExpectNear(Mat4x4::RotateVector({1, 0, 0}, m), {0, 0, -1});
    // Rows are the images of the axes.
    ExpectNear(m.Row(2), Mat4x4::RotateVector({0, 0, 1}, m));
}

TEST(Mat4x4, ProductAppliesTheLeftMatrixFirst)
{
    const Mat4x4 rotate = Rotation(Quat::FromAxisAngle({0, 0, 1}, kPi / 2));
    const Mat4x4 move = Translation({5, 0, 0});
    // Rotating first takes (1, 0, 0) to (0, 1, 0) and then to (5, 1, 0). Moving first gives (6, 0,
    // 0), which the quarter turn takes to (0, 6, 0).
    ExpectNear(Mat4x4::TransformPoint({1, 0, 0}, Mat4x4::Mul(rotate, move)), {5, 1, 0});
    ExpectNear(Mat4x4::TransformPoint({1, 0, 0}, Mat4x4::Mul(move, rotate)), {0, 6, 0});

    // The destination is the left operand here and the right one further down. A product that
    // overwrote entries it still had to read would fail one of these.
    Mat4x4 aliased = rotate;
    Mat4x4::MulTo(aliased, aliased, move);
    ExpectNear(aliased, Mat4x4::Mul(rotate, move));
    aliased = move;
    Mat4x4::MulTo(aliased, rotate, aliased);
    ExpectNear(aliased, Mat4x4::Mul(rotate, move));
}

TEST(Mat4x4, FromQuatAgreesWithTheQuaternionRotation)
{
    // The turns of 3.0 about each axis have a trace of 1 + 2cos(3), about -0.98, so the conversion
    // back cannot rely on the trace and must pick the largest diagonal entry. The 0.9 turn and the
    // identity have a positive trace.
    const Quat rotations[] = {
        Quat::FromAxisAngle(Unit({1, 2, 3}), 0.9f), Quat::FromAxisAngle({1, 0, 0}, 3.0f),
        Quat::FromAxisAngle({0, 1, 0}, 3.0f),       Quat::FromAxisAngle({0, 0, 1}, 3.0f),
        Quat::FromAxisAngle(Unit({-1, 0.2f, 0.4f}), 2.6f), Quat(),
    };
    const Vec3f v(0.5f, -2.0f, 1.5f);
    for (const Quat& q : rotations) {
        SCOPED_TRACE(testing::Message() << q.x << " " << q.y << " " << q.z << " " << q.w);
        const Mat4x4 m = Rotation(q);
        ExpectNear(Mat4x4::RotateVector(v, m), Quat::RotateVector(q, v));
        // Every branch of the matrix-to-quaternion conversion (trace, then x, y or z largest).
        ExpectSameRotation(Quat::FromMatrix(m), q);
    }
}

TEST(Mat4x4, FromQuatWritesOnlyTheRotationPart)
{
    Mat4x4 m;
    // Fills the matrix with a marker value, so that any entry FromQuat leaves alone still reads 7
    // afterwards.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m.m[row][column] = 7.0f;
    m.FromQuat(Quat());
    EXPECT_EQ(m.m[0][0], 1.0f);
    EXPECT_EQ(m.m[0][1], 0.0f);
    EXPECT_EQ(m.m[0][3], 7.0f);
    EXPECT_EQ(m.m[3][0], 7.0f);
    EXPECT_EQ(m.m[3][3], 7.0f);
}

TEST(Mat4x4, ScaleMultipliesTheAxisRows)
{
    const Mat4x4 m = BuildMat4x4FromQuatScaleTrans(Quat::FromAxisAngle({0, 1, 0}, kPi / 2), {2, 3, 4}, {1, 2, 3});
    // The scale is applied before the rotation: x is stretched by 2 and then turned onto -z, while
    // z is stretched by 4 and turned onto x.
    ExpectNear(m.Row(0), {0, 0, -2});
    ExpectNear(m.Row(1), {0, 3, 0});
    ExpectNear(m.Row(2), {4, 0, 0});
    // The sum of the three rows is (4, 3, -2), and adding the translation (1, 2, 3) gives (5, 5,
    // 1).
    ExpectNear(Mat4x4::TransformPoint({1, 1, 1}, m), {5, 5, 1});
}

TEST(Mat4x4, InvertUndoesAnAffineTransform)
{
    // The scale differs per axis, so transposing the 3x3 part would not be enough to invert it.
    const Mat4x4 m =
        BuildMat4x4FromQuatScaleTrans(Quat::FromAxisAngle(Unit({0.3f, 1, -0.5f}), 1.1f), {2, 0.5f, 3}, {4, -7, 2});
    const Mat4x4 inverse = Mat4x4::Invert(m);
    // The product is checked from both sides, and the point below makes the same round trip
    // through the transform functions.
    ExpectNear(Mat4x4::Mul(m, inverse), Mat4x4::Identity());
    ExpectNear(Mat4x4::Mul(inverse, m), Mat4x4::Identity());
    const Vec3f p(1.5f, -2, 0.25f);
    ExpectNear(Mat4x4::TransformPoint(Mat4x4::TransformPoint(p, m), inverse), p);
    ExpectNear(Mat4x4::Invert(Translation({1, 2, 3})).Translation(), {-1, -2, -3});
}
