/*
 * Converts between Euler angles, quaternions and matrices in all 24 axis orders and checks that
 * the rotation survives. Where the angles are unique they are compared one by one; otherwise the
 * resulting rotations are compared. The last test covers aligned axes, where only a combination of
 * the first and last angle is defined and the conversion puts it all into x.
 */
#include "engine/maths/EulerAngles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kEulerTolerance = 2e-5f;

// Same rotation: q and -q stand for one rotation.
void ExpectSameEulerRotation(const Quat& a, const Quat& b)
{
    EXPECT_NEAR(std::fabs(Quat::Dot(a, b)), 1.0f, kEulerTolerance);
}

Mat4x4 MatrixOf(const Quat& q)
{
    // FromQuat fills only the rotation part, so the identity has to supply the remaining row and
    // column.
    Mat4x4 m = Mat4x4::Identity();
    m.FromQuat(q);
    return m;
}

} // namespace

TEST(EulerAngles, TheIdentityHasZeroAnglesInEveryOrder)
{
    for (uint32_t order = 0; order < 24; ++order) {
        SCOPED_TRACE(order);
        EulerAngles angles;
        EXPECT_EQ(EulerFromMatrix(order, angles, Mat4x4::Identity()), 1);
        EXPECT_FLOAT_EQ(angles.x, 0.0f);
        EXPECT_FLOAT_EQ(angles.y, 0.0f);
        EXPECT_FLOAT_EQ(angles.z, 0.0f);
        EXPECT_EQ(angles.order, order);
        // Starts away from the identity, so a component that EulerToQuat failed to write would
        // show up below.
        Quat q(1.0f, 2.0f, 3.0f, 4.0f);
        EulerToQuat(order, EulerAngles{0.0f, 0.0f, 0.0f, order}, q);
        EXPECT_FLOAT_EQ(q.x, 0.0f);
        EXPECT_FLOAT_EQ(q.y, 0.0f);
        EXPECT_FLOAT_EQ(q.z, 0.0f);
        EXPECT_FLOAT_EQ(q.w, 1.0f);
    }
}

TEST(EulerAngles, RoundTripsAnglesQuaternionsAndMatricesInEveryOrder)
{
    // The outer angles lie within (-pi, pi) and the middle ones within (-pi/2, pi/2). Outside
    // those ranges the same rotation would come back as a different set of angles and the direct
    // comparison would fail.
    const EulerAngles samples[] = {{0.3f, -0.4f, 1.1f, 0}, {-1.2f, 0.7f, 0.25f, 0}, {2.5f, 0.2f, -2.9f, 0}};
    for (uint32_t order = 0; order < 24; ++order) {
        for (const EulerAngles& sample : samples) {
            SCOPED_TRACE(testing::Message() << "order " << order << " x " << sample.x);
            // A copy, because the order and perhaps the sign of the middle angle are changed for
            // this pass while the sample is reused for the other orders.
            EulerAngles given = sample;
            given.order = order;
            // Repeated orders give their middle angle in (0, pi), negated for odd parity; the
            // others in (-pi/2, pi/2).
            if ((order & 2u) != 0)
                given.y = (order & 4u) != 0 ? -std::fabs(given.y) : std::fabs(given.y);
            Quat q;
            EulerToQuat(order, given, q);
            const EulerAngles back = EulerFromQuat(q, order);
            EXPECT_NEAR(back.x, given.x, kEulerTolerance);
            EXPECT_NEAR(back.y, given.y, kEulerTolerance);
            EXPECT_NEAR(back.z, given.z, kEulerTolerance);

            // The matrix path is judged by the rotation it yields, first as a quaternion and then
            // entry by entry over the 3x3 part.
            EulerAngles fromMatrix;
            EulerFromMatrix(order, fromMatrix, MatrixOf(q));
            Quat again;
            EulerToQuat(order, fromMatrix, again);
            ExpectSameEulerRotation(again, q);
            const Mat4x4 m = MatrixOf(again);
            const Mat4x4 original = MatrixOf(q);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(m.m[r][c], original.m[r][c], kEulerTolerance);
        }
    }
}

TEST(EulerAngles, AnAlignedMatrixPutsTheWholeRotationIntoX)
{
    // Static x-y-z with a quarter turn about y: the first and last axes line up (cy = 0).
    const uint32_t xyz = EulerOrder(0, 0, 0, 0);
    Quat q;
    EulerToQuat(xyz, EulerAngles{0.3f, 1.5707964f, 0.2f, xyz}, q);
    EulerAngles angles;
    // The angles cannot be expected to return as 0.3 and 0.2 here, so the test asks for z = 0 and
    // for the same overall rotation.
    EulerFromMatrix(xyz, angles, MatrixOf(q));
    EXPECT_FLOAT_EQ(angles.z, 0.0f);
    Quat back;
    EulerToQuat(xyz, angles, back);
    ExpectSameEulerRotation(back, q);

    // Repeated x-y-x with no middle turn (sy = 0): one turn about x, all of it in x.
    const uint32_t xyx = EulerOrder(0, 0, 1, 0);
    // With no middle turn, both outer turns are about x and add up: 0.5 + 0.25 = 0.75.
    EulerToQuat(xyx, EulerAngles{0.5f, 0.0f, 0.25f, xyx}, q);
    EulerFromMatrix(xyx, angles, MatrixOf(q));
    EXPECT_NEAR(angles.x, 0.75f, kEulerTolerance);
    EXPECT_FLOAT_EQ(angles.z, 0.0f);
}
