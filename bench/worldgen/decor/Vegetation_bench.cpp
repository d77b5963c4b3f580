/*
 * Times the tree field and the objects that draw from it, over one synthetic species on generated
 * ground. Each benchmark builds its own world, which replaces the shared decor preloads and the
 * current decor maker, then restores the maker and empties the preloads at the end. The window
 * must be filled by UpdateWindow before objects or trunk queries read it, so those two benchmarks
 * fill it once outside the timed loop.
 */
#include "engine/render/WorldLayer.h"
#include "tests/support/TerrainBenchWorld.h"
#include "worldgen/decor/BuildVegetation.h"
#include "worldgen/decor/DecorKinds.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/terrain/DecorModelCells.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

namespace {

bool ClearEverywhere(float, float, float, float) { return true; }

/// Hilly bench ground with the decor's query terms, a forest density of 0.8 and one tree species
/// of a 40-triangle model (two materials) and a two-triangle impostor.
struct VegetationBenchWorld {
    // Members initialise in declaration order, and that order matters here: the old maker is saved
    // before InstallDecorMaker runs, and the terrain exists before the reference to its context is
    // bound. The flag serves only to run the install at that point.
    DecorMaker* previous = DecorMaker::current;
    bool installed = (InstallDecorMaker(), true);
    TerrainBenchWorld terrain{1};
    GenWorldContext& context = *terrain.context;

    VegetationBenchWorld()
    {
        terrain.Bind(7, 16, 100.0f, [](int32_t, int32_t) { return 80.0f; });
        context.placementPredicate = &ClearEverywhere;
        context.DrawQueue().SizeDrawItems(5888);
        // The preloads are shared by the whole process, so leftovers are dropped to leave this
        // species as the only one.
        DecorPreloads::Instance().Release();
        auto& species = *DecorPreloads::Instance().trees.emplace_back(std::make_unique<cA_DecorPreLoadTree>());
        cA_DecorPreLoadTree::cA_PropertyData& p = species.properties;
        // Each range reaches slightly past 0 to 1, so a value of exactly 0 or 1 falls inside
        // however the bounds are compared.
        for (cA_DecorPreLoadTree::Range* r : {&p.humidity, &p.altitude, &p.density, &p.stormed, &p.incinerated,
                                              &p.flooded, &p.sanded, &p.altitudeSlope})
            *r = {-0.001f, 1.001f};
        p.selectionWeight = 0.6f;
        species.radius = 4.0f;
        AddModel(species, 20);
        AddModel(species, 1);
    }
    ~VegetationBenchWorld()
    {
        DecorPreloads::Instance().Release();
        DecorMaker::current = previous;
    }

    // Appends one level to the species, with the same triangles given to both materials: 20 per
    // material makes the 40-triangle model, 1 the two-triangle impostor. No vertex is shared, so
    // 20 triangles take 60 vertices, and the 16-bit indices limit a piece to 65536.
    static void AddModel(cA_DecorPreLoadTree& species, int trianglesPerMaterial)
    {
        std::vector<std::array<uint8_t, kDecorSourceVertexBytes>> vertices(3 * static_cast<size_t>(trianglesPerMaterial));
        std::vector<uint16_t> indices;
        for (size_t k = 0; k < vertices.size(); ++k) {
            const float v[5] = {float(k % 3), float(k), float(k % 5), 0.0f, 0.0f};
            vertices[k].fill(0);
            // The first three floats fill bytes 0 to 11 and the last two bytes 28 to 35; the rest
            // of the vertex stays zero.
            std::memcpy(vertices[k].data(), v, 12);
            std::memcpy(vertices[k].data() + 28, v + 3, 8);
            indices.push_back(static_cast<uint16_t>(k));
        }
        const uint16_t row = species.levels.TakeUnlinked();
        species.levels.LinkBack(row);
        for (uint32_t material : {3u, 4u})
            AddMeshPieceToCell(indices.data(), species, row, material, vertices[0].data(), vertices.size(),
                               static_cast<uint32_t>(trianglesPerMaterial));
    }
};

// The tree window's full refill around a camera that jumped: 10000 cells tested afresh.
void BM_TreeWindowFullRefill(benchmark::State& state)
{
    VegetationBenchWorld world;
    cA_VegetationField& trees = world.context.Trees();
    float x = 0.0f;
    for (auto _ : state) {
        // The jump comes before the update, so even the first timed refill is away from the
        // origin.
        x += 3000.0f;
        trees.UpdateWindow(x, 0.0f, true);
    }
    state.counters["cells"] = benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TreeWindowFullRefill)->Unit(benchmark::kMillisecond);

// A tree object's Update over a settled window: count, emit, build and post for cells of 24, 48
// and 384 units (near, cross-fade and far bands).
void BM_TreesObjectUpdate(benchmark::State& state)
{
    VegetationBenchWorld world;
    world.context.Trees().UpdateWindow(0.0f, 0.0f, true);
    cA_TreesObject object;
    object.SetContext(world.context);
    object.size = static_cast<float>(state.range(0));
    for (auto _ : state) {
        object.Update({0.0f, 0.0f, 0.0f});
        world.context.DrawQueue().ConsumeDrawCommands();
        // Releasing comes after the first drain, and the second drain clears whatever it posts
        // before the next Update.
        object.ReleaseInstances();
        world.context.DrawQueue().ConsumeDrawCommands();
    }
}
BENCHMARK(BM_TreesObjectUpdate)->Arg(24)->Arg(48)->Arg(384)->Unit(benchmark::kMicrosecond);

// The sphere collision's trunk query over a settled window.
void BM_FindNearestTrunk(benchmark::State& state)
{
    VegetationBenchWorld world;
    cA_VegetationField& trees = world.context.Trees();
    trees.UpdateWindow(0.0f, 0.0f, true);
    Vec3f contact;
    float radius = 0.0f;
    float x = -200.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(trees.FindNearestTrunk({x, 2000.0f, 13.0f}, 1.5f, contact, radius));
        // Sweeps x from -200 to just past 200 in steps of 0.7, then starts over, so about 570
        // positions are queried in turn.
        x = x > 200.0f ? -200.0f : x + 0.7f;
    }
}
BENCHMARK(BM_FindNearestTrunk);

} // namespace
