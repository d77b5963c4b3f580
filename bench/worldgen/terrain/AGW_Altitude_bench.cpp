// Terrain heights per sample on a made-up world beside libnoise's Perlin module (with the octave
// count of the height's value noise, 3 + 1) on the same points, both in the same loop: along a
// camera path (coherent points near the focus, where rocks come from the lattice cache) and on
// scattered points. The heights are asked as the game's grid callers ask them, a row at a time
// through ComputeTerrainAltitudes (a row: the path's 64 points across one step), and one by one
// through ComputeTerrainAltitude.

#include "bench/engine/io/BesidePeer.h"
#include "tests/support/TerrainBenchWorld.h"

#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kHeightOctaves = 3 + 1;
constexpr int kRowPoints = 64;

enum class Asked { kByRows, kOneByOne };

void HeightsBesideLibnoise(benchmark::State& state, const AltitudePoints& points, Asked asked)
{
    TerrainBenchWorld world(int32_t(state.range(0)));
    AGW_Altitude& source = world.context->Altitude().Source();
    noise::module::Perlin perlin;
    perlin.SetOctaveCount(kHeightOctaves);
    perlin.SetFrequency(1.0 / 15.0);
    std::vector<Vec3f> at;
    for (int i = 0; i < AltitudePoints::kCount; ++i)
        at.emplace_back(points.x[size_t(i)], 0.0f, points.z[size_t(i)]);
    std::vector<float> heights(at.size());
    const BesideSeconds seconds = RunBesidePeer(
        state,
        [&] {
            float sum = 0.0f;
            if (asked == Asked::kByRows) {
                for (int i = 0; i < AltitudePoints::kCount; i += kRowPoints) {
                    const int n = std::min(kRowPoints, AltitudePoints::kCount - i);
                    source.ComputeTerrainAltitudes(at.data() + i, n, heights.data() + i, 0);
                }
                for (const float h : heights)
                    sum += h;
            } else {
                for (const Vec3f& p : at)
                    sum += source.ComputeTerrainAltitude(p, 0);
            }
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

const AltitudePoints& PathPoints()
{
    static const AltitudePoints points = AltitudePoints::AlongPath();
    return points;
}

const AltitudePoints& ScatteredPoints()
{
    static const AltitudePoints points = AltitudePoints::AcrossTheMap();
    return points;
}

void BM_HeightPathBesideLibnoise(benchmark::State& state) { HeightsBesideLibnoise(state, PathPoints(), Asked::kByRows); }

void BM_HeightScatteredBesideLibnoise(benchmark::State& state)
{
    HeightsBesideLibnoise(state, ScatteredPoints(), Asked::kByRows);
}

void BM_HeightPathOneByOneBesideLibnoise(benchmark::State& state)
{
    HeightsBesideLibnoise(state, PathPoints(), Asked::kOneByOne);
}

void BM_HeightScatteredOneByOneBesideLibnoise(benchmark::State& state)
{
    HeightsBesideLibnoise(state, ScatteredPoints(), Asked::kOneByOne);
}

} // namespace

// Argument: the context's cache switch (0 the query context, 1 the generation context).
BENCHMARK(BM_HeightPathBesideLibnoise)->Arg(0)->Arg(1);
BENCHMARK(BM_HeightScatteredBesideLibnoise)->Arg(0)->Arg(1);
BENCHMARK(BM_HeightPathOneByOneBesideLibnoise)->Arg(0)->Arg(1);
BENCHMARK(BM_HeightScatteredOneByOneBesideLibnoise)->Arg(0)->Arg(1);
