#include "game/gui/Graphics2D_G.h"
#include "tests/game/gui/Gui2DFixture.h"

#include <cmath>

namespace {

float Distance(const Vertex2D& v, const Vec2f& p)
{
    return std::hypot(v.x - p.x, v.y - p.y);
}

} // namespace

using Fill2DTest = Gui2DTest;

TEST_F(Fill2DTest, RingsAndThickLinesSendTheirPointPairs)
{
    DrawRing2D(context, {100.0f, 100.0f}, 40.0f, 10.0f, kGuiWhite, 0.0f);
    ASSERT_EQ(renderer.primitives.size(), 1u);
    const std::vector<Vertex2D>& ring = renderer.primitives[0];
    ASSERT_EQ(ring.size(), 130u);
    EXPECT_NEAR(Distance(ring[0], {100.0f, 100.0f}), 35.0f, 1e-4f);
    EXPECT_NEAR(Distance(ring[1], {100.0f, 100.0f}), 45.0f, 1e-4f);
    EXPECT_NEAR(ring[128].x, ring[0].x, 1e-3f);

    Vec2f line[20];
    for (int i = 0; i < 20; ++i)
        line[i] = Vec2f(10.0f * static_cast<float>(i), 50.0f);
    DrawThickPolyline2D(context, line, kGuiWhite, 0.0f);
    ASSERT_EQ(renderer.primitives.size(), 2u);
    const std::vector<Vertex2D>& thick = renderer.primitives[1];
    ASSERT_EQ(thick.size(), 40u);
    // A straight line's normals all point the same way: minus then plus 7.5 across it.
    EXPECT_FLOAT_EQ(thick[20].y, 42.5f);
    EXPECT_FLOAT_EQ(thick[21].y, 57.5f);
}

TEST_F(Fill2DTest, LinesAreQuadsAcrossTheirWidthAndTexturedLinesOfEqualEndsDrawNothing)
{
    DrawLine2D(context, {0.0f, 0.0f}, {10.0f, 0.0f}, 4.0f, kGuiWhite, 0.0f);
    ASSERT_EQ(renderer.strips.size(), 1u);
    const PrimitiveRecorder::Strip& quad = renderer.strips[0];
    ASSERT_EQ(quad.points.size(), 4u);
    EXPECT_FLOAT_EQ(quad.points[0].x, 10.0f);
    EXPECT_FLOAT_EQ(quad.points[0].y, -2.0f);
    EXPECT_FLOAT_EQ(quad.points[3].y, 2.0f);
    // Equal ends: a quad of no area, still sent.
    DrawLine2D(context, {5.0f, 5.0f}, {5.0f, 5.0f}, 4.0f, kGuiWhite, 0.0f);
    EXPECT_EQ(renderer.strips.size(), 2u);

    const float texture[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    DrawTexturedLine2D(context, Handle_Z(), 0.0f, kGuiScreen, 4.0f, {5.0f, 5.0f}, {5.0f, 5.0005f}, texture, kGuiWhite,
                       kGuiWhite);
    EXPECT_TRUE(renderer.primitives.empty());
    DrawTexturedLine2D(context, Handle_Z(), 0.0f, kGuiScreen, 4.0f, {5.0f, 5.0f}, {25.0f, 5.0f}, texture,
                       Float4{1.0f, 0.0f, 0.0f, 1.0f}, kGuiWhite);
    ASSERT_EQ(renderer.primitives.size(), 1u);
    // The texture runs across the line: the two corners on the minus side carry the first u, v.
    const std::vector<Vertex2D>& textured = renderer.primitives[0];
    EXPECT_FLOAT_EQ(textured[0].u, 0.0f);
    EXPECT_FLOAT_EQ(textured[1].u, 0.0f);
    EXPECT_FLOAT_EQ(textured[2].u, 1.0f);
    EXPECT_EQ(textured[0].colour, 0xFFFF0000u);
}

TEST_F(Fill2DTest, DotsSegmentsAndSpokesGoRoundTheCentre)
{
    DrawDotCircle2D(context, {0.0f, 0.0f}, 100.0f, 0.0f, 4, kGuiWhite, 0.0f);
    ASSERT_EQ(renderer.primitives.size(), 4u);
    EXPECT_FLOAT_EQ(renderer.primitives[0][0].x, 94.5f);
    EXPECT_FLOAT_EQ(renderer.primitives[0][3].y, 5.5f);
    DrawRingSegments2D(context, {0.0f, 0.0f}, 50.0f, 0.0f, 8, 4.0f, kGuiWhite, 0.0f);
    ASSERT_EQ(renderer.primitives.size(), 5u);
    const std::vector<Vertex2D>& segments = renderer.primitives[4];
    ASSERT_EQ(segments.size(), 18u);
    EXPECT_FLOAT_EQ(segments[16].x, segments[0].x);
    EXPECT_FLOAT_EQ(segments[17].y, segments[1].y);
    DrawSpokes2D(context, {0.0f, 0.0f}, 30.0f, 0.0f, 3, kGuiWhite, 0.0f);
    EXPECT_EQ(renderer.strips.size(), 3u);
}
