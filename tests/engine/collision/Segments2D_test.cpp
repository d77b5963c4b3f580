/*
 * Checks which side of a line a point lies on and whether two 2D segments meet, with touching ends
 * and collinear overlap counted as meeting.
 */
#include "engine/collision/Segments2D.h"

#include <gtest/gtest.h>

TEST(Orientation2D, TellsTheSideOfTheLine)
{
    // Looking from the first point to the second with y up, 2 means left, 1 means right and 0
    // means on the line.
    EXPECT_EQ(Orientation2D({0, 0}, {1, 0}, {0.5f, 1}), 2);
    EXPECT_EQ(Orientation2D({0, 0}, {1, 0}, {0.5f, -1}), 1);
    EXPECT_EQ(Orientation2D({0, 0}, {1, 0}, {7, 0}), 0);
}

TEST(SegmentsCross2D, CountsTouchingAndCollinearOverlapAsCrossing)
{
    struct Case { const char* what; Vec2f a, b, c, d; bool cross; };
    // When all four points are collinear the sides say nothing and the extents decide: 0..1
    // against 2..3 is apart, 0..2 against 1..3 overlaps. A point on the line but past the
    // segment's end must not count either.
    const Case cases[] = {
        {"plain crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
        {"end point on the other", {0, 0}, {2, 0}, {1, 0}, {1, 1}, true},
        {"collinear, apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false},
        {"collinear, overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true},
        {"collinear, shared end point", {0, 0}, {1, 0}, {1, 0}, {2, 0}, true},
        {"collinear, other inside", {0, 0}, {4, 0}, {1, 0}, {2, 0}, true},
        {"collinear, other before the start", {0, 0}, {1, 0}, {-3, 0}, {-2, 0}, false},
        {"collinear, other covering from behind", {0, 0}, {1, 0}, {-1, 0}, {3, 0}, true},
        {"collinear, other reversed across the start", {0, 0}, {1, 0}, {0.5f, 0}, {-1, 0}, true},
        {"same side", {0, 0}, {2, 0}, {0, 1}, {2, 3}, false},
        {"line crosses beyond the end", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false},
        {"end on the line beyond the segment", {0, 0}, {1, 0}, {2, 0}, {2, 1}, false},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SegmentsCross2D(c.a, c.b, c.c, c.d), c.cross);
        // Swapping the segments moves the touching end or the covering span to the other argument,
        // with the same answer expected.
        EXPECT_EQ(SegmentsCross2D(c.c, c.d, c.a, c.b), c.cross);
    }
}
