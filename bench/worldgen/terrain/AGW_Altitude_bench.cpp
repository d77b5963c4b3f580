// ComputeTerrainAltitude per sample on a made-up world, along a camera path (coherent points near
// the focus, where rocks come from the lattice cache) and on scattered points; libnoise's Perlin
// module with the octave count of the height's value noise (3 + 1) on the same points.

#include "bench/worldgen/terrain/TerrainBenchWorld.h"

#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

#include <random>

namespace {

constexpr int kAltitudePoints = 4096;
constexpr int kHeightOctaves = 3 + 1;

struct AltitudePoints {
    std::vector<float> x;
    std::vector<float> z;
};

// A camera's ground: 64 steps of 0.5 units, 64 points across each step.
const AltitudePoints& AlongPath()
{
    static const AltitudePoints points = [] {
        AltitudePoints p;
        for (int i = 0; i < kAltitudePoints; ++i) {
            p.x.push_back(-40.0f + 0.5f * float(i / 64) + 0.03f * float(i % 64));
            p.z.push_back(25.0f + 1.3f * float(i % 64) - 40.0f);
        }
        return p;
    }();
    return points;
}

const AltitudePoints& AcrossTheMap()
{
    static const AltitudePoints points = [] {
        AltitudePoints p;
        std::mt19937 random(11);
        std::uniform_real_distribution<float> coordinate(-60000.0f, 60000.0f);
        for (int i = 0; i < kAltitudePoints; ++i) {
            p.x.push_back(coordinate(random));
            p.z.push_back(coordinate(random));
        }
        return p;
    }();
    return points;
}

void ComputeAltitude(benchmark::State& state, const AltitudePoints& points)
{
    TerrainBenchWorld world(int32_t(state.range(0)));
    AGW_Altitude& source = world.context->Altitude().Source();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kAltitudePoints; ++i)
            sum += source.ComputeTerrainAltitude({points.x[size_t(i)], 0.0f, points.z[size_t(i)]}, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kAltitudePoints);
}

void PerlinHeights(benchmark::State& state, const AltitudePoints& points)
{
    noise::module::Perlin perlin;
    perlin.SetOctaveCount(kHeightOctaves);
    perlin.SetFrequency(1.0 / 15.0);
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < kAltitudePoints; ++i)
            sum += perlin.GetValue(points.x[size_t(i)], 0.0, points.z[size_t(i)]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kAltitudePoints);
}

void BM_ComputeTerrainAltitudePath(benchmark::State& state) { ComputeAltitude(state, AlongPath()); }
void BM_ComputeTerrainAltitudeScattered(benchmark::State& state) { ComputeAltitude(state, AcrossTheMap()); }
void BM_LibnoisePerlinHeightPath(benchmark::State& state) { PerlinHeights(state, AlongPath()); }
void BM_LibnoisePerlinHeightScattered(benchmark::State& state) { PerlinHeights(state, AcrossTheMap()); }

} // namespace

// Argument: the context's cache switch (0 the query context, 1 the generation context).
BENCHMARK(BM_ComputeTerrainAltitudePath)->Arg(0)->Arg(1);
BENCHMARK(BM_ComputeTerrainAltitudeScattered)->Arg(0)->Arg(1);
BENCHMARK(BM_LibnoisePerlinHeightPath);
BENCHMARK(BM_LibnoisePerlinHeightScattered);
