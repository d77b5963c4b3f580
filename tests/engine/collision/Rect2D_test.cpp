/*
 * Checks the 2D rectangle tests: whether a point lies in a rectangle, border included, and whether
 * the outline of one rectangle reaches the filled area of another. Rectangles are written as the
 * two minima, then the two maxima.
 */
#include "engine/collision/Rect2D.h"

#include <gtest/gtest.h>

TEST(Rect2D, PointInsideCountsTheBorder)
{
    const Rect2D r{0, 0, 2, 1};
    EXPECT_TRUE(PointInRect2D(r, {0, 0}));
    EXPECT_TRUE(PointInRect2D(r, {2, 1}));
    EXPECT_TRUE(PointInRect2D(r, {1, 0.5f}));
    EXPECT_FALSE(PointInRect2D(r, {2.001f, 0.5f}));
    EXPECT_FALSE(PointInRect2D(r, {1, -0.001f}));
}

TEST(Rect2D, OutlineTouchesWhenAnEdgeReachesIn)
{
    struct Case { const char* what; Rect2D a, b; bool touches; };
    // The order of arguments matters. With a = 0..4 around b = 1..2, none of a's edges enters b,
    // so the answer is false; swapped, it is true.
    const Case cases[] = {
        {"a inside b", {1, 1, 2, 2}, {0, 0, 4, 4}, true},
        {"b inside a: no edge of a reaches it", {0, 0, 4, 4}, {1, 1, 2, 2}, false},
        {"corners overlap", {0, 0, 2, 2}, {1, 1, 3, 3}, true},
        {"a crosses b as a bar", {-1, 1, 5, 2}, {0, 0, 4, 4}, true},
        {"apart to the left", {-5, 0, -1, 4}, {0, 0, 4, 4}, false},
        {"apart above", {0, 5, 4, 6}, {0, 0, 4, 4}, false},
        {"edges touching", {4, 0, 6, 4}, {0, 0, 4, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RectOutlineTouchesRect2D(c.a, c.b), c.touches);
    }
}
