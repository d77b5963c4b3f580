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

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <vector>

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

// What the road text of "worldtool generate" holds, every type and point bit, hashed (FNV-1a): a
// faster network must leave it as it is (.ci/run checks the digest this benchmark labels).
uint64_t RoadTextDigest(const StockRoads& store)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    const auto add = [&hash](uint32_t word) {
        for (int b = 0; b < 4; ++b) {
            hash ^= (word >> (8 * b)) & 0xFFu;
            hash *= 0x100000001B3ull;
        }
    };
    std::vector<Vec2f> points;
    for (int32_t road = 0; road < store.GetNbItems(); ++road) {
        const int32_t count = store.Road(road).Count();
        if (count < 1)
            continue;
        points.resize(static_cast<size_t>(count));
        store.DecodeRoadPolyline(road, 0, count, false, points.data());
        add(store.Road(road).Type());
        add(static_cast<uint32_t>(count));
        for (const Vec2f& p : points) {
            add(std::bit_cast<uint32_t>(p.x));
            add(std::bit_cast<uint32_t>(p.y));
        }
    }
    return hash;
}

void BM_GenerateRoadNetwork(benchmark::State& state)
{
    const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    SetUpRoadTypes(colour, colour, colour);
    const PlatformThreadStarter previous = SetPlatformThreadStarter(&PosixThread::StartForEngine);
    int32_t roadCount = 0;
    uint64_t digest = 0;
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
        digest = RoadTextDigest(roads);
        benchmark::DoNotOptimize(roadCount);
    }
    state.counters["roads"] = static_cast<double>(roadCount);
    char label[48];
    std::snprintf(label, sizeof label, "road text %016" PRIx64, digest);
    state.SetLabel(label);
    SetPlatformThreadStarter(previous);
}
// The work runs on the queue's worker threads: the main thread's CPU time would say nothing of it.
BENCHMARK(BM_GenerateRoadNetwork)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
