/*
 * Checks the point chain of a ribbon: Update puts the first point on the ribbon's position and
 * then sets each following point relative to the one before it. A point near enough to its
 * predecessor is left alone, and any other is moved to exactly segmentLength from it.
 */
#include "game/weather/SpecialEffectsRibbon_G.h"

#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

TEST(Ribbon, PointsCloserThanTheThresholdStayAndFartherOnesSnapToTheSegmentLength)
{
    struct Case { const char* what; float segment; float next; float expected; };
    // The threshold stays at 0.029 whatever the segment length is. In the third case 0.05 is over
    // it, so the point moves, and the length of 0.1 carries it outwards.
    const Case cases[] = {
        {"closer than 0.029 stays", 0.029f, 0.02f, 0.02f},
        {"farther is pulled in", 0.029f, 0.5f, 0.029f},
        {"a longer length pushes out", 0.1f, 0.05f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpecialEffectsRibbon_G ribbon;
        ASSERT_EQ(ribbon.points.GetCount(), 4u);
        EXPECT_EQ(ribbon.VertexCount(), 0);
        ribbon.segmentLength = c.segment;
        ribbon.points[1] = {c.next, 0.0f, 0.0f};
        ribbon.points[2] = ribbon.points[3] = {c.next, 0.0f, 0.0f};
        // The position is still the origin, so the head does not move and only the spacing is
        // tested.
        ribbon.Update(0.0f);
        ExpectNear(ribbon.points[0], Vec3f{0.0f, 0.0f, 0.0f});
        ExpectNear(ribbon.points[1], Vec3f{c.expected, 0.0f, 0.0f});
    }
}

TEST(Ribbon, TheChainFollowsItsHead)
{
    SpecialEffectsRibbon_G ribbon;
    ribbon.position = {1.0f, 2.0f, 3.0f};
    // Gathers all the points at the position, so the chain starts with no length.
    ribbon.ResetPoints();
    for (const Vec3f& p : ribbon.points)
        ExpectNear(p, Vec3f{1.0f, 2.0f, 3.0f});
    ribbon.position = {1.0f, 2.0f, 4.0f};
    ribbon.Update(0.0f);
    ExpectNear(ribbon.points[0], Vec3f{1.0f, 2.0f, 4.0f});
    ExpectNear(ribbon.points[1], Vec3f{1.0f, 2.0f, 4.0f - 0.029f});
    // Each point is placed from its already moved predecessor, so the last trails by three
    // lengths: 4 - 0.087 = 3.913.
    ExpectNear(ribbon.points[3], Vec3f{1.0f, 2.0f, 4.0f - 3.0f * 0.029f}, 1e-5f);
}

} // namespace
