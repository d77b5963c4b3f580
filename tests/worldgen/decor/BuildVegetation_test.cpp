/*
 * Checks how plants become mesh vertices and how a cell of plants becomes draw primitives. The
 * tests create a PlantWorld first and then add a species with two levels, a full model and an
 * impostor, to the shared table PlantWorld::Trees(). From there they either emit single plants
 * into a pool and read the vertices back, or build a whole cell and look at what it posts to the
 * draw queue. Posted commands take effect when the queue is consumed, so that has to come before
 * the primitives are read and again after they are released.
 */
#include "worldgen/decor/BuildVegetation.h"

#include "engine/render/WorldLayer.h"
#include "tests/worldgen/decor/VegetationFixture.h"
#include "worldgen/decor/DecorKinds.h"
#include "worldgen/terrain/DecorModelCells.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace {

using SourceVertex = std::array<uint8_t, kDecorSourceVertexBytes>;

// Packs one source vertex by byte offset: position at 0, normal at 16 and leaf sizes at 28, with
// the remaining bytes zero. memcpy is used because a byte array need not be aligned for floats.
// The offsets must agree with what AddMeshPieceToCell reads.
SourceVertex Source(float x, float y, float z, float leafX = 0.0f, float leafY = 0.0f)
{
    SourceVertex v{};
    const float position[3] = {x, y, z};
    const float leaf[2] = {leafX, leafY};
    std::memcpy(v.data(), position, sizeof position);
    v[16] = 128;    // normal (0, 1, 0) as bytes z, y, x
    v[17] = 255;
    v[18] = 128;
    std::memcpy(v.data() + 28, leaf, sizeof leaf);
    return v;
}

/// Adds a level to species with one triangle per material of materials, made of vertices.
void AddLevel(cA_DecorPreLoadTree& species, const std::vector<uint32_t>& materials, const std::vector<SourceVertex>& vertices)
{
    // A level's index is its place in the linked list, so the order of the AddLevel calls matters:
    // the first call makes level 0, the full model, and the second level 1, the impostor.
    const uint16_t row = species.levels.TakeUnlinked();
    species.levels.LinkBack(row);
    const uint16_t triangle[3] = {0, 1, 2};
    for (uint32_t material : materials)
        ASSERT_TRUE(AddMeshPieceToCell(triangle, species, row, material, vertices[0].data(), vertices.size(), 1));
}

/// A species of scale 1 (size range 1/6), upright, with a two-material full model and a one-card impostor.
cA_DecorPreLoadTree& UprightSpecies(PreloadArray& table)
{
    cA_DecorPreLoadTree& s = PlantWorld::AddSpecies(table, 1.0f);
    // Both ends of the range are equal, so whatever a plant draws, its scale is 1. With follow and
    // tilt at 0 as well, positions can be predicted exactly.
    s.properties.size = {1.0f / 6.0f, 1.0f / 6.0f};
    s.properties.normalFollow = 0.0f;
    s.properties.maxTilt = 0.0f;
    // The vertex heights of 0, 15 and 30 serve the shade and sway checks. Only the last vertex has
    // leaf sizes, so it alone becomes a billboard.
    AddLevel(s, {7, 9}, {Source(0, 0, 0), Source(1, 15, 0), Source(0, 30, 1, 0.005f, 0.005f)});
    AddLevel(s, {11}, {Source(0, 0, 0, 0.004f, 0.005f), Source(1, 5, 0), Source(0, 5, 1)});
    return s;
}

// Follows the links instead of counting indices, as the pool keeps its vertices in a list in which
// index 0 marks the end. The copies come out in list order.
std::vector<LightVertex> Vertices(const DecorMeshGroup& group)
{
    std::vector<LightVertex> out;
    for (uint16_t v = group.mesh.vertices.GetHead(); v != 0; v = group.mesh.vertices.Next(v))
        out.push_back(group.mesh.vertices[v]);
    return out;
}

/// The layers of the primitives a cell of size s posts, by layer, through the draw queue.
std::map<uint16_t, int> PostedLayers(PlantWorld& world, float size)
{
    cA_TreesObject object;
    object.SetContext(world.context);
    object.size = size;
    const std::vector<VegetationPlant> plants = {{{3.0f, 0.0f, 5.0f}, {0.0f, 1.0f, 0.0f}, 1},
                                                 {{23.0f, 0.0f, 5.0f}, {0.0f, 1.0f, 0.0f}, 1}};
    BuildVegetation(object, PlantWorld::Trees(), plants, 60.0f, static_cast<uint16_t>(WorldLayer::FarLeaves));
    std::map<uint16_t, int> layers;
    DrawCommandQueue& queue = world.context.DrawQueue();
    // The posted primitives reach the store only when the commands are consumed; the loop below
    // would otherwise look up entries that are not there yet.
    queue.ConsumeDrawCommands();
    for (uint32_t i = 0; i < object.PrimitiveIdCount(); ++i)
        ++layers[queue.Store().Primitive(queue.SlotItem(object.PrimitiveId(i))).layer];
    object.ReleaseInstances();
    // Carries out the release while the object still exists, so that the next call on the same
    // world starts without its primitives.
    queue.ConsumeDrawCommands();
    return layers;
}

uint16_t L(WorldLayer layer) { return static_cast<uint16_t>(layer); }

Vec3f Unit(Vec3f v)
{
    v.Normalize();
    return v;
}

} // namespace

TEST(VegetationGeometry, TheCellSizePicksTheBandsAndEachMaterialOfABandIsOnePrimitive)
{
    PlantWorld world;
    world.context.DrawQueue().SizeDrawItems(64);
    UprightSpecies(PlantWorld::Trees());
    // Two plants with two materials give 2 primitives, not 4, since plants share a primitive per
    // material.
    EXPECT_EQ(PostedLayers(world, 24.0f), (std::map<uint16_t, int>{{L(WorldLayer::CloseLeaves), 2}}));
    // At 30 both levels are posted: the full model with its two materials and the fading impostor
    // with one.
    EXPECT_EQ(PostedLayers(world, 30.0f),
              (std::map<uint16_t, int>{{L(WorldLayer::Leaves), 2}, {L(WorldLayer::FadeLeaves), 1}}));
    EXPECT_EQ(PostedLayers(world, 60.0f), (std::map<uint16_t, int>{{L(WorldLayer::FarLeaves), 1}}));
    // With a range of 60 the bands change at 30 and 60, and each limit belongs to the farther
    // band: 29.9 is still Near while 30 already cross-fades.
    EXPECT_EQ(BandOf(29.9f, 60.0f), VegetationBand::Near);
    EXPECT_EQ(BandOf(59.9f, 60.0f), VegetationBand::CrossFade);
}

TEST(VegetationGeometry, APlantsVerticesDependOnlyOnItsSpeciesAndPlace)
{
    PlantWorld world;
    cA_DecorPreLoadTree& species = UprightSpecies(PlantWorld::Trees());
    // A real size range, slope follow and tilt replace the fixed values of the helper; with those,
    // plants at different places would have the same shape.
    species.properties.size = {0.5f, 1.0f};
    species.properties.normalFollow = 0.5f;
    species.properties.maxTilt = 0.3f;
    const Vec3f n = Unit({0.3f, 1.0f, 0.1f});
    DecorGroupPool a, b, c;
    // The first two calls are identical, and the third moves the plant by 300 in x alone, so a
    // difference in height can come only from what is drawn for the place.
    EmitInstance(species, world.context.Permutation(), {40.0f, 2.0f, 60.0f}, n, 0, 200, 0.5f, a);
    EmitInstance(species, world.context.Permutation(), {40.0f, 2.0f, 60.0f}, n, 0, 200, 0.5f, b);
    EmitInstance(species, world.context.Permutation(), {340.0f, 2.0f, 60.0f}, n, 0, 200, 0.5f, c);
    ASSERT_EQ(a.size(), 2u);
    const std::vector<LightVertex> first = Vertices(*a[0]);
    const std::vector<LightVertex> second = Vertices(*b[0]);
    // The sizes must match before memcmp, which reads as many bytes from the second array as the
    // first one holds.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(LightVertex)), 0);
    const std::vector<LightVertex> elsewhere = Vertices(*c[0]);
    EXPECT_NE(elsewhere[1].position[1], first[1].position[1]) << "another place draws another scale or tilt";
}

TEST(VegetationGeometry, VerticesCarryShadeBillboardFlagSwayAndAnUprightAxis)
{
    PlantWorld world;
    cA_DecorPreLoadTree& species = UprightSpecies(PlantWorld::Trees());
    DecorGroupPool pool;
    const Vec3f slope = Unit({0.5f, 0.8f, 0.0f});
    EmitInstance(species, world.context.Permutation(), {10.0f, 4.0f, 20.0f}, slope, 0, 200, PlantShade(0.5f), pool);
    ASSERT_EQ(pool.size(), 2u);
    // Both material groups hold the same three vertices, so it does not matter which one is read.
    const std::vector<LightVertex> v = Vertices(*pool.back());
    ASSERT_EQ(v.size(), 3u);
    // The foot takes the shade (occlusion 0.5: trunc(255 x 0.1)); 15 units up and above are bright.
    EXPECT_EQ(v[0].colour >> 24, 25u);
    EXPECT_EQ(v[1].colour >> 24, 255u);
    EXPECT_EQ(v[2].colour >> 24, 255u);
    EXPECT_EQ(v[0].colour & 0xFFFFFFu, 0x808080u);
    // Sunk by 0.25 and standing upright whatever the slope: no follow, no tilt.
    EXPECT_FLOAT_EQ(v[0].position[1], 3.75f);
    EXPECT_NEAR(v[1].axis[1], 1.0f, 1e-6f);
    EXPECT_NEAR(v[2].position[1], 4.0f - 0.25f + 30.0f, 1e-4f);
    // Leaf sizes (0.005, 0.005) make a billboard; rigid vertices do not sway at the foot.
    EXPECT_FLOAT_EQ(v[2].params[2], 0.0625f);
    EXPECT_FLOAT_EQ(v[0].params[2], 0.0f);
    EXPECT_FLOAT_EQ(v[0].uv1[0] + v[0].uv1[1], 0.0f);
    // The sway is spread over two components, so their sum is tested: 0.1 for each unit of height,
    // with the leaf size added to the 30 units.
    EXPECT_NEAR(v[2].uv1[0] + v[2].uv1[1], 0.1f * 30.005f, 1e-3f);

    DecorGroupPool impostor;
    EmitInstance(species, world.context.Permutation(), {10.0f, 4.0f, 20.0f}, slope, 1, 2, 1.0f, impostor);
    ASSERT_EQ(impostor.size(), 1u);
    EXPECT_FLOAT_EQ(Vertices(*impostor[0])[0].params[2], 0.0f) << "leaf sizes (0.004, 0.005) stay below 0.01";
}

TEST(VegetationGeometry, ATriangleBudgetCutsTheModel)
{
    PlantWorld world;
    cA_DecorPreLoadTree& species = UprightSpecies(PlantWorld::Trees());
    DecorGroupPool pool;
    // The full model has two triangles, one per material, and the budget before the shade value
    // allows 1. The count is summed over the groups because the cut goes across materials.
    EmitInstance(species, world.context.Permutation(), {10.0f, 0.0f, 20.0f}, {0.0f, 1.0f, 0.0f}, 0, 1, 1.0f, pool);
    int triangles = 0;
    for (const auto& group : pool)
        triangles += group->mesh.triangles.GetUsedCount();
    EXPECT_EQ(triangles, 1);
}

TEST(VegetationGeometry, AnObjectOfExactlyTheRangeStillGetsPlantsALargerOneNone)
{
    PlantWorld world;
    world.context.DrawQueue().SizeDrawItems(64);
    UprightSpecies(PlantWorld::Trees());
    // Both sizes are exact as floats, so 40.0 tests equality with the range itself, without
    // rounding.
    for (const auto& [size, posts] : {std::pair{40.0f, true}, std::pair{40.5f, false}}) {
        SCOPED_TRACE(size);
        cA_TreesObject object;
        object.SetContext(world.context);
        object.size = size;
        UpdatePlants(object, world.context.Trees(), 40.0f, 60.0f, L(WorldLayer::FarLeaves));
        EXPECT_EQ(object.PrimitiveIdCount() != 0, posts);
        // Consuming before and after the release keeps the primitives of the first size out of the
        // queue that the second one uses.
        world.context.DrawQueue().ConsumeDrawCommands();
        object.ReleaseInstances();
        world.context.DrawQueue().ConsumeDrawCommands();
    }
}
