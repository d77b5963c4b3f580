/*
 * Checks the 16-bit form coordinates, the rectangles built on them and the in-place sort that
 * drops duplicate ids. Coordinates are rounded down to a step, so rectangles add one step to their
 * upper bounds to keep covering the float bounds they were made from.
 */
#include "worldgen/terrain/QuantisedRect.h"

#include "worldgen/terrain/SortUnique.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FormCoordinates, QuantiseTheWorldRangeIntoSixteenBits)
{
    struct Case { float v; uint16_t q; };
    // The range of 160000 units is cut into 65520 steps of about 2.442 and the fraction is
    // dropped: (-2 + 80000) / 2.442 is about 32759.2, giving 32759. The error therefore stays
    // within one step.
    const Case cases[] = {{-80000.0f, 0}, {0.0f, 32760}, {79999.0f, 65519}, {-2.0f, 32759}, {2.0f, 32760}};
    for (const Case& c : cases) {
        EXPECT_EQ(QuantizeFormCoord(c.v), c.q) << c.v;
        EXPECT_LE(std::fabs(DequantizeFormCoord(QuantizeFormCoord(c.v)) - c.v), 2.4420025f) << c.v;
    }
    const FormPoint p = QuantizeFormPoint({0.0f, -80000.0f, 79999.0f});
    EXPECT_EQ(p.x, 32760);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 65519);
    // Beyond the range a coordinate wraps in 16 bits; nonsense values give 0 instead of overflowing.
    EXPECT_EQ(QuantizeFormCoord(81000.0f), uint16_t(QuantizeFormPoint({81000.0f, 0.0f, 0.0f}).x));
    EXPECT_EQ(QuantizeFormCoord(std::nanf("")), 0);
}

TEST(FormCoordinates, RectanglesHoldTheirFloatBounds)
{
    QuantisedRect rect;
    rect.SetFromPoint(0.0f, 0.0f);
    EXPECT_EQ(rect.minX, 32760);
    EXPECT_EQ(rect.maxX, 32761);
    EXPECT_TRUE(rect.ContainsPoint({32761, 0, 32761, 0}));    // both ends inclusive
    EXPECT_FALSE(rect.ContainsPoint({32762, 0, 32760, 0}));
    rect.GrowToPoint(-10.0f, 25.0f);
    EXPECT_EQ(rect.minX, QuantizeFormCoord(-10.0f));
    EXPECT_EQ(rect.maxZ, QuantizeFormCoord(25.0f) + 1);
    EXPECT_LE(DequantizeFormCoord(rect.minX), -10.0f);
    EXPECT_GE(DequantizeFormCoord(rect.maxZ), 25.0f);

    QuantisedRect square;
    square.SetFromSquare({100.0f, 0.0f, -50.0f}, 20.0f);
    EXPECT_EQ(square.minX, QuantizeFormCoord(80.0f));
    EXPECT_EQ(square.maxX, QuantizeFormCoord(120.0f) + 1);
    EXPECT_EQ(square.minZ, QuantizeFormCoord(-70.0f));
    EXPECT_EQ(square.maxZ, QuantizeFormCoord(-30.0f) + 1);
    // The square's edge is at x = 120. A centre at 130 is 10 away, within a radius of 11; the one
    // at 135 is 15 away, beyond 5.
    EXPECT_TRUE(square.OverlapsCircle({130.0f, 0.0f, -50.0f}, 11.0f));
    EXPECT_FALSE(square.OverlapsCircle({135.0f, 0.0f, -50.0f}, 5.0f));
    EXPECT_FALSE(square.OverlapsCircle({100.0f, 0.0f, -100.0f}, 20.0f));
}

TEST(FormCoordinates, SortUniqueKeepsEachIdOnce)
{
    uint32_t ids[] = {7, 3, 7, 1, 3, 3, 9};
    // Works inside the given array: the sorted ids fill the first four places, and entries past
    // the returned count carry no meaning.
    const int32_t count = SortUnique(7, ids);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(ids[1], 3u);
    EXPECT_EQ(ids[2], 7u);
    EXPECT_EQ(ids[3], 9u);
    EXPECT_EQ(SortUnique(0, ids), 0);
}
