/*
 * Checks how a trail turns its points into a strip with a left and a right vertex for each point.
 * AddPoint only stores a point; Update writes the vertices, beginning at firstPointToRebuild, so
 * earlier pairs are kept as they were. The first and last pairs have an alpha of 0, which fades
 * the trail in and out. The texture coordinate u grows with the length laid so far and starts from
 * textureOffset, which lets one trail continue where another ended.
 */
#include "game/weather/SpecialEffectsRibbonTrail_G.h"

#include "engine/render/VertexFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

const Float4 kTrailWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vec3f kTrailUp{0.0f, 1.0f, 0.0f};

/// A trail of half width 0.5 through the points, rebuilt once.
void LayTrail(SpecialEffectsRibbonTrail_G& trail, const std::vector<Vec3f>& points)
{
    // Set before Update, which is where the half width enters the vertices.
    trail.size = 0.5f;
    for (const Vec3f& p : points)
        trail.AddPoint(p, kTrailWhite, Vec3f(), kTrailUp);
    // A step of zero rebuilds the vertices without ageing the trail.
    trail.Update(0.0f);
}

std::vector<float> TrailAlphas(const SpecialEffectsRibbonTrail_G& trail)
{
    std::vector<float> alphas;
    // The loop is bounded by VertexCount and not by the list's own count, which includes room not
    // yet in use.
    for (int32_t i = 0; i < trail.VertexCount(); ++i)
        alphas.push_back(HalfToFloat(trail.vertices[static_cast<uint32_t>(i)].colour[3]));
    return alphas;
}

TEST(RibbonTrail, ShortTrailsShowOnlyTheirMiddlePairs)
{
    struct Case { int points; std::vector<float> alphas; };
    // Each point gives two alphas. The end pairs are 0, so a trail of one or two points has no
    // middle and is wholly transparent.
    const Case cases[] = {
        {1, {0, 0}},
        {2, {0, 0, 0, 0}},
        {3, {0, 0, 1, 1, 0, 0}},
        {4, {0, 0, 1, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        SpecialEffectsRibbonTrail_G trail;
        std::vector<Vec3f> points;
        for (int i = 0; i < c.points; ++i)
            points.push_back({static_cast<float>(i), 0.0f, 0.0f});
        LayTrail(trail, points);
        EXPECT_EQ(trail.VertexCount(), 2 * c.points);
        EXPECT_EQ(trail.vertices.GetCount(), 32u) << "the vertex list grows 32 at a time";
        EXPECT_EQ(TrailAlphas(trail), c.alphas);
    }
    SpecialEffectsRibbonTrail_G single;
    // A single point gives no direction, hence no sideways offset: both vertices sit on the point
    // itself.
    LayTrail(single, {{1.0f, 2.0f, 3.0f}});
    EXPECT_EQ(std::memcmp(&single.vertices[0], &single.vertices[1], sizeof(FxTrailVertex)), 0)
        << "one point: two identical vertices";
    EXPECT_FLOAT_EQ(single.vertices[0].position[1], 2.0f);
}

TEST(RibbonTrail, SidesCrossTheUpVectorAndCoincidentFirstPointsTakeX)
{
    SpecialEffectsRibbonTrail_G along;
    LayTrail(along, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
    // Up x along +x = -z: the left edge is at -z.
    EXPECT_FLOAT_EQ(along.vertices[0].position[2], -0.5f);
    EXPECT_FLOAT_EQ(along.vertices[1].position[2], 0.5f);
    // Even vertices are the left edge and odd ones the right.
    EXPECT_EQ(along.vertices[1].uv[1], FloatToHalf(1.0f)) << "v is 1 on the right edge";

    SpecialEffectsRibbonTrail_G coincident;
    LayTrail(coincident, {{2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}});
    // Two equal points give no direction to cross with up, so the side falls back to the x axis: 2
    // + 0.5 on the left and 2 - 0.5 on the right.
    const float x[4] = {2.5f, 1.5f, 2.5f, 1.5f};
    for (uint32_t v = 0; v < 4; ++v) {
        EXPECT_FLOAT_EQ(coincident.vertices[v].position[0], x[v]) << v;
        EXPECT_FLOAT_EQ(coincident.vertices[v].position[2], 0.0f) << v;
    }
}

TEST(RibbonTrail, AppendingAPointRewritesOnlyTheLastFourPointsAndKeepsTheTextureRunning)
{
    std::vector<Vec3f> points;
    // The zigzag in z makes each segment about 1.031 long instead of 1, so u depends on measured
    // lengths and not on the number of points.
    for (int i = 0; i < 7; ++i)
        points.push_back({static_cast<float>(i), 0.0f, 0.25f * static_cast<float>(i % 2)});
    SpecialEffectsRibbonTrail_G grown;
    grown.textureOffset = 0.5f;
    // Lays the first six points; the seventh is added after the marking.
    LayTrail(grown, std::vector<Vec3f>(points.begin(), points.end() - 1));
    // Points 3, 4 and 5 will be written again together with the new one. Point 5 must be, since as
    // the last point it had an alpha of 0 and now becomes a middle one.
    EXPECT_EQ(grown.firstPointToRebuild, 3);
    // An x that no real point has, so a rewrite of these six vertices would show.
    for (uint32_t v = 0; v < 6; ++v)
        grown.vertices[v].position[0] = 999.0f;   // the first three points' vertices, marked
    grown.AddPoint(points.back(), kTrailWhite, Vec3f(), kTrailUp);
    grown.Update(0.0f);

    // The reference: the same seven points laid in one go.
    SpecialEffectsRibbonTrail_G whole;
    whole.textureOffset = 0.5f;
    LayTrail(whole, points);
    for (uint32_t v = 0; v < 14; ++v) {
        SCOPED_TRACE(v);
        const FxTrailVertex& a = grown.vertices[v];
        const FxTrailVertex& b = whole.vertices[v];
        if (v < 6)
            EXPECT_FLOAT_EQ(a.position[0], 999.0f) << "not rewritten";
        else
            EXPECT_FLOAT_EQ(a.position[0], b.position[0]);
        EXPECT_EQ(a.uv[0], b.uv[0]) << "u runs on as if the trail were built at once";
        EXPECT_EQ(a.colour[3], b.colour[3]);
    }
    EXPECT_NEAR(grown.GetTextureEnd(), whole.GetTextureEnd(), 1e-5f);
    // Vertex 12 is the left one of the seventh point. The tolerance allows for the coarser steps
    // of a half float.
    EXPECT_NEAR(HalfToFloat(grown.vertices[12].uv[0]), grown.GetTextureEnd(), 0.01f)
        << "the next trail starts where this one's texture ends";
}

TEST(RibbonTrail, TextureEndAddsTheScaledLengthToTheOffset)
{
    SpecialEffectsRibbonTrail_G trail;
    EXPECT_FLOAT_EQ(trail.GetTextureEnd(), 0.0f);
    trail.textureOffset = 0.5f;
    for (int i = 0; i < 7; ++i)
        trail.AddPoint({static_cast<float>(i), 0.0f, 0.0f}, kTrailWhite, Vec3f(), kTrailUp);
    // Six units at 0.3 each on top of 0.5 give 2.3. The end is read before any Update, so it comes
    // from the points and not from built vertices.
    EXPECT_NEAR(trail.GetTextureEnd(), 0.5f + 0.3f * 6.0f, 1e-5f);
    trail.Update(0.0f);
    trail.AddPoint({7.0f, 0.0f, 0.0f}, kTrailWhite, Vec3f(), kTrailUp);
    trail.Update(0.0f);
    // The seventh unit brings the end to 2.6. A rebuild may move finished length into
    // textureOffset, but the sum must not change.
    EXPECT_NEAR(trail.GetTextureEnd(), 0.5f + 0.3f * 7.0f, 1e-5f) << "rebuilds move the offset, not the end";
}

TEST(RibbonTrail, AgeingTrailsTakeTheirOpacityAndFrozenOnesStayAsTheyAre)
{
    SpecialEffectsRibbonTrail_G trail;
    // With this flag the middle pairs take the base opacity of 0.5; the end pairs stay at 0.
    trail.flags = SpecialEffectsParticle_G::kExpiresWithAge;
    trail.baseOpacity = 0.5f;
    LayTrail(trail, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_EQ(TrailAlphas(trail), (std::vector<float>{0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0}));
    trail.frozen = 1;
    trail.AddPoint({4, 0, 0}, kTrailWhite, Vec3f(), kTrailUp);
    trail.Update(0.0f);
    // Five points would give 10 vertices; a frozen trail keeps the 8 it had.
    EXPECT_EQ(trail.VertexCount(), 8);
}

} // namespace
