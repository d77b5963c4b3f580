/*
 * Checks an oriented box in two forms: a compact one, with the centre stored in the fourth column
 * of the axis rows, and an expanded one with axes, their transpose and the centre apart.
 * Converting there and back has to keep axes, centre, half extents and radius, and both forms have
 * to give the same corners in the same order. The radius is the length of the half extents and is
 * stored, so changing the extents calls for recomputing it. The overlap tests compare these radii
 * alone.
 */
#include "engine/collision/OrientedBox.h"
#include "tests/support/MathsExpect.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace {

OrientedBox TurnedBox()
{
    // Turned 90° about y: X runs along -z, Z along +x.
    OrientedBox box;
    MakeOrientedBox(box, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {5, 6, 7}, {1, 2, 3});
    return box;
}

} // namespace

TEST(OrientedBox, KeepsTheMatrixAndExpandedLayouts)
{
    // Fixes the memory layout for code that reads the records as floats. A row is three axis
    // floats and one centre component, so the second row's centre is float 7.
    EXPECT_EQ(offsetof(OrientedBox, rows[1].centre), 7 * sizeof(float));
    EXPECT_EQ(offsetof(OrientedBox, halfExtents), 12 * sizeof(float));
    EXPECT_EQ(offsetof(OrientedBox, radius), 15 * sizeof(float));
    EXPECT_EQ(offsetof(OrientedBoxFrame, transposed), 16 * sizeof(float));
    EXPECT_EQ(offsetof(OrientedBoxFrame, centre), 32 * sizeof(float));
    EXPECT_EQ(offsetof(OrientedBoxFrame, halfExtents), 36 * sizeof(float));
    EXPECT_EQ(offsetof(OrientedBoxFrame, radius), 40 * sizeof(float));
}

TEST(OrientedBox, CornersFollowTheFixedOrder)
{
    OrientedBox box;
    MakeOrientedBox(box, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 2, 3});
    EXPECT_FLOAT_EQ(box.radius, std::sqrt(14.0f));
    Vec3f corners[8];
    GetOrientedBoxCorners(box, corners);
    // Goes round the +y face first, then round the -y face in the same order, so corner i + 4 lies
    // opposite corner i along y.
    const Vec3f expected[8] = {{1, 2, 3},  {1, 2, -3},  {-1, 2, -3},  {-1, 2, 3},
                               {1, -2, 3}, {1, -2, -3}, {-1, -2, -3}, {-1, -2, 3}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(corners[i], expected[i]);
    }
}

TEST(OrientedBox, ExpandedFormRoundTripsAndGivesTheSameCorners)
{
    const OrientedBox box = TurnedBox();
    OrientedBoxFrame frame;
    BuildOrientedFrame(frame, box);
    // Row 0 of the transpose collects the x components of the three axes: 0, 0 and 1.
    ExpectNear(frame.transposed.Row(0), {0, 0, 1});
    ExpectNear(frame.transposed.Row(2), {-1, 0, 0});
    // In the compact form this place holds the centre's x, 5 here. It has to be cleared, or the
    // axes would carry a translation.
    EXPECT_EQ(frame.axes.m[0][3], 0.0f);
    EXPECT_EQ(frame.centreW, 0.0f);
    EXPECT_EQ(frame.extentsW, 0.0f);

    Vec3f fromBox[8];
    Vec3f fromFrame[8];
    GetOrientedBoxCorners(box, fromBox);
    GetOrientedBoxFrameCorners(frame, fromFrame);
    for (int i = 0; i < 8; ++i)
        ExpectNear(fromFrame[i], fromBox[i]);
    // Corner 0 is the centre plus each axis times its half extent, (8, 8, 6).
    ExpectNear(fromBox[0], Vec3f(5, 6, 7) + Vec3f(0, 0, -1) + Vec3f(0, 2, 0) + Vec3f(3, 0, 0));

    OrientedBox back;
    CompactOrientedFrame(back, frame);
    for (int i = 0; i < 3; ++i)
        ExpectNear(back.Axis(i), box.Axis(i));
    ExpectNear(back.Centre(), box.Centre());
    ExpectNear(back.halfExtents, box.halfExtents);
    EXPECT_FLOAT_EQ(back.radius, box.radius);
}

TEST(OrientedBox, BuildersStandOnTheBaseAndWrapSpheres)
{
    OrientedBox standing;
    // The position is the middle of the base, not the centre, and the sizes are full. The centre
    // lies half the height, 2, along the turned up axis: (1, 0, 0) + 2 × (-1, 0, 0).
    OrientedBoxFromQuat(standing, Quat::FromAxisAngle({0, 0, 1}, 1.5707964f), {1, 0, 0}, {2, 4, 6});
    // Turned a quarter about z, the box's up axis points along -x.
    ExpectNear(standing.Axis(1), {-1, 0, 0});
    ExpectNear(standing.Centre(), {-1, 0, 0});
    ExpectNear(standing.halfExtents, {1, 2, 3});

    OrientedBox cube;
    CubeAroundSphere(cube, {{1, 2, 3}, 2});
    ExpectNear(cube.halfExtents, {2, 2, 2});
    ExpectNear(cube.Centre(), {1, 2, 3});
    EXPECT_FLOAT_EQ(cube.radius, std::sqrt(12.0f));

    // Writing the extents leaves the old radius of sqrt(12) in place until the next call.
    cube.halfExtents = {3, 4, 0};
    RecomputeBoxRadius(cube);
    EXPECT_FLOAT_EQ(cube.radius, 5.0f);
}

TEST(OrientedBox, BoundingSpheresMustOverlapStrictly)
{
    OrientedBox a;
    OrientedBox b;
    MakeOrientedBox(a, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {3, 0, 4});       // radius 5
    MakeOrientedBox(b, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {8, 0, 0}, {0, 3, 0});       // radius 3
    // The centres are 8 apart and 5 + 3 = 8, so equality does not count as overlap, in either form
    // of the box or against a plain sphere.
    EXPECT_FALSE(BoundingSpheresOverlap(a, b));                                        // exactly touching
    OrientedBoxFrame fa;
    OrientedBoxFrame fb;
    BuildOrientedFrame(fa, a);
    BuildOrientedFrame(fb, b);
    EXPECT_FALSE(BoundingSpheresOverlap(fa, fb));
    EXPECT_TRUE(BoundingSpheresOverlap(Sphere{{7.5f, 0, 0}, 3}, a));
    EXPECT_FALSE(BoundingSpheresOverlap(Sphere{{8, 0, 0}, 3}, fa));
    EXPECT_TRUE(BoundingSpheresOverlap(Sphere{{7.9f, 0, 0}, 3}, fa));
}
