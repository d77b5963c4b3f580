/*
 * Runs box against box contact generation on poses whose contacts can be worked out by hand, then
 * checks the clipping, closest-line and point-culling helpers by themselves. BoxPair ties two
 * boxes and the output buffers to one workspace. Its Run either only asks whether the boxes touch
 * or also writes points and depths, and the tests read the count, normal and depths back.
 */
#include "engine/collision/BoxBoxContacts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

OrientedBoxFrame AlignedBox(const Vec3f& centre, const Vec3f& half)
{
    OrientedBoxFrame box;
    MakeOrientedBoxFrame(box, Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), centre, half);
    return box;
}

/// A cube of half extent h turned by angle about the x (axis 0) or z (axis 2) axis.
OrientedBoxFrame TurnedCube(const Vec3f& centre, float h, int axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    OrientedBoxFrame box;
    if (axis == 0)
        MakeOrientedBoxFrame(box, Vec3f(1, 0, 0), Vec3f(0, c, s), Vec3f(0, -s, c), centre, Vec3f(h, h, h));
    else
        MakeOrientedBoxFrame(box, Vec3f(c, s, 0), Vec3f(-s, c, 0), Vec3f(0, 0, 1), centre, Vec3f(h, h, h));
    return box;
}

// The workspace points at this object's own boxes and buffers, so a memberwise copy would still
// refer to the original.
struct BoxPair {
    OrientedBoxFrame a;
    OrientedBoxFrame b;
    Vec4f points[256];
    float depths[256];
    BoxBoxWorkspace work;

    BoxPair(const OrientedBoxFrame& first, const OrientedBoxFrame& second) : a(first), b(second)
    {
        work.box1 = &a;
        work.box2 = &b;
        work.points = points;
        work.depths = depths;
        // No expected depth comes near -99, so an entry that still holds it was not written.
        for (float& d : depths)
            d = -99.0f;
    }
    int32_t Run(bool testOnly)
    {
        work.testOnly = testOnly ? 1 : 0;
        return CollideBoxBox(work);
    }
};

} // namespace

TEST(BoxBoxContacts, UnitBoxesAlongXTouchWithinTheToleranceAndPartPastIt)
{
    // The half extents add up to 2, so the depth is 2 - gap: 1.9995 gives 0.0005. At 2.0005 the
    // boxes are already apart, yet one contact with a negative depth is still reported; at 2.002
    // there is none.
    const struct {
        float gap;
        int32_t tested;
        int32_t contacts;
        float depth;
    } cases[] = {{1.9995f, 1, 4, 0.0005f}, {2.0005f, 1, 1, -0.0005f}, {2.002f, 0, 0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        BoxPair pair(AlignedBox(Vec3f(0, 0, 0), Vec3f(1, 1, 1)), AlignedBox(Vec3f(c.gap, 0, 0), Vec3f(1, 1, 1)));
        // The test-only run has to come first, because the full run fills the depths that the next
        // check expects untouched.
        EXPECT_EQ(pair.Run(true), c.tested);
        EXPECT_EQ(pair.depths[0], -99.0f) << "test mode writes no points";
        ASSERT_EQ(pair.Run(false), c.contacts);
        if (c.contacts == 0)
            continue;
        EXPECT_NEAR(pair.work.normal.x, 1.0f, 1e-6f);
        for (int32_t i = 0; i < c.contacts; ++i) {
            EXPECT_NEAR(pair.depths[i], c.depth, 2e-6f);
            if (c.contacts == 4) {
                EXPECT_NEAR(pair.points[i].x, 1.0f, 1e-3f) << "on the shared face";
                EXPECT_NEAR(std::fabs(pair.points[i].y), 1.0f, 1e-6f);
                EXPECT_NEAR(std::fabs(pair.points[i].z), 1.0f, 1e-6f);
            }
        }
    }
}

TEST(BoxBoxContacts, ACubeFaceDownOnALargerBoxTouchesAtItsFourBottomCornersAtOneDepth)
{
    // The large box's top is at y = 0 and the cube's bottom at 0.49 - 0.5 = -0.01, hence the depth
    // of 0.01.
    BoxPair pair(AlignedBox(Vec3f(0, -1, 0), Vec3f(5, 1, 5)), AlignedBox(Vec3f(0.3f, 0.49f, -0.2f), Vec3f(0.5f, 0.5f, 0.5f)));
    ASSERT_EQ(pair.Run(false), 4);
    EXPECT_NEAR(pair.work.normal.y, 1.0f, 1e-6f);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(pair.depths[i], 0.01f, 1e-5f);
        EXPECT_NEAR(std::fabs(pair.points[i].x - 0.3f), 0.5f, 1e-5f);
        EXPECT_NEAR(std::fabs(pair.points[i].z + 0.2f), 0.5f, 1e-5f);
    }
}

TEST(BoxBoxContacts, CubesCrossedEdgeToEdgeTouchOnceBetweenTheEdges)
{
    const float h = 0.5f;
    const float reach = h * std::sqrt(2.0f);   // a turned cube's edge lies this far from its centre
    // Both turns are 45°. The lower cube's top edge runs along x at y = reach, the upper cube's
    // bottom edge along z at reach - 0.02, so they overlap by 0.02 and the midpoint is at reach -
    // 0.01.
    BoxPair pair(TurnedCube(Vec3f(0, 0, 0), h, 0, 0.785398163f), TurnedCube(Vec3f(0, 2 * reach - 0.02f, 0), h, 2, 0.785398163f));
    ASSERT_EQ(pair.Run(false), 1);
    EXPECT_NEAR(pair.points[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(pair.points[0].y, reach - 0.01f, 1e-4f) << "midway between the two edges";
    EXPECT_NEAR(pair.points[0].z, 0.0f, 1e-4f);
    EXPECT_NEAR(pair.depths[0], 0.02f, 1e-4f);
    EXPECT_NEAR(std::fabs(pair.work.normal.y), 1.0f, 1e-4f);
}

TEST(BoxBoxContacts, QuadClippingStopsAtEightPoints)
{
    // A square turned 45° and larger than the rectangle: every side cuts two corners.
    const float half[2] = {1.0f, 1.0f};
    // The sides follow |x| + |y| = 1.3, so they cross x = 1 at y = -0.3 and 0.3, and likewise on
    // the other sides: two points on each of four sides.
    const float quad[8] = {0.0f, -1.3f, 1.3f, 0.0f, 0.0f, 1.3f, -1.3f, 0.0f};
    float out[16];
    EXPECT_EQ(ClipQuadToRect(half, quad, out), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_LE(std::fabs(out[i * 2]), 1.0f + 1e-6f);
        EXPECT_LE(std::fabs(out[i * 2 + 1]), 1.0f + 1e-6f);
    }
}

TEST(BoxBoxContacts, ClosestApproachOfParallelLinesIsAtTheirReferencePoints)
{
    // The starting 5s show that the parallel case writes both results.
    float alpha = 5.0f;
    float beta = 5.0f;
    ClosestApproachOfLines(Vec3f(0, 0, 0), Vec3f(1, 0, 0), Vec3f(3, 1, 0), Vec3f(1, 0, 0), alpha, beta);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(beta, 0.0f);
    // The second line passes (3, 1, 2) along z. It is nearest the x axis at z = 0, which is 3
    // along the first line and -2 along the second.
    ClosestApproachOfLines(Vec3f(0, 0, 0), Vec3f(1, 0, 0), Vec3f(3, 1, 2), Vec3f(0, 0, 1), alpha, beta);
    EXPECT_NEAR(alpha, 3.0f, 1e-6f);
    EXPECT_NEAR(beta, -2.0f, 1e-6f);
}

TEST(BoxBoxContacts, CullingKeepsTheFirstPointAndSpreadsTheOthers)
{
    const float square[8] = {1, 0, 0, 1, -1, 0, 0, -1};
    int32_t chosen[2];
    // Two of four points are wanted, starting with index 1, which is (0, 1). The farthest way
    // round from it is index 3, (0, -1).
    CullContactPoints(4, square, 2, 1, chosen);
    EXPECT_EQ(chosen[0], 1);
    EXPECT_EQ(chosen[1], 3) << "the point opposite";
}
