/*
 * Checks the 2D point-in-polygon test, mostly with points level with a vertex, where counting edge
 * crossings can go wrong.
 */
#include "engine/collision/PointInPolygon2D.h"

#include <gtest/gtest.h>

TEST(PointInPolygon2D, CountsAVertexLevelPointOnlyWhereTheVertexIsTheUpperEnd)
{
    const Vec2f diamond[] = {{1, 0}, {2, 1}, {1, 2}, {0, 1}};
    const Vec2f peak[] = {{0, 0}, {2, 0}, {1, 2}};
    struct Case {
        const char* what;
        const Vec2f* polygon;
        Vec2f point;
        bool inside;
    };
    // Beside (1.5, 1) the diamond's vertex (2, 1) ends one edge from below and starts one going
    // up; counting it once gives an odd total, inside. The peak's apex is the upper end of both
    // its edges, so it counts twice and cancels.
    const Case cases[] = {
        {"diamond centre", diamond, {1, 1}, true},
        {"level with both side vertices, inside", diamond, {1.5f, 1}, true},
        {"level with both side vertices, right of them", diamond, {3, 1}, false},
        {"level with both side vertices, left of them", diamond, {-1, 1}, false},
        {"level with the apex, right of it", peak, {3, 2}, false},
        {"level with the apex, left of it", peak, {0, 2}, false},
        {"level with the base", peak, {3, 0}, false},
        {"inside the peak", peak, {1, 1}, true},
        {"above the peak", peak, {1, 2.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int count = c.polygon == diamond ? 4 : 3;
        EXPECT_EQ(PointInPolygon2D(c.point, c.polygon, count), c.inside);
    }
}
