#include "engine/maths/Geometry2D.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

TEST(IntersectSegments2D, FindsCrossingsAndCollinearEnds)
{
    struct Case { Vec2f p0, p1, q0, q1; bool meets; Vec2f point; };
    const Case cases[] = {
        {{0, 0}, {2, 0}, {1, -1}, {1, 1}, true, {1, 0}},      // plain crossing
        {{0, 0}, {2, 0}, {3, -1}, {3, 1}, false, {}},         // Q's line crosses beyond p1
        {{0, 0}, {2, 0}, {1, 1}, {1, 3}, false, {}},          // Q stops short of P
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {{0, 0}, {2, 0}, {2, 1}, {2, -1}, true, {2, 0}},      // through an end point of P
        {{0, 0}, {2, 0}, {1, 1}, {1, 0}, true, {1, 0}},       // q1 touches P
        {{0, 0}, {4, 0}, {1, 0}, {1, 3}, true, {1, 0}},       // q0 on P, q1 off the line
        {{0, 0}, {4, 0}, {5, 0}, {5, 3}, false, {}},          // q0 on the line beyond P
        {{0, 0}, {4, 0}, {0, 1}, {4, 1}, false, {}},          // parallel
        {{0, 0}, {4, 0}, {4, 1}, {0, 1}, false, {}},          // parallel, opposite direction
        {{0, 0}, {4, 0}, {1, 0}, {6, 0}, true, {4, 0}},       // collinear, q1 beyond p1
        {{0, 0}, {4, 0}, {-2, 0}, {3, 0}, true, {0, 0}},      // collinear, q0 before p0
        {{0, 0}, {4, 0}, {1, 0}, {3, 0}, true, {3, 0}},       // collinear, Q inside P
        {{0, 0}, {4, 0}, {6, 0}, {2, 0}, true, {4, 0}},       // collinear, Q from beyond p1
        {{0, 0}, {4, 0}, {-1, 0}, {-3, 0}, false, {}},        // collinear, disjoint before p0
        {{0, 0}, {4, 0}, {5, 0}, {7, 0}, false, {}},          // collinear, disjoint after p1
        {{0, 0}, {4, 0}, {-1, 0}, {6, 0}, true, {0, 0}},      // collinear, Q covers P: the end met first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.p0.x << "," << c.p0.y << ")-(" << c.p1.x << "," << c.p1.y << ") x ("
                                        << c.q0.x << "," << c.q0.y << ")-(" << c.q1.x << "," << c.q1.y << ")");
        Vec2f out(99, 99);
        EXPECT_EQ(IntersectSegments2D(out, c.p0, c.p1, c.q0, c.q1), c.meets);
        ExpectNear(out, c.meets ? c.point : Vec2f(99, 99));
    }
}

TEST(ClosestPointOnSegment2D, ClampsToTheEnds)
{
    struct Case { Vec2f a, b, p, closest; float distanceSq; };
    const Case cases[] = {
        {{0, 0}, {4, 0}, {1, 3}, {1, 0}, 9},
        {{0, 0}, {4, 0}, {-2, 1}, {0, 0}, 5},
        {{0, 0}, {4, 0}, {7, -4}, {4, 0}, 25},
        {{1, 1}, {3, 3}, {3, 1}, {2, 2}, 2},
        {{2, 2}, {2, 2}, {5, 6}, {2, 2}, 25},   // zero length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        Vec2f out;
        EXPECT_FLOAT_EQ(ClosestPointOnSegment2D(c.a, c.b, c.p, out), c.distanceSq);
        ExpectNear(out, c.closest);
    }
}
