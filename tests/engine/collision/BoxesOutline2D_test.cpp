/*
 * Checks that the corners of a set of boxes, dropped onto the xz plane, are wrapped in one convex
 * outline. A single box is compared point by point, while a mixed set is checked for even winding
 * and for holding all the corners. When no outline can be made, the build returns false. In the 2D
 * points, y stands for world z.
 */
#include "engine/collision/BoxesOutline2D.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

OrientedBox FlatBox(const Vec3f& centre, const Vec3f& halfExtents, float yawDegrees = 0.0f)
{
    const Quat turn = Quat::FromAxisAngle({0, 1, 0}, DegToRad(yawDegrees));
    OrientedBox box;
    MakeOrientedBox(box, Quat::RotateVector(turn, {1, 0, 0}), {0, 1, 0}, Quat::RotateVector(turn, {0, 0, 1}), centre,
                    halfExtents);
    return box;
}

float Cross(const Vec2f& u, const Vec2f& v)
{
    // Negative when v turns clockwise from u, with x to the right and y up; zero when they are
    // parallel.
    return u.x * v.y - u.y * v.x;
}

// Every turn of the outline keeps one winding (cross ≤ 0), and every footprint corner lies
// inside it or on it.
void ExpectConvexOutlineAround(const DynArray_Z<Vec2f, 32>& outline, const std::vector<OrientedBox>& boxes)
{
    const uint32_t n = outline.GetCount();
    // With two points the third would wrap round to the first, every cross product would be 0 and
    // the checks below would pass for nothing.
    ASSERT_GE(n, 3u);
    for (uint32_t i = 0; i < n; ++i) {
        const Vec2f& a = outline[i];
        const Vec2f& b = outline[(i + 1) % n];
        const Vec2f& c = outline[(i + 2) % n];
        // The small margin lets rounding and points along a straight side through.
        EXPECT_LE(Cross(b - a, c - b), 1e-4f) << "turn at " << (i + 1) % n;
    }
    for (const OrientedBox& box : boxes) {
        Vec3f corners[8];
        GetOrientedBoxCorners(box, corners);
        for (const Vec3f& corner : corners) {
            const Vec2f p(corner.x, corner.z);
            for (uint32_t i = 0; i < n; ++i)
                EXPECT_LE(Cross(outline[(i + 1) % n] - outline[i], p - outline[i]), 1e-4f)
                    << "corner (" << p.x << ", " << p.y << ") outside edge " << i;
        }
    }
}

} // namespace

TEST(BuildBoxesOutline2D, OneFlatBoxGivesItsFourFootprintCorners)
{
    const OrientedBox box = FlatBox({0, 5, 0}, {1, 0.5f, 2});
    DynArray_Z<Vec2f, 32> outline;
    ASSERT_TRUE(BuildBoxesOutline2D(outline, &box, 1));
    ASSERT_EQ(outline.GetCount(), 4u);
    // The start and the order count as well: from (1, 2) to (1, -2) to (-1, -2) the cross product
    // is -8, the same winding as above. The box's height of 5 plays no part.
    const Vec2f expected[4] = {{1, 2}, {1, -2}, {-1, -2}, {-1, 2}};
    for (int i = 0; i < 4; ++i)
        ExpectNear(outline[i], expected[i]);
}

TEST(BuildBoxesOutline2D, CollinearFootprintsGiveNoOutlineAndLeaveTheOutput)
{
    // Boxes of no width in x, all on the line x = 0: every corner is collinear.
    const OrientedBox boxes[2] = {FlatBox({0, 0, 0}, {0, 1, 1}), FlatBox({0, 0, 5}, {0, 1, 1})};
    DynArray_Z<Vec2f, 32> outline;
    // A marker point, to show that a failed build neither clears the outline nor adds to it.
    outline.Add({7, 7});
    EXPECT_FALSE(BuildBoxesOutline2D(outline, boxes, 2));
    ASSERT_EQ(outline.GetCount(), 1u);
    ExpectNear(outline[0], {7, 7});
    EXPECT_FALSE(BuildBoxesOutline2D(outline, boxes, 0));
}

TEST(BuildBoxesOutline2D, WrapsSeveralBoxesInOneConvexOutline)
{
    // The last box has its corners at 0.8 and 1.2 in x and 1.8 and 2.2 in z, so the 0.3 window
    // around (1, 2) used at the end would catch any of them in the outline.
    const std::vector<OrientedBox> boxes = {FlatBox({0, 0, 0}, {1, 1, 1}), FlatBox({6, 2, 1}, {2, 1, 0.5f}, 30),
                                            FlatBox({2, 0, 7}, {1, 3, 1}, 45), FlatBox({1, 0, 2}, {0.2f, 1, 0.2f})};
    DynArray_Z<Vec2f, 32> outline;
    ASSERT_TRUE(BuildBoxesOutline2D(outline, boxes.data(), static_cast<uint32_t>(boxes.size())));
    ExpectConvexOutlineAround(outline, boxes);
    // The small box in the middle adds no point.
    for (const Vec2f& p : outline)
        EXPECT_FALSE(AbsF(p.x - 1.0f) < 0.3f && AbsF(p.y - 2.0f) < 0.3f);
}
