/*
 * Checks the sky dome both through whole decor passes and through its static mesh builders. The
 * first pass after creation or Reset posts the creation of sixteen tiles and one sun; later passes
 * reuse them and move them only on every fifth call. Pass leaves its commands carried out, so the
 * tests read layers and transforms straight from the draw store.
 */
#include "tests/worldgen/decor/DecorFixture.h"

#include "engine/render/WorldLayer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {


uint16_t Listed(DecorWorld& w, WorldLayer layer)
{
    return w.context->DrawQueue().Store().LayerList(static_cast<uint16_t>(layer)).GetUsedCount();
}

const WorldPrimitive& PrimitiveOf(DecorWorld& w, uint16_t id)
{
    // The id names a queue slot; the store index behind it comes from SlotItem.
    DrawCommandQueue& queue = w.context->DrawQueue();
    return queue.Store().Primitive(queue.SlotItem(id));
}

} // namespace

TEST(SkyDome, BuildsSeventeenPrimitivesOnceAndPlacesThemOnEveryFifthCall)
{
    DecorWorld w;
    std::array<uint32_t, 10> posted = w.Pass(10.0f, 10.0f, 0);
    EXPECT_EQ(posted[kCreateCommand], 17u);
    EXPECT_EQ(posted[kTransformCommand], 0u) << "the building call places nothing";
    EXPECT_EQ(Listed(w, WorldLayer::Sky), 16);
    EXPECT_EQ(Listed(w, WorldLayer::SkySun), 1);
    // Calls 5 and 10 place, so the checks after the loop see the camera of call 10, at x = 100 *
    // 10 = 1000.
    for (int call = 2; call <= 10; ++call) {
        SCOPED_TRACE(call);
        posted = w.Pass(100.0f * call, 10.0f, 0);
        EXPECT_EQ(posted[kCreateCommand], 0u);
        EXPECT_EQ(posted[kTransformCommand], call % 5 == 0 ? 17u : 0u);
    }
    // Placed at the camera of the tenth call, unscaled.
    const WorldPrimitive& tile = PrimitiveOf(w, w.Sky().TileId(5));
    EXPECT_FLOAT_EQ(tile.transform.Translation().x, 1000.0f);
    EXPECT_FLOAT_EQ(tile.transform.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(tile.sphere[0], 1000.0f);
    EXPECT_EQ(PrimitiveOf(w, w.Sky().SunId()).vertexCount, 4);
    // The tiles draw with the sky's material from the world's draw resources; the sun with none.
    EXPECT_EQ(tile.ownerWords[0], SkyDome::kSkyMaterial);
    EXPECT_EQ(PrimitiveOf(w, w.Sky().SunId()).ownerWords[0], 0xFFFu);
}

TEST(SkyDome, ShrinkOneScalesByAQuarterAndALightStraightDownTurnsTheSunOver)
{
    DecorWorld w;
    w.Sky().SetShrink(1.0f);
    w.context->light.lightDirection = {0.0f, 1.0f, 0.0f};     // the view's light vector points down
    // Five passes are needed because the first transform is posted on the fifth.
    for (int call = 1; call <= 5; ++call)
        w.Pass(0.0f, 0.0f, 0);
    const Mat4x4& tile = PrimitiveOf(w, w.Sky().TileId(0)).transform;
    EXPECT_FLOAT_EQ(tile.m[0][0], 0.25f);
    EXPECT_FLOAT_EQ(tile.m[1][1], 0.25f);
    const Mat4x4& sun = PrimitiveOf(w, w.Sky().SunId()).transform;
    EXPECT_NEAR(sun.m[1][1], -0.25f, 1e-5f) << "the opposite-vectors path: a half turn";
    // Opposite vectors have a zero cross product, and normalising it would spread NaN through the
    // matrix.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(std::isfinite(sun.m[r][c]));
}

TEST(SkyDome, TheSunCornersLieOnTheDomeWithTheirTextureCorners)
{
    const float radius = 45000.0f;
    BuildMesh mesh;
    SkyDome::BuildSunMesh(radius, mesh);
    ASSERT_EQ(mesh.vertices.GetUsedCount(), 4);
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Handles start at 1, as 0 means none, so vertex i takes row i - 1 of uvs.
    for (uint16_t i = 1; i <= 4; ++i) {
        const FullVertex& v = mesh.vertices[i];
        const float* p = v.position;
        // The corners lie at 0.95 of the radius, 42750 here.
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 0.95f * radius, 1.0f);
        EXPECT_EQ(v.uv0[0], uvs[i - 1][0]);
        EXPECT_EQ(v.uv0[1], uvs[i - 1][1]);
    }
    EXPECT_EQ(mesh.triangles.GetUsedCount(), 2);
}

TEST(SkyDome, TilesCoverTheDomeAndTheirAttributesWrapSixTimes)
{
    BuildMesh whole;
    uint32_t triangles = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            BuildMesh tile;
            // Each tile spans 16 cells a side: i = 0 runs from -32 to -16 and i = 3 from 16 to 32.
            SkyDome::BuildTileMesh(45000.0f, 4, 1, 16 * i - 32, 16 * j - 32, 16 * i - 16, 16 * j - 16, tile);
            triangles += tile.triangles.GetUsedCount();
            for (uint16_t v = tile.vertices.GetHead(); v != 0; v = tile.vertices.Next(v)) {
                const FullVertex& vertex = tile.vertices[v];
                EXPECT_GE(vertex.params[0], 0.0f);
                EXPECT_LE(vertex.params[0], 6.0f);
                EXPECT_EQ(vertex.params[0], vertex.params[5]);
                EXPECT_LE(vertex.params[3] + vertex.params[4], 1.0f + 1e-6f);
            }
        }
    }
    // N = 4, M = 1: per quadrant rings -1 to 3 with max(e, f) steps and 1 or 2 triangles each.
    EXPECT_GT(triangles, 4u * (5 + 5 + 4 + 3 + 2));
}

TEST(SkyDome, ResetDeletesTheSeventeenPrimitivesAndTheNextUpdateBuildsAgain)
{
    DecorWorld w;
    w.Pass(0.0f, 0.0f, 0);
    w.Sky().Reset();
    // Counted before another pass runs, so the 17 releases are still waiting in the queue.
    std::array<uint32_t, 10> posted = w.context->DrawQueue().CountByKind();
    EXPECT_EQ(posted[kReleaseCommand], 17u);
    posted = w.Pass(0.0f, 0.0f, 0);
    EXPECT_EQ(posted[kCreateCommand], 17u);
    EXPECT_EQ(Listed(w, WorldLayer::Sky), 16) << "the old tiles are gone";
}
