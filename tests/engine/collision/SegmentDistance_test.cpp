/*
 * Checks the distance from a point to a segment and between two segments, along with the closest
 * points behind those distances. The closest point must stay within the segment's ends, and
 * zero-length segments must act as points. The last test ties the closest-point query to the
 * distance query, so that the two can't drift apart.
 */
#include "engine/collision/SegmentDistance.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

Segment SegmentFrom(const Vec3f& a, const Vec3f& b)
{
    Segment s;
    Segment_Init(s, a, b);
    return s;
}

} // namespace

TEST(DistancePointSegment, ClampsToTheEnds)
{
    struct Case { Vec3f a, b, p, closest; float distance; };
    // For (-3, 4, 0) the endless line is 4 away, but clamping to the start gives offsets 3 and 4,
    // hence 5.
    const Case cases[] = {
        {{0, 0, 0}, {4, 0, 0}, {1, 3, 0}, {1, 0, 0}, 3},
        {{0, 0, 0}, {4, 0, 0}, {-3, 4, 0}, {0, 0, 0}, 5},
        {{0, 0, 0}, {4, 0, 0}, {7, 0, 4}, {4, 0, 0}, 5},
        {{2, 2, 2}, {2, 2, 2}, {2, 5, 6}, {2, 2, 2}, 5},      // zero length: the origin
    };
    for (const Case& c : cases) {
        // These cases have no label, so the query point identifies a failing one.
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << "," << c.p.z);
        Vec3f closest;
        EXPECT_FLOAT_EQ(DistancePointSegment(SegmentFrom(c.a, c.b), c.p, &closest), c.distance);
        ExpectNear(closest, c.closest);
        // The output pointer may be left out; the distance must stay the same.
        EXPECT_FLOAT_EQ(DistancePointSegment(SegmentFrom(c.a, c.b), c.p), c.distance);
    }
}

TEST(DistanceSegmentSegment, MeasuresBetweenTheClosestPoints)
{
    struct Case { const char* what; Vec3f a0, a1, b0, b1; float distance; };
    // For parallel segments apart along the line, the nearest ends are (1, 0, 0) and (4, 4, 0), 3
    // and 4 apart, giving 5.
    const Case cases[] = {
        {"skew, crossing above", {0, 0, 0}, {4, 0, 0}, {2, 3, -1}, {2, 3, 1}, 3},
        {"crossing", {0, 0, 0}, {4, 0, 0}, {2, -1, 0}, {2, 1, 0}, 0},
        {"parallel, overlapping", {0, 0, 0}, {4, 0, 0}, {1, 2, 0}, {3, 2, 0}, 2},
        {"parallel, apart along the line", {0, 0, 0}, {1, 0, 0}, {4, 4, 0}, {6, 4, 0}, 5},
        {"end to end", {0, 0, 0}, {1, 0, 0}, {4, 4, 0}, {4, 9, 0}, 5},
        {"beyond the first's end", {0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, 2},
        {"zero-length first", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {4, 0, 0}, 1},
        {"zero-length both", {0, 0, 0}, {0, 0, 0}, {3, 4, 0}, {3, 4, 0}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(DistanceSegmentSegment(SegmentFrom(c.a0, c.a1), SegmentFrom(c.b0, c.b1)), c.distance, 1e-5f);
        // Distance is symmetric, so the swapped call also covers a zero-length second segment.
        EXPECT_NEAR(DistanceSegmentSegment(SegmentFrom(c.b0, c.b1), SegmentFrom(c.a0, c.a1)), c.distance, 1e-5f);
    }
}

TEST(SegmentDistance, ClosestPointsOfTwoSegmentsOneOnEach)
{
    Segment s, t;
    Segment_Init(s, {0, 0, 0}, {4, 0, 0});
    Segment_Init(t, {1, 1, -2}, {1, 1, 2});
    Vec3f onS, onT;
    // The segments pass at x = 1, one unit apart in y: (1, 0, 0) on s and (1, 1, 0) on t.
    ClosestPointsSegmentSegment(s, t, onS, onT);
    EXPECT_NEAR(onS.x, 1.0f, 1e-5f);
    EXPECT_NEAR(onT.y, 1.0f, 1e-5f);
    EXPECT_NEAR(onT.z, 0.0f, 1e-5f);

    // Past the end of s the point on s stays at its end.
    Segment_Init(t, {6, 1, -2}, {6, 1, 2});
    ClosestPointsSegmentSegment(s, t, onS, onT);
    EXPECT_NEAR(onS.x, 4.0f, 1e-5f);
    EXPECT_NEAR(onT.x, 6.0f, 1e-5f);
    // Offsets of 2 in x and 1 in y give √5 from both functions.
    EXPECT_NEAR((onS - onT).Length(), DistanceSegmentSegment(s, t), 1e-5f);
}
