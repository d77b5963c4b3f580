#include "engine/render/PolygonClip.h"
#include "game/gui/Graphics2D_G.h"
#include "tests/game/gui/Gui2DFixture.h"

#include <cmath>
#include <vector>

namespace {

class Polygon2DTest : public Gui2DTest {
protected:
    void SetRing(const std::vector<Vec2f>& points, float alpha = 1.0f)
    {
        const std::vector<Float4> colours(points.size(), Float4{1.0f, 1.0f, 1.0f, alpha});
        const std::vector<Vec2f> uv(points.size(), Vec2f(0.0f, 0.0f));
        SetVertices2D(context, static_cast<int32_t>(points.size()), points.data(), colours.data(), uv.data());
    }
};

float TriangleArea(const std::vector<Vertex2D>& t)
{
    return std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2.0f;
}

} // namespace

TEST_F(Polygon2DTest, AConvexRingGoesOutInStripOrderAtTheContextsDepth)
{
    SetRing({{0, 0}, {10, 0}, {20, 10}, {10, 20}, {0, 20}, {-5, 10}});
    ClipRect2D wide{-100, -100, 100, 100};
    ClipAndDrawVertices2D(context, context.scratchPolygon, Handle_Z(), wide, 0.01f);
    ASSERT_EQ(renderer.primitives.size(), 1u);
    const std::vector<Vertex2D>& strip = renderer.primitives[0];
    const float expectedX[6] = {0, 10, -5, 20, 0, 10};     // vertices 0, 1, 5, 2, 4, 3
    ASSERT_EQ(strip.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(strip[i].x, expectedX[i]) << i;
        EXPECT_FLOAT_EQ(strip[i].z, 0.06f) << i;
    }
    EXPECT_FALSE(renderer.blends[0]);
}

TEST_F(Polygon2DTest, ARingOutsideTheRectangleDrawsNothingAndATranslucentOneBlends)
{
    FillRectClipped2D(context, kGuiWhite, -50.0f, 10.0f, 20.0f, 20.0f, 0.0f, kGuiScreen);
    EXPECT_TRUE(renderer.primitives.empty());
    FillRectClipped2D(context, Float4{1.0f, 1.0f, 1.0f, 0.5f}, 10.0f, 10.0f, 20.0f, 20.0f, 0.0f, kGuiScreen);
    ASSERT_EQ(renderer.primitives.size(), 1u);
    EXPECT_TRUE(renderer.blends[0]);
}

TEST_F(Polygon2DTest, AnLShapeFillsCompletelyWhenTheOrientationFlagMatchesItsWinding)
{
    const std::vector<Vec2f> l = {{0, 0}, {10, 0}, {10, 20}, {20, 20}, {20, 30}, {0, 30}};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "as drawn");
        std::vector<Vec2f> ring = l;
        if (reversed)
            ring.assign(l.rbegin(), l.rend());
        renderer.primitives.clear();
        SetRing(ring);
        const bool orientation = PolygonArea2D(ring.data(), static_cast<int32_t>(ring.size())) >= 0.0f;
        FillPolygon2D(context, Handle_Z(), 0.0f, kGuiScreen, orientation);
        ASSERT_EQ(renderer.primitives.size(), 4u);
        float covered = 0.0f;
        for (const std::vector<Vertex2D>& ear : renderer.primitives)
            covered += TriangleArea(ear);
        EXPECT_FLOAT_EQ(covered, 10.0f * 30.0f + 10.0f * 10.0f);
    }
}

TEST_F(Polygon2DTest, AWrongOrientationFlagFindsNoEarInAConvexRing)
{
    const std::vector<Vec2f> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    SetRing(square);
    const bool orientation = PolygonArea2D(square.data(), 4) >= 0.0f;
    FillPolygon2D(context, Handle_Z(), 0.0f, kGuiScreen, !orientation);
    EXPECT_TRUE(renderer.primitives.empty());
}
