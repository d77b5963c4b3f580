/*
 * Checks the point-in-box, point-clamping and box-overlap tests on boxes turned about y only, so
 * that the expected answers follow from simple trigonometry. Touching counts as inside or
 * overlapping throughout, and cases just past a face, by 0.01, pin that limit down. The overlap
 * tests are also run with turned boxes, whose reach along a world axis grows with the angle.
 */
#include "engine/collision/BoxTests.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

OrientedBox YawedBox(float degrees, const Vec3f& centre, const Vec3f& halfExtents)
{
    const Quat turn = Quat::FromAxisAngle({0, 1, 0}, DegToRad(degrees));
    OrientedBox box;
    MakeOrientedBox(box, Quat::RotateVector(turn, {1, 0, 0}), {0, 1, 0}, Quat::RotateVector(turn, {0, 0, 1}), centre,
                    halfExtents);
    return box;
}

} // namespace

TEST(PointInOrientedBox, FacesCountAsInside)
{
    // The half extent 3 lies along world x, so the box spans x from -2 to 4, but z only from -1 to
    // 1.
    const OrientedBox box = YawedBox(90, {1, 0, 0}, {1, 2, 3});     // X along -z, Z along +x
    EXPECT_TRUE(PointInOrientedBox(box, {4, 0, 0}));                 // on the +Z face
    EXPECT_TRUE(PointInOrientedBox(box, {1, 2, -1}));                // on an edge
    EXPECT_FALSE(PointInOrientedBox(box, {4.01f, 0, 0}));
    EXPECT_FALSE(PointInOrientedBox(box, {1, 0, 1.5f}));             // within 3 of x, but not of z
}

TEST(ClampPointToOrientedBox, WritesOnlyForOutsidePoints)
{
    const OrientedBox box = YawedBox(0, {0, 0, 0}, {1, 2, 3});
    // The 9s reveal a write: a point inside or on a face returns false and must leave them alone.
    Vec3f out(9, 9, 9);
    EXPECT_FALSE(ClampPointToOrientedBox({1, 0, 0}, box, out));      // on a face
    EXPECT_FALSE(ClampPointToOrientedBox({0.5f, 1, -2}, box, out));  // inside
    ExpectNear(out, {9, 9, 9});
    // Only x and z lie outside and get clamped; y stays at 1.
    EXPECT_TRUE(ClampPointToOrientedBox({5, 1, -7}, box, out));
    ExpectNear(out, {1, 1, -3});

    const OrientedBox turned = YawedBox(90, {10, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(ClampPointToOrientedBox({10, 0, 5}, turned, out));
    ExpectNear(out, {10, 0, 1});
}

TEST(OrientedBoxesOverlap, SeparatesOnTheFaceAxesOnly)
{
    struct Case { const char* what; OrientedBox a, b; bool overlap; };
    // A unit box turned by 45° reaches 1.414 along x, so at 2.3 its corner comes in to 0.886,
    // inside the first box's face at 1. At (2.5, 2.5) the centres are 3.54 apart along the
    // diagonal, more than the combined reach of 1 + 1.414.
    const Case cases[] = {
        {"overlapping", YawedBox(0, {0, 0, 0}, {1, 1, 1}), YawedBox(30, {1.5f, 0, 0}, {1, 1, 1}), true},
        {"touching faces", YawedBox(0, {0, 0, 0}, {1, 1, 1}), YawedBox(0, {2, 0, 0}, {1, 1, 1}), true},
        {"apart along x", YawedBox(0, {0, 0, 0}, {1, 1, 1}), YawedBox(0, {2.01f, 0, 0}, {1, 1, 1}), false},
        {"apart along a turned axis", YawedBox(0, {0, 0, 0}, {1, 1, 1}), YawedBox(45, {2.5f, 0, 2.5f}, {1, 1, 1}),
         false},
        {"corner into a turned box", YawedBox(0, {0, 0, 0}, {1, 1, 1}), YawedBox(45, {2.3f, 0, 0}, {1, 1, 1}), true},
        {"one inside the other", YawedBox(0, {0, 0, 0}, {5, 5, 5}), YawedBox(20, {1, 1, 1}, {1, 1, 1}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OrientedBoxesOverlap(c.a, c.b), c.overlap);
        // Swapping the boxes must not change the answer.
        EXPECT_EQ(OrientedBoxesOverlap(c.b, c.a), c.overlap);
    }
}

TEST(BoxOverlapsAlignedBox, ReadsTheAlignedBoxAsWorldAxesScaledByItsDiagonal)
{
    const OrientedBox aligned = YawedBox(0, {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(BoxOverlapsAlignedBox(YawedBox(45, {2.3f, 0, 0}, {1, 1, 1}), aligned));
    EXPECT_FALSE(BoxOverlapsAlignedBox(YawedBox(45, {2.5f, 0, 2.5f}, {1, 1, 1}), aligned));
    EXPECT_TRUE(BoxOverlapsAlignedBox(YawedBox(0, {0, 2, 0}, {1, 1, 1}), aligned));   // touching
    EXPECT_FALSE(BoxOverlapsAlignedBox(YawedBox(0, {0, 2.01f, 0}, {1, 1, 1}), aligned));

    // The turn of the second box is ignored: only the diagonal of its axes is read.
    const OrientedBox turned = YawedBox(45, {0, 0, 0}, {1, 1, 1});
    // Clearing the off-diagonal parts leaves x and z axes of length 0.707, no longer unit. The
    // answers can only be relied on to agree if those parts are never read.
    OrientedBox straight = turned;
    straight.rows[0].axis = {turned.rows[0].axis.x, 0, 0};
    straight.rows[2].axis = {0, 0, turned.rows[2].axis.z};
    const OrientedBox probe = YawedBox(0, {1.6f, 0, 0}, {1, 1, 1});
    EXPECT_EQ(BoxOverlapsAlignedBox(probe, turned), BoxOverlapsAlignedBox(probe, straight));
}
