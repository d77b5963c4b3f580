// The landscape's cell work: sampling a grid and building its meshes in each size regime, the grass
// of a small cell with a cold and a warm cache, and the decor share of one generation step (one cell
// of each regime, caches cold), to set beside the generation step's own benchmark.
#include "bench/worldgen/decor/DecorBenchWorld.h"
#include "worldgen/decor/BuildGroundMeshes.h"
#include "worldgen/decor/DecorKinds.h"
#include "worldgen/decor/SampleGrid.h"

#include <benchmark/benchmark.h>

namespace {

// One cell a regime: fine (below 120), medium (120 to 240) and coarse (240 and above).
constexpr float kRegimeSizes[3] = {48.0f, 192.0f, 384.0f};

void BM_LandscapeSampleAndBuild(benchmark::State& state)
{
    DecorBenchWorld world;
    const float size = kRegimeSizes[state.range(0)];
    auto grid = std::make_unique<LandscapeGridSamples>();
    int primitives = 0;
    for (auto _ : state) {
        SampleGrid(*world.context, 0.5f * size, 0.5f * size, size, *grid);
        BuildGroundMeshes(*world.context, *grid, [&](const GroundPrimitive&) { ++primitives; });
    }
    state.counters["size"] = size;
    benchmark::DoNotOptimize(primitives);
}
BENCHMARK(BM_LandscapeSampleAndBuild)->DenseRange(0, 2);

void DrainQueue(GenWorldContext& context)
{
    context.DrawQueue().ConsumeDrawCommands();
}

/// A grass object of 24 at (12, 12); cold: the cache emptied before each generation.
void GrassGenerate(benchmark::State& state, bool cold)
{
    DecorBenchWorld world;
    world.context->JumpTo({12.0f, 0.0f, 12.0f});
    cA_GrassObject grass;
    grass.SetContext(*world.context);
    grass.size = 24.0f;
    grass.position[0] = grass.position[2] = 12.0f;
    grass.Generate({});
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            world.context->Grass().ResetGrassCache();
            state.ResumeTiming();
        }
        grass.Generate({});
        state.PauseTiming();
        grass.ReleaseInstances();
        DrainQueue(*world.context);
        state.ResumeTiming();
    }
}

void BM_GrassGenerateColdCache(benchmark::State& state)
{
    GrassGenerate(state, true);
}
BENCHMARK(BM_GrassGenerateColdCache);

void BM_GrassGenerateWarmCache(benchmark::State& state)
{
    GrassGenerate(state, false);
}
BENCHMARK(BM_GrassGenerateWarmCache);

// The landscape of one cell of each regime, generated with the query caches and the grass cache
// emptied first, as a step that reaches new ground would find them.
void BM_DecorShareOfAGenerationStep(benchmark::State& state)
{
    DecorBenchWorld world;
    float shift = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        world.context->Parameters().ResetCaches(*world.context);
        world.context->Grass().ResetGrassCache();
        shift += 1536.0f;
        state.ResumeTiming();
        for (const float size : kRegimeSizes) {
            cA_PaysageObject landscape;
            landscape.SetContext(*world.context);
            landscape.size = size;
            landscape.position[0] = shift + 0.5f * size;
            landscape.position[2] = 0.5f * size;
            landscape.Update({});
            state.PauseTiming();
            landscape.ReleaseInstances();
            DrainQueue(*world.context);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DecorShareOfAGenerationStep);

} // namespace
