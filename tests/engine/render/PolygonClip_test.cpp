/*
 * Checks clipping a polygon in place against a rectangle and the signed area of a polygon. Inputs
 * are small shapes whose cut points can be worked out by hand, and results are compared point by
 * point, so the order and starting point count too.
 */
#include "engine/render/PolygonClip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const ClipRect kRect{0.0f, 10.0f, 0.0f, 10.0f};

void Fill(DynArray_Z<Vec2f>& polygon, const std::vector<Vec2f>& points)
{
    for (const Vec2f& p : points)
        polygon.Add(p);
}

std::vector<Vec2f> Points(const DynArray_Z<Vec2f>& polygon)
{
    return {polygon.begin(), polygon.end()};
}

void ExpectSame(const std::vector<Vec2f>& got, const std::vector<Vec2f>& want)
{
    // Stops this helper before the loop would index past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5f);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5f);
    }
}

} // namespace

TEST(PolygonClip, SquareInsideComesBackUnchanged)
{
    const std::vector<Vec2f> square = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
    DynArray_Z<Vec2f> polygon;
    Fill(polygon, square);
    EXPECT_TRUE(ClipPolygonToRect(polygon, kRect));
    ExpectSame(Points(polygon), square);
}

TEST(PolygonClip, SquareLeftOfTheRectangleAnswersFalseAndKeepsItsPoints)
{
    const std::vector<Vec2f> square = {{-8, 2}, {-2, 2}, {-2, 8}, {-8, 8}};
    DynArray_Z<Vec2f> polygon;
    Fill(polygon, square);
    EXPECT_FALSE(ClipPolygonToRect(polygon, kRect));
    // A false answer leaves the polygon as it was, so callers must go by the return value and not
    // expect an empty array.
    ExpectSame(Points(polygon), square);
}

TEST(PolygonClip, SquareCrossingTheRightEdgeGainsTwoPointsOnIt)
{
    DynArray_Z<Vec2f> polygon;
    Fill(polygon, {{6, 2}, {14, 2}, {14, 8}, {6, 8}});
    EXPECT_TRUE(ClipPolygonToRect(polygon, kRect));
    // The bottom edge runs from x = 6 to 14 and meets x = 10 halfway, at (10, 2); the top edge
    // gives (10, 8).
    ExpectSame(Points(polygon), {{6, 2}, {10, 2}, {10, 8}, {6, 8}});
}

TEST(PolygonClip, TriangleOverACornerIsCutByTwoLines)
{
    // A right triangle over the top-right corner: cut by x <= 10 and then y <= 10.
    DynArray_Z<Vec2f> polygon;
    Fill(polygon, {{8, 8}, {16, 8}, {8, 16}});
    EXPECT_TRUE(ClipPolygonToRect(polygon, kRect));
    // The first cut leaves (8,8), (10,8), (10,14), (8,16). The second replaces the upper two
    // points with (10,10) and (8,10), a square of area 2 * 2 = 4.
    ExpectSame(Points(polygon), {{8, 8}, {10, 8}, {10, 10}, {8, 10}});
    EXPECT_NEAR(PolygonArea2D(polygon.GetArray(), static_cast<int32_t>(polygon.GetCount())), 4.0f, 1e-5f);
}

TEST(PolygonClip, EmptyPolygonAnswersFalse)
{
    DynArray_Z<Vec2f> polygon;
    EXPECT_FALSE(ClipPolygonToRect(polygon, kRect));
}

TEST(PolygonArea, UnitSquareIsSignedByItsWinding)
{
    const Vec2f counterClockwise[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec2f clockwise[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_FLOAT_EQ(PolygonArea2D(counterClockwise, 4), 1.0f);
    EXPECT_FLOAT_EQ(PolygonArea2D(clockwise, 4), -1.0f);
}
