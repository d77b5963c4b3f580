// ComputeTerrainAltitude per sample on a made-up world beside libnoise's Perlin module (with the
// octave count of the height's value noise, 3 + 1) on the same points, both in the same loop: along
// a camera path (coherent points near the focus, where rocks come from the lattice cache) and on
// scattered points.

#include "bench/engine/io/BesidePeer.h"
#include "tests/support/TerrainBenchWorld.h"

#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

namespace {

constexpr int kHeightOctaves = 3 + 1;

void HeightsBesideLibnoise(benchmark::State& state, const AltitudePoints& points)
{
    TerrainBenchWorld world(int32_t(state.range(0)));
    AGW_Altitude& source = world.context->Altitude().Source();
    noise::module::Perlin perlin;
    perlin.SetOctaveCount(kHeightOctaves);
    perlin.SetFrequency(1.0 / 15.0);
    const BesideSeconds seconds = RunBesidePeer(
        state,
        [&] {
            float sum = 0.0f;
            for (int i = 0; i < AltitudePoints::kCount; ++i)
                sum += source.ComputeTerrainAltitude({points.x[size_t(i)], 0.0f, points.z[size_t(i)]}, 0);
            benchmark::DoNotOptimize(sum);
        },
        [&] {
            double sum = 0.0;
            for (int i = 0; i < AltitudePoints::kCount; ++i)
                sum += perlin.GetValue(points.x[size_t(i)], 0.0, points.z[size_t(i)]);
            benchmark::DoNotOptimize(sum);
        });
    const double samples = static_cast<double>(state.iterations()) * AltitudePoints::kCount;
    state.counters["ns"] = 1e9 * seconds.ours / samples;
    state.counters["libnoise ns"] = 1e9 * seconds.peer / samples;
}

void BM_HeightPathBesideLibnoise(benchmark::State& state)
{
    static const AltitudePoints points = AltitudePoints::AlongPath();
    HeightsBesideLibnoise(state, points);
}

void BM_HeightScatteredBesideLibnoise(benchmark::State& state)
{
    static const AltitudePoints points = AltitudePoints::AcrossTheMap();
    HeightsBesideLibnoise(state, points);
}

} // namespace

// Argument: the context's cache switch (0 the query context, 1 the generation context).
BENCHMARK(BM_HeightPathBesideLibnoise)->Arg(0)->Arg(1);
BENCHMARK(BM_HeightScatteredBesideLibnoise)->Arg(0)->Arg(1);
