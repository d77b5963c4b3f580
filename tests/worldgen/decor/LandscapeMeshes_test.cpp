/*
 * Checks the path from sampled landscape points to posted ground and water meshes. Most tests make
 * a flat grid by hand, change a few of its points, build the meshes and inspect copies of what the
 * build hands to its callback. Others look at the vertices before they become meshes, at grids
 * sampled from a generated world, and at whole generation passes. A hand-made grid must be
 * complete before the build, since the scan for water and the grouping of triangles both work from
 * its points.
 */
#include "engine/render/WorldLayer.h"
#include "tests/worldgen/decor/DecorFixture.h"
#include "worldgen/decor/BuildGroundMeshes.h"
#include "worldgen/decor/SampleGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using WL = WorldLayer;

// One posted primitive, copied inside the callback so that the tests do not depend on the mesh
// afterwards. The vertices are those its triangles refer to, each counted once, in the order the
// triangles first use them. The dry count has a meaning for water alone, because ground meshes
// keep a blend weight in the same colour byte.
struct LandscapePosted {
    uint16_t layer;
    uint16_t format;
    uint16_t material;
    uint8_t textures[3];
    int vertices;
    int triangles;
    std::vector<FullVertex> used;
    int dryTriangles = 0;   // water triangles whose three vertices have class 0
};

/// A flat grid of a cell of size at the origin; every point lists the same two ground textures.
std::unique_ptr<LandscapeGridSamples> FlatLandscapeGrid(float size, uint16_t road)
{
    auto grid = std::make_unique<LandscapeGridSamples>();
    grid->size = size;
    for (int k = 0; k < LandscapeGridSamples::kPoints; ++k) {
        LandscapeSample& s = grid->samples[size_t(k)];
        // Columns and rows both run from the positive side to the negative: for a size of 24,
        // point 0 is at (12, 12), point 24 at (-12, 12) and point 624 at (-12, -12). The height is
        // not set here, so a test that wants a slope writes it afterwards.
        s.position[0] = 0.5f * size - size / 24.0f * float(k % 25);
        s.position[2] = 0.5f * size - size / 24.0f * float(k / 25);
        s.ground.roadId = road;
        s.ground.materialIds[0] = 3;
        // 200 and 100 both exceed the splat thresholds of 32 and 64, so both types are kept at
        // either splat size.
        s.ground.materialWeights[0] = 200;
        s.ground.materialIds[1] = 5;
        s.ground.materialWeights[1] = 100;
        s.ground.grassShade = 64;
        s.ground.colours[0] = 0x80112233u;
    }
    return grid;
}

std::vector<LandscapePosted> Build(GenWorldContext& context, const LandscapeGridSamples& grid, WaterScan* scan = nullptr)
{
    std::vector<LandscapePosted> out;
    const WaterScan s = BuildGroundMeshes(context, grid, [&](const GroundPrimitive& p) {
        LandscapePosted r{p.layer, p.format, p.material, {p.textures[0], p.textures[1], p.textures[2]}, 0, 0, {}, 0};
        // Index 0 ends the lists, so real vertices start at 1 and the array needs one element more
        // than the capacity. A byte is enough while a vertex is used fewer than 256 times; a count
        // that wrapped to zero would list the vertex twice.
        std::vector<uint8_t> seen(p.mesh->vertices.GetCapacity() + 1u, 0);
        for (uint16_t t = p.mesh->triangles.GetHead(); t != 0; t = p.mesh->triangles.Next(t)) {
            ++r.triangles;
            // The top byte of a vertex colour holds the water class, and one corner with a class
            // other than 0 makes the triangle wet.
            int wet = 0;
            for (uint16_t v : p.mesh->triangles[t].index)
                wet += (p.mesh->vertices[v].colour >> 24) != 0 ? 1 : 0;
            r.dryTriangles += wet == 0 ? 1 : 0;
            for (uint16_t v : p.mesh->triangles[t].index)
                if (seen[v]++ == 0)
                    r.used.push_back(p.mesh->vertices[v]);
        }
        r.vertices = int(r.used.size());
        out.push_back(std::move(r));
    });
    if (scan != nullptr)
        *scan = s;
    return out;
}

uint16_t Layer(WL layer)
{
    return static_cast<uint16_t>(layer);
}

} // namespace

TEST(LandscapeMeshes, EachSizeBandPostsItsMeshFamiliesWithTheirFormatsLayersAndFade)
{
    struct Case {
        float size;
        std::vector<std::pair<WL, uint16_t>> decal;
        std::vector<std::pair<WL, uint16_t>> none;
    };
    // The order within a row matters: at 48 the far mesh comes before the splat mesh, and at 384
    // the fading far mesh comes before the very far one. The very far mesh has the same layer and
    // format in both columns.
    const Case cases[] = {
        {24.0f, {{WL::Ground, 33}}, {{WL::NodecalGround, 35}}},
        {48.0f, {{WL::FarGround, 32}, {WL::FadeGround, 32}}, {{WL::NodecalFarGround, 34}, {WL::NodecalFadeGround, 34}}},
        {96.0f, {{WL::FarGround, 32}}, {{WL::NodecalFarGround, 34}}},
        {192.0f, {{WL::FarGround, 32}}, {{WL::NodecalFarGround, 34}}},
        {384.0f, {{WL::FarFadeGround, 32}, {WL::NodecalVeryFarGround, 34}},
         {{WL::NodecalFarFadeGround, 34}, {WL::NodecalVeryFarGround, 34}}},
        {768.0f, {{WL::NodecalVeryFarGround, 34}}, {{WL::NodecalVeryFarGround, 34}}},
    };
    DecorWorld world;
    for (const Case& c : cases) {
        for (const bool decal : {true, false}) {
            SCOPED_TRACE(testing::Message() << "size " << c.size << " decal " << decal);
            // 4095 stands for no decal, both as the road of a point and as the material of a
            // posted primitive.
            const auto grid = FlatLandscapeGrid(c.size, decal ? 7 : 4095);
            const std::vector<LandscapePosted> posted = Build(*world.context, *grid);
            const auto& expected = decal ? c.decal : c.none;
            // Every triangle shares one material and texture triple: one primitive a family.
            ASSERT_EQ(posted.size(), expected.size());
            for (size_t i = 0; i < posted.size(); ++i) {
                EXPECT_EQ(posted[i].layer, Layer(expected[i].first)) << i;
                EXPECT_EQ(posted[i].format, expected[i].second) << i;
                EXPECT_EQ(posted[i].triangles, 1152) << i;
                EXPECT_EQ(posted[i].vertices, 625) << i;
                // The very far mesh ignores the decal, so it is expected to carry 4095 even on a
                // grid whose points name road 7.
                const bool veryFar = expected[i].first == WL::NodecalVeryFarGround;
                EXPECT_EQ(posted[i].material, decal && !veryFar ? 7 : 4095) << i;
                for (const FullVertex& v : posted[i].used) {
                    ASSERT_FLOAT_EQ(v.params[groundvertex::kFadeStart], 2.375f * c.size);
                    ASSERT_FLOAT_EQ(v.params[groundvertex::kFadeInverseWidth], 2.0f / c.size);
                }
            }
            // Where a cell posts two meshes, a splat mesh comes second, so looking at the last one
            // covers the splat textures at 24 and 48. The other families show a fixed triple that
            // does not come from the types 3 and 5 listed by the grid.
            const LandscapePosted& last = posted.back();
            if (last.layer == Layer(WL::Ground) || last.layer == Layer(WL::NodecalGround) ||
                last.layer == Layer(WL::FadeGround) || last.layer == Layer(WL::NodecalFadeGround)) {
                EXPECT_EQ(last.textures[0], 3);
                EXPECT_EQ(last.textures[1], 5);
                // 255 marks an empty slot: the grid lists two types, so there is no third to keep.
                EXPECT_EQ(last.textures[2], 255) << "the second type only outweighs the threshold";
            } else {
                EXPECT_EQ(last.textures[0], 17);
                EXPECT_EQ(last.textures[1], 20);
                EXPECT_EQ(last.textures[2], 21);
            }
        }
    }
}

TEST(LandscapeMeshes, SplatTrianglesAreGroupedByMaterialAndTextureTriple)
{
    DecorWorld world;
    auto grid = FlatLandscapeGrid(24.0f, 4095);
    // The left half of the columns lists a third texture strongly enough: a second triple.
    for (int k = 0; k < LandscapeGridSamples::kPoints; ++k)
        if (k % 25 < 5) {
            // This covers columns 0 to 4 of 25. A triangle takes the largest weight among its
            // corners, so the quads between columns 4 and 5 get the third type too: 5 x 24 x 2 =
            // 240 triangles with it and 912 without, together 1152.
            grid->samples[size_t(k)].ground.materialIds[2] = 9;
            grid->samples[size_t(k)].ground.materialWeights[2] = 90;
        }
    const std::vector<LandscapePosted> posted = Build(*world.context, *grid);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].triangles + posted[1].triangles, 1152);
    EXPECT_EQ(posted[0].textures[2], 9);
    EXPECT_EQ(posted[1].textures[2], 255);
    // The fine alpha byte holds the second type's share of the first two.
    EXPECT_EQ(posted[1].used[0].colour >> 24, 85u);
}

TEST(LandscapeMeshes, WaterKindsFollowTheScanAndOnlyWetTrianglesAreDrawn)
{
    DecorWorld world;
    // Applies a change to the square of points next to point 0, so a count of 2 wets points 0, 1,
    // 25 and 26. The callback gets the ground values and the whole sample, because a water level
    // depends on the point's height.
    const auto wetCorner = [](LandscapeGridSamples& g, int columns, auto&& set) {
        for (int k = 0; k < LandscapeGridSamples::kPoints; ++k)
            if (k % 25 < columns && k / 25 < columns)
                set(g.samples[size_t(k)].ground, g.samples[size_t(k)]);
    };
    // Sets the surface one unit above the ground of the same point, so the height must be final
    // before this runs.
    const auto lake = [](CoarseCellSample& g, LandscapeSample& s) {
        g.waterFlag = 1;
        g.waterA = s.position[1] + 1.0f;
        g.waterB = 1.0f;
    };
    // Water is recognised by format 21. The ground meshes of the same build are skipped, which
    // lets a test compare the remaining layers with a short list.
    const auto waterLayers = [](const std::vector<LandscapePosted>& posted) {
        std::vector<uint16_t> out;
        for (const LandscapePosted& p : posted)
            if (p.format == 21)
                out.push_back(p.layer);
        return out;
    };
    {
        SCOPED_TRACE("dry");
        auto grid = FlatLandscapeGrid(24.0f, 4095);
        WaterScan scan;
        EXPECT_TRUE(waterLayers(Build(*world.context, *grid, &scan)).empty());
        EXPECT_EQ(scan.baseLevel, 0.0f);
    }
    {
        SCOPED_TRACE("lake: 2 x 2 wet points");
        auto grid = FlatLandscapeGrid(24.0f, 4095);
        wetCorner(*grid, 2, lake);
        const std::vector<LandscapePosted> posted = Build(*world.context, *grid);
        ASSERT_EQ(waterLayers(posted), std::vector<uint16_t>{Layer(WL::WaterLake)});
        // The wet block (0, 1) x (0, 1) and the dry points diagonal to it that take its level:
        // only triangles with a wet corner are kept.
        const LandscapePosted& water = posted.back();
        EXPECT_GT(water.triangles, 0);
        EXPECT_LT(water.triangles, 1152);
        EXPECT_EQ(water.dryTriangles, 0);
    }
    {
        // Only water lifts a dry point to the shore: on a slope the dry points below a dry
        // neighbour keep their ground, so no more is drawn than on flat ground.
        SCOPED_TRACE("lake: 2 x 2 wet points on a slope");
        auto flat = FlatLandscapeGrid(24.0f, 4095);
        auto slope = FlatLandscapeGrid(24.0f, 4095);
        // The ground rises by 0.25 with each column and each row, from 0 at point 0 to 12 at point
        // 624. This has to come before the lake is set, or the water would lie one unit above the
        // old flat ground.
        for (int k = 0; k < LandscapeGridSamples::kPoints; ++k)
            slope->samples[size_t(k)].position[1] = 0.25f * float(k % 25 + k / 25);
        wetCorner(*flat, 2, lake);
        wetCorner(*slope, 2, lake);
        const std::vector<LandscapePosted> onFlat = Build(*world.context, *flat);
        const std::vector<LandscapePosted> onSlope = Build(*world.context, *slope);
        ASSERT_EQ(waterLayers(onSlope), std::vector<uint16_t>{Layer(WL::WaterLake)});
        EXPECT_EQ(onSlope.back().triangles, onFlat.back().triangles);
    }
    {
        SCOPED_TRACE("puddle");
        auto grid = FlatLandscapeGrid(24.0f, 4095);
        // A puddle needs no water flag: the puddle value alone makes the build post this kind.
        wetCorner(*grid, 3, [](CoarseCellSample& g, LandscapeSample&) { g.puddle = 32; });
        EXPECT_EQ(waterLayers(Build(*world.context, *grid)), std::vector<uint16_t>{Layer(WL::WaterPuddle)});
    }
    // In a cell of 192 a source share of 64 makes the water a river, which is not drawn at that
    // size, while a share of 16 leaves it a lake, which is. The same share of 64 in a cell of 24
    // does post a river, as the block after this one checks.
    for (const uint8_t share : {uint8_t{64}, uint8_t{16}}) {
        SCOPED_TRACE(testing::Message() << "river share " << int(share) << " in a cell of 192");
        auto grid = FlatLandscapeGrid(192.0f, 4095);
        wetCorner(*grid, 4, [&](CoarseCellSample& g, LandscapeSample& s) {
            lake(g, s);
            g.waterSourceShare = share;
        });
        const std::vector<uint16_t> layers = waterLayers(Build(*world.context, *grid));
        EXPECT_EQ(layers, share == 64 ? std::vector<uint16_t>{} : std::vector<uint16_t>{Layer(WL::WaterLake)});
    }
    {
        SCOPED_TRACE("a river cell below 160 posts a river");
        auto grid = FlatLandscapeGrid(24.0f, 4095);
        wetCorner(*grid, 4, [&](CoarseCellSample& g, LandscapeSample& s) {
            lake(g, s);
            g.waterSourceShare = 64;
        });
        EXPECT_EQ(waterLayers(Build(*world.context, *grid)), std::vector<uint16_t>{Layer(WL::WaterRiver)});
    }
}

TEST(LandscapeMeshes, NeighbouringWaterPresencesWhoseFloatsDifferAreBothCleared)
{
    DecorWorld world;
    auto grid = FlatLandscapeGrid(24.0f, 4095);
    // Points 0, 1 and 2 lie side by side in the first row, and 25 is the neighbour of 0 in the
    // second.
    for (int k : {0, 1, 2, 25}) {
        grid->samples[size_t(k)].ground.waterFlag = 1;
        grid->samples[size_t(k)].ground.waterB = 1.0f;
    }
    grid->samples[1].ground.waterB = 1.6f;   // differs from 0 and 2 by 0.6
    grid->samples[25].ground.waterB = 1.4f;  // differs from 0 by 0.4 only
    // Vertices come out in point order, one for each of the 625 points, so a point's index also
    // finds its vertex.
    std::vector<FullVertex> v(LandscapeGridSamples::kPoints);
    BuildGroundVertices(*world.context, *grid, 0.0f, v.data());
    const auto presence = [&](int k) { return v[size_t(k)].params[groundvertex::kPresence]; };
    EXPECT_EQ(presence(0), 0.0f);
    EXPECT_EQ(presence(1), 0.0f);
    EXPECT_EQ(presence(2), 0.0f);
    // Point 25 keeps its presence although its neighbour 0 is cleared, so clearing does not spread
    // from point to point: the sampled values are compared, not the results. Its dry neighbours 26
    // and 50 do not clear it either. The value written is 1, not the sampled 1.4.
    EXPECT_EQ(presence(25), 1.0f);
    EXPECT_EQ(presence(3), 0.0f);
}

TEST(LandscapeMeshes, SampledGridsGiveHeightsNormalsAndLightInEachRegime)
{
    DecorWorld world;
    for (const float size : {24.0f, 96.0f, 192.0f, 384.0f}) {
        SCOPED_TRACE(size);
        auto grid = std::make_unique<LandscapeGridSamples>();
        // With the centre at half the size on both axes, the cell runs from 0 to size, which gives
        // the exact corners tested below.
        SampleGrid(*world.context, 0.5f * size, 0.5f * size, size, *grid);
        const LandscapeSample& first = grid->samples[0];
        const LandscapeSample& last = grid->samples[624];
        EXPECT_EQ(first.position[0], size);
        EXPECT_EQ(first.position[2], size);
        EXPECT_EQ(last.position[0], 0.0f);
        EXPECT_EQ(last.position[2], 0.0f);
        for (const LandscapeSample& s : grid->samples) {
            ASSERT_EQ(s.inputFlags, 3u);
            ASSERT_NEAR(s.normal[0] * s.normal[0] + s.normal[1] * s.normal[1] + s.normal[2] * s.normal[2], 1.0f, 1e-4f);
            ASSERT_GE(s.coarseLight, 0.0f);
            ASSERT_LE(s.coarseLight, 1.0f);
            ASSERT_LE(s.ground.grassShade, 64);
            // The final height equals the coarse height in small cells, 24 and 96 here, and in
            // large ones, 384 here. In between, at 192, the two may differ and nothing is asserted
            // about them.
            if (size >= 240.0f) {
                ASSERT_EQ(s.position[1], s.coarseHeight);
            }
            if (size < 120.0f) {
                ASSERT_EQ(s.position[1], s.coarseHeight);
            }
        }
    }
}

TEST(LandscapeMeshes, AGenerationStepGeneratesOneCellAtMostAndEachGeneratedCellPostsItsLandscape)
{
    DecorWorld world;
    uint32_t generated = 0;
    for (int pass = 0; pass < 12; ++pass) {
        // The generation step's budget: one cell a pass, whatever the landscape costs.
        const std::array<uint32_t, 10> commands = world.Pass(10.0f + 40.0f * float(pass), 10.0f, 1);
        ASSERT_LE(world.context->decorPass.passGenerated, 1u) << pass;
        generated += world.context->decorPass.passGenerated;
        // Passes that generate nothing are skipped, since they owe no landscape.
        if (world.context->decorPass.passGenerated != 0) {
            EXPECT_GT(commands[kCreateCommand], 0u) << "the landscape of the generated cell";
        }
    }
    // Without this the loop could succeed with no cell generated at all; at least 7 of the 12
    // passes must produce one.
    EXPECT_GT(generated, 6u);
}
