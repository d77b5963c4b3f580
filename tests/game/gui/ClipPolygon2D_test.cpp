#include "game/gui/ClipPolygon2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Point {
    float x;
    float y;
};

DynArray_Z<Vertex2D, 32> Ring(const std::vector<Point>& points)
{
    DynArray_Z<Vertex2D, 32> ring;
    for (const Point& p : points)
        ring.Add(Vertex2D{p.x, p.y, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f});
    return ring;
}

} // namespace

TEST(ClipPolygon2D, KeepsDropsOrCutsRingsAgainstTheRectangle)
{
    struct Case {
        const char* name;
        std::vector<Point> points;
        bool drawn;
        std::vector<Point> expected;
    };
    const Case cases[] = {
        {"wholly left", {{-30, 10}, {-20, 10}, {-20, 20}}, false, {}},
        {"wholly inside", {{10, 10}, {20, 10}, {20, 20}}, true, {{10, 10}, {20, 10}, {20, 20}}},
        // The corner beyond the right edge becomes two crossings: one vertex more.
        {"triangle with a corner outside", {{10, 10}, {150, 50}, {10, 90}}, true,
         {{10, 10}, {100, 35.714287f}, {100, 64.285713f}, {10, 90}}},
        // Two corners beyond the bottom edge are replaced by their crossings: still four.
        {"square with two corners outside", {{10, 60}, {50, 60}, {50, 140}, {10, 140}}, true,
         {{10, 60}, {50, 60}, {50, 100}, {10, 100}}},
        // The run of outside corners wraps past the end of the ring: vertex 0 becomes its crossing.
        {"run across the ring's end", {{-10, 50}, {50, 50}, {50, 80}, {-10, 80}}, true,
         {{0, 50}, {50, 50}, {50, 80}, {0, 80}}},
        {"three corners out of a pentagon", {{50, 10}, {150, 20}, {160, 50}, {150, 80}, {50, 90}}, true,
         {{50, 10}, {100, 15}, {100, 85}, {50, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DynArray_Z<Vertex2D, 32> ring = Ring(c.points);
        ASSERT_EQ(ClipPolygon2D(ring, 0.0f, 100.0f, 0.0f, 100.0f), c.drawn);
        if (!c.drawn)
            continue;
        ASSERT_EQ(ring.GetCount(), c.expected.size());
        for (uint32_t i = 0; i < ring.GetCount(); ++i) {
            EXPECT_NEAR(ring[i].x, c.expected[i].x, 1e-4f) << i;
            EXPECT_NEAR(ring[i].y, c.expected[i].y, 1e-4f) << i;
        }
    }
}

TEST(ClipPolygon2D, CrossingsInterpolateColourAndTextureButKeepTheirDepth)
{
    DynArray_Z<Vertex2D, 32> ring = Ring({{0, 0}, {200, 0}, {0, 50}});
    ring[0].colour = 0xFF000000u;
    ring[1].colour = 0xFFFF00FFu;
    ring[1].u = 1.0f;
    ring[1].v = 0.5f;
    ring[1].z = 0.9f;
    ASSERT_TRUE(ClipPolygon2D(ring, 0.0f, 100.0f, 0.0f, 100.0f));
    ASSERT_EQ(ring.GetCount(), 4u);
    const Vertex2D& crossing = ring[1];
    EXPECT_FLOAT_EQ(crossing.x, 100.0f);
    EXPECT_FLOAT_EQ(crossing.y, 0.0f);
    EXPECT_FLOAT_EQ(crossing.u, 0.5f);
    EXPECT_FLOAT_EQ(crossing.v, 0.25f);
    EXPECT_EQ(crossing.colour, 0xFF800080u);
    EXPECT_FLOAT_EQ(crossing.z, 0.9f);
}
