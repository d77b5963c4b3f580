// The whole road network of a full-size synthetic world (140,000 units a side): rolling hills
// from two sine waves, density and cost-noise fields at their middle values, no lakes. Command
// roads, region roads, hidden trails made paths and the four border roads, on the queue's workers.
// Goal: under 10 s on 2 cores.

#include "engine/kernel/PlatformThread.h"
#include "platform/os/PosixThread.h"
#include "worldgen/roads/RoadJobQueue.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/RoadGeneration.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

float BenchHills(float x, float z)
{
    return 400.0f * std::sin(x * 0.00021f) * std::cos(z * 0.00017f) + 150.0f * std::sin((x + z) * 0.0011f);
}

float BenchAltitude(void*, float x, float z)
{
    return BenchHills(x, z);
}

float BenchMiddleField(void*, float, float)
{
    return 0.5f;
}

void BenchSample(void*, float x, float z, RoadSample& out)
{
    out = {x, BenchHills(x, z), z, 1.0f};
}

void BM_GenerateRoadNetwork(benchmark::State& state)
{
    const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    SetUpRoadTypes(colour, colour, colour);
    const PlatformThreadStarter previous = SetPlatformThreadStarter(&PosixThread::StartForEngine);
    int32_t roadCount = 0;
    for (auto _ : state) {
        StockRoads roads;
        RoadGenerationWorld world;
        world.roads = &roads;
        world.sample = {&BenchSample, nullptr};
        world.altitude = &BenchAltitude;
        world.fieldA = &BenchMiddleField;
        world.fieldB = &BenchMiddleField;
        RoadJobQueue queue;
        RoadGeneration generation(world);
        generation.Begin(queue);
        generation.GenerateAll(queue);
        generation.End(queue);
        roadCount = roads.GetNbItems();
        benchmark::DoNotOptimize(roadCount);
    }
    state.counters["roads"] = static_cast<double>(roadCount);
    SetPlatformThreadStarter(previous);
}
// The work runs on the queue's worker threads: the main thread's CPU time would say nothing of it.
BENCHMARK(BM_GenerateRoadNetwork)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
