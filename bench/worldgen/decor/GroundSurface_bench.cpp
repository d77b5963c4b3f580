// The ground under the vehicles on the sample generated world's main context: the driving surface
// of four wheels of eight vehicles a frame (every wheel answered by the ground-shares cache, or
// every wheel in a cell not yet evaluated), and the material mix and the final colours on fresh
// records at spread points.

#include "bench/worldgen/terrain/SampleGenWorldBench.h"
#include "tools/worldtool/LoadedWorld.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/decor/GetDrivingSurface.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSurfaceVehicles = 8;
constexpr int kWheels = 4;
constexpr int kGroundBenchPoints = 256;

struct GroundBenchWorld {
    DecorMaker* previous = DecorMaker::current;
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;

    GroundBenchWorld()
    {
        InstallDecorMaker();
        world = LoadSampleGenWorld(images);
        if (world)
            world->MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    }
    ~GroundBenchWorld()
    {
        world.reset();
        DecorMaker::current = previous;
    }
};

// Wheel w of vehicle v in frame f. A vehicle's wheels lie within one 4-unit lattice cell, unless
// spread puts each in a cell of its own; a frame that moves the vehicles 4096 units lands every
// wheel on a key that the cache does not hold.
Float4 Wheel(int v, int w, int frame, bool spread, bool moving)
{
    const float span = spread ? 8.0f : 1.0f;
    const float x = 20.0f * float(v) + span * float(w & 1) + (moving ? 4096.0f * float(frame) : 0.0f);
    const float z = -30.0f + span * float(w >> 1);
    return {x, 0.0f, z, 1.0f};
}

void RunWheels(benchmark::State& state, bool misses)
{
    GroundBenchWorld bench;
    if (!bench.world) {
        state.SkipWithError("the sample world did not load");
        return;
    }
    DecorObjectParameters& block = bench.world->MainContext().Parameters();
    float shares[kDrivingSurfaceCount];
    Float4 colour;
    float depth = 0.0f;
    int frame = 0;
    for (auto _ : state) {
        for (int v = 0; v < kSurfaceVehicles; ++v)
            for (int w = 0; w < kWheels; ++w)
                GetDrivingSurface(block, Wheel(v, w, frame, misses, misses), shares, colour, depth);
        benchmark::DoNotOptimize(shares[0]);
        ++frame;
    }
    state.counters["evaluations"] = benchmark::Counter(double(block.groundShareEvaluations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kSurfaceVehicles * kWheels);
}

void BM_DrivingSurfaceEightVehiclesAllHits(benchmark::State& state) { RunWheels(state, false); }
BENCHMARK(BM_DrivingSurfaceEightVehiclesAllHits);

void BM_DrivingSurfaceEightVehiclesAllMisses(benchmark::State& state) { RunWheels(state, true); }
BENCHMARK(BM_DrivingSurfaceEightVehiclesAllMisses);

void RunGroundQueries(benchmark::State& state, uint32_t mask)
{
    GroundBenchWorld bench;
    if (!bench.world) {
        state.SkipWithError("the sample world did not load");
        return;
    }
    DecorObjectParameters& block = bench.world->MainContext().Parameters();
    for (auto _ : state) {
        for (int i = 0; i < kGroundBenchPoints; ++i) {
            GenCell q;
            q.position = {float((i * 37) % 256) - 128.0f, 0.0f, float((i * 91) % 256) - 128.0f, 1.0f};
            EvalGenQuery(q, block, mask);
            benchmark::DoNotOptimize(q.memo);
        }
    }
    state.SetItemsProcessed(state.iterations() * kGroundBenchPoints);
}

void BM_EvalQueryMaterialMix(benchmark::State& state) { RunGroundQueries(state, GenCell::kMaterialMix); }
BENCHMARK(BM_EvalQueryMaterialMix);

void BM_EvalQueryFinalColours(benchmark::State& state) { RunGroundQueries(state, GenCell::kFinalColours); }
BENCHMARK(BM_EvalQueryFinalColours);

} // namespace
