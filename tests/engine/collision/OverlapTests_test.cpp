/*
 * Checks the yes/no overlap tests of a sphere or a segment against an oriented box, and of a
 * sphere against a segment, with a bare touch at the surface counted as contact. The box cases
 * share one turned box whose x and z extents swap in world space, so a test that ignored the box's
 * axes would give wrong answers here. Tabled cases carry a label that is printed on failure.
 */
#include "engine/collision/OverlapTests.h"

#include <gtest/gtest.h>

namespace {

// Half extents (1, 2, 3) around (10, 0, 0), turned a quarter about y: its X runs along -z
// and its Z along +x, so it spans x 7..13, y -2..2, z -1..1.
OrientedBox OverlapTurnedBox()
{
    OrientedBox box;
    MakeOrientedBox(box, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {10, 0, 0}, {1, 2, 3});
    return box;
}

Segment From(const Vec3f& a, const Vec3f& b)
{
    Segment s;
    Segment_Init(s, a, b);
    return s;
}

} // namespace

TEST(SphereTouchesBox, CountsASurfaceTouch)
{
    struct Case { const char* what; Sphere sphere; bool touches; };
    // The nearest corner to (14, 3, 2) is (13, 2, 1), √3 ≈ 1.732 away, so radius 1.7 misses and
    // 1.8 reaches.
    const Case cases[] = {
        {"centre inside", {{10, 0, 0}, 0.1f}, true},
        {"touching a face", {{15, 0, 0}, 2}, true},
        {"just off a face", {{15.01f, 0, 0}, 2}, false},
        {"reaching over an edge", {{16, 5, 0}, 5}, true},
        {"near a corner but off it", {{14, 3, 2}, 1.7f}, false},
        {"over a corner", {{14, 3, 2}, 1.8f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SphereTouchesBox(OverlapTurnedBox(), c.sphere), c.touches);
    }
}

TEST(SegmentTouchesBox, EndsAndParallelRunsAtTheFaces)
{
    struct Case { const char* what; Vec3f a, b; bool touches; };
    // The corner at x = 13, y = 2 has x + y = 15. The first diagonal keeps x + y = 15.5 and passes
    // outside; the second is at x ≈ 12.67 when y = 2, so it enters.
    const Case cases[] = {
        {"through the box", {0, 0, 0}, {20, 0, 0}, true},
        {"ending exactly on a face", {0, 0, 0}, {7, 0, 0}, true},
        {"ending short of a face", {0, 0, 0}, {6.99f, 0, 0}, false},
        {"starting past the box", {13.5f, 0, 0}, {20, 0, 0}, false},
        {"zero length inside", {9, 1, 0.5f}, {9, 1, 0.5f}, true},
        {"zero length on the surface", {13, 2, 1}, {13, 2, 1}, true},
        {"zero length outside", {13, 2.01f, 1}, {13, 2.01f, 1}, false},
        {"parallel outside the slab, however long", {-100, 3, 0}, {100, 3, 0}, false},
        {"parallel along a face", {-100, 2, 0}, {100, 2, 0}, true},
        {"diagonal past a corner", {12.5f, 3, 0}, {15.5f, 0, 0}, false},
        {"diagonal cutting a corner", {12, 3, 0}, {14, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SegmentTouchesBox(OverlapTurnedBox(), From(c.a, c.b)), c.touches);
        // Swapping the ends must not change the answer.
        EXPECT_EQ(SegmentTouchesBox(OverlapTurnedBox(), From(c.b, c.a)), c.touches);
    }
}

TEST(SphereTouchesSegment, ClampsToTheEnds)
{
    const Segment s = From({0, 0, 0}, {4, 0, 0});
    EXPECT_TRUE(SphereTouchesSegment(s, {{2, 1, 0}, 1}));
    EXPECT_FALSE(SphereTouchesSegment(s, {{2, 1.01f, 0}, 1}));
    EXPECT_TRUE(SphereTouchesSegment(s, {{7, 0, 0}, 3}));
    // The end (4, 0, 0) is 5 away but the endless line only 4, so an unclamped test would report a
    // touch.
    EXPECT_FALSE(SphereTouchesSegment(s, {{7, 0, 4}, 4.9f}));
    EXPECT_TRUE(SphereTouchesSegment(From({1, 1, 1}, {1, 1, 1}), {{1, 1, 3}, 2}));
}
