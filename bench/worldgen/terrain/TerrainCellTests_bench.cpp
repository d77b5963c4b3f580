// The live sample world's terrain ray and sphere tests per call, with a cold triangle cache (reset
// before every call, so each call builds its cells) and a warm one (the cells built once), and the
// flat term per height sample.

#include "bench/worldgen/terrain/SampleGenWorldBench.h"
#include "engine/kernel/Globals.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "tools/worldtool/LoadedWorld.h"
#include "worldgen/terrain/AGW_TerraFlat.h"
#include "worldgen/terrain/GroundQuery.h"

#include <benchmark/benchmark.h>

namespace {

// Eight rays of 16 cells each fit the cache together: the warm runs build nothing.
constexpr int kCellBenchPoints = 8;

struct CellBenchWorld {
    WorldToolNodePool nodePool;
    ColTriangleCache_Z cache;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;

    CellBenchWorld()
    {
        world = LoadSampleGenWorld(images);
        if (world)
            world->MakeLiveForTesting({0.0f, 0.0f, 0.0f});
        cache.Reset();
        gData.colTriangleCache = &cache;
    }
    ~CellBenchWorld() { gData.colTriangleCache = nullptr; }
};

// Points spread over 256 x 256 units around the origin, inside the main context's window.
Vec3f CellBenchPoint(int i)
{
    return {static_cast<float>((i * 37) % 256) - 128.0f, 0.0f, static_cast<float>((i * 91) % 256) - 128.0f};
}

void RunRays(benchmark::State& state, bool cold)
{
    CellBenchWorld bench;
    if (!bench.world) {
        state.SkipWithError("the sample world does not load");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            bench.cache.Reset();
            state.ResumeTiming();
        }
        const Vec3f p = CellBenchPoint(i++ % kCellBenchPoints);
        // A slanted ray from 50 above, 100 long: it crosses several cells.
        Segment ray{Vec3f(p.x, 50.0f, p.z), 100.0f, Vec3f(0.6f, -0.8f, 0.0f), 0.0f};
        RayHitRecord record;
        benchmark::DoNotOptimize(bench.world->RayTest(nullptr, ray, record, 0));
    }
}

void RunSpheres(benchmark::State& state, bool cold)
{
    CellBenchWorld bench;
    if (!bench.world) {
        state.SkipWithError("the sample world does not load");
        return;
    }
    SphereContactList list;
    int i = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            bench.cache.Reset();
            state.ResumeTiming();
        }
        const Vec3f p = CellBenchPoint(i++ % kCellBenchPoints);
        list.SetCount(0, true);
        benchmark::DoNotOptimize(bench.world->SphereTest({{p.x, 0.0f, p.z}, 2.0f}, list, 1, 0));
    }
}

void BM_TerrainRayTestColdCache(benchmark::State& state) { RunRays(state, true); }
void BM_TerrainRayTestWarmCache(benchmark::State& state) { RunRays(state, false); }
void BM_TerrainSphereTestColdCache(benchmark::State& state) { RunSpheres(state, true); }
void BM_TerrainSphereTestWarmCache(benchmark::State& state) { RunSpheres(state, false); }
BENCHMARK(BM_TerrainRayTestColdCache);
BENCHMARK(BM_TerrainRayTestWarmCache);
BENCHMARK(BM_TerrainSphereTestColdCache);
BENCHMARK(BM_TerrainSphereTestWarmCache);

// ApplyFlats per height sample: four overlapping flats of two priorities over the sample.
void BM_ApplyFlatsPerSample(benchmark::State& state)
{
    AGW_TerraFlat form;
    cA_FlatSurface flats[4];
    for (int k = 0; k < 4; ++k) {
        flats[k].SetShape({static_cast<float>(k) * 5.0f, static_cast<float>(k), 0.0f}, {0.02f, 0.0f, 0.0f},
                          {0.0f, 0.0f, 0.03f}, 10.0f);
        flats[k].priority = static_cast<uint8_t>(100 + k / 2);
        flats[k].detailNoise = 0;
    }
    int i = 0;
    for (auto _ : state) {
        cA_FlatSurface* gathered[4] = {&flats[3], &flats[1], &flats[2], &flats[0]};
        Vec3f p(static_cast<float>(i++ % 40), 3.0f, 1.0f);
        GroundQuery record;
        record.Store(record.terrainFactor, GroundQuery::kTerrainFactor, 0.3f);
        benchmark::DoNotOptimize(form.ApplyFlats(p, gathered, 4, record));
        benchmark::DoNotOptimize(p.y);
    }
}
BENCHMARK(BM_ApplyFlatsPerSample);

} // namespace
