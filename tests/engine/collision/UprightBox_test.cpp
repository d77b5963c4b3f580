/*
 * Checks the fitting of a box with a given up axis around 16 points, and the merge of two boxes
 * that rests on the same idea. The inputs are corners of boxes turned about y, so the smallest
 * enclosing box is known beforehand or can be tested point by point.
 */
#include "engine/collision/UprightBox.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

// The 16 corners of two boxes, as the merge gathers them.
void CornersOf(const OrientedBox& a, const OrientedBox& b, Vec3f points[16])
{
    GetOrientedBoxCorners(a, points);
    GetOrientedBoxCorners(b, points + 8);
}

// Turns the x and z axes by the same rotation and leaves y alone, so the box stays upright and its
// axes stay perpendicular.
OrientedBox YawedBox(float degrees, const Vec3f& centre, const Vec3f& halfExtents)
{
    const Quat turn = Quat::FromAxisAngle({0, 1, 0}, DegToRad(degrees));
    OrientedBox box;
    MakeOrientedBox(box, Quat::RotateVector(turn, {1, 0, 0}), {0, 1, 0}, Quat::RotateVector(turn, {0, 0, 1}), centre,
                    halfExtents);
    return box;
}

} // namespace

TEST(FitUprightBox, EqualPointsGiveTheMinimumExtentsAndATinyRadius)
{
    Vec3f points[16];
    for (Vec3f& p : points)
        p = {3, 4, 5};
    OrientedBox box;
    FitUprightBox({0, 1, 0}, {3, 4, 5}, box, points);
    ExpectNear(box.halfExtents, {0.05f, 0.05f, 0.05f}, 1e-7f);
    // This is √3 × 1e-6, while half extents of 0.05 would give about 0.087: the radius does not
    // follow from the minimum extents.
    EXPECT_NEAR(box.radius, 1.7320508e-6f, 1e-8f);
    ExpectNear(box.Centre(), {3, 4, 5});
    ExpectNear(box.Axis(0), {1, 0, 0});
    ExpectNear(box.Axis(1), {0, 1, 0});
    ExpectNear(box.Axis(2), {0, 0, 1});
}

TEST(FitUprightBox, FindsTheTurnOfTheSmallestFootprint)
{
    // A long box yawed by 30°: the trial at that turn encloses it exactly.
    const OrientedBox yawed = YawedBox(30, {1, 2, 3}, {4, 1, 0.5f});
    Vec3f points[16];
    // The same box twice fills all 16 slots without adding any new point.
    CornersOf(yawed, yawed, points);
    OrientedBox box;
    FitUprightBox({0, 2, 0}, {1, 2, 3}, box, points);
    ExpectNear(box.Axis(1), {0, 1, 0});
    // The fitted x axis lies along the long box's z axis, with either sign, which is why the
    // extents 4 and 0.5 change places below.
    EXPECT_NEAR(AbsF(Vec3f::Dot(box.Axis(0), yawed.Axis(2))), 1.0f, 1e-5f);
    ExpectNear(box.halfExtents, {0.5f, 1, 4}, 1e-4f);
    ExpectNear(box.Centre(), {1, 2, 3}, 1e-4f);
}

TEST(FitUprightBox, TiltedUpAxisIsNormalisedAndEnclosesThePoints)
{
    const OrientedBox a = YawedBox(0, {0, 0, 0}, {1, 1, 1});
    const OrientedBox b = YawedBox(45, {3, 1, 0}, {1, 2, 1});
    Vec3f points[16];
    CornersOf(a, b, points);
    OrientedBox box;
    FitUprightBox({1, 1, 0}, {1, 0, 0}, box, points);
    ExpectNear(box.Axis(1), Vec3f(1, 1, 0) / std::sqrt(2.0f));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(Vec3f::Dot(box.Axis(i), box.Axis(j)), i == j ? 1.0f : 0.0f, 1e-5f);
    // Each point may lie at most one half extent from the centre along each axis; the 1e-4 allows
    // for rounding.
    for (const Vec3f& p : points)
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(AbsF(Vec3f::Dot(p - box.Centre(), box.Axis(i))), box.Extent(i) + 1e-4f);
}

TEST(MergeOrientedBoxesUpright, EnclosesBothBoxesStandingUp)
{
    OrientedBox a = YawedBox(0, {0, 0, 0}, {1, 1, 1});
    const OrientedBox b = YawedBox(0, {4, 2, 0}, {1, 1, 1});
    // The first box is both input and result. In x the cubes span -1 to 5, in y -1 to 3 and in z
    // -1 to 1, giving centre (2, 1, 0), half extents (3, 2, 1) and radius √(9 + 4 + 1).
    MergeOrientedBoxesUpright(a, b);
    ExpectNear(a.Axis(1), {0, 1, 0});
    ExpectNear(a.Centre(), {2, 1, 0}, 1e-5f);
    ExpectNear(a.halfExtents, {3, 2, 1}, 1e-5f);
    EXPECT_NEAR(a.radius, std::sqrt(14.0f), 1e-5f);
}
