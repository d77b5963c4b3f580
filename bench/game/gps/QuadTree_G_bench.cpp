// Revealing the map page's circle (radius 820.3125, three cells) along a drive across the map
// tree, each step 50 units on: mostly already uncovered ground, as while playing.

#include "game/gps/QuadTree_G.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RevealCircleAlongADrive(benchmark::State& state)
{
    QuadTree_G tree;
    tree.Create(-70000.0f, -70000.0f, 70000.0f, 70000.0f, 820.3125f);
    float x = -60000.0f;
    for (auto _ : state) {
        tree.RevealCircle(x, 0.3f * x, 820.3125f);
        x = x > 60000.0f ? -60000.0f : x + 50.0f;
    }
    benchmark::DoNotOptimize(tree.Count().visited);
}
BENCHMARK(BM_RevealCircleAlongADrive)->Unit(benchmark::kMicrosecond);

void BM_RevealCircleOnNewGround(benchmark::State& state)
{
    QuadTree_G tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.Create(-70000.0f, -70000.0f, 70000.0f, 70000.0f, 820.3125f);
        state.ResumeTiming();
        tree.RevealCircle(1234.0f, -4321.0f, 820.3125f);
    }
}
BENCHMARK(BM_RevealCircleOnNewGround)->Unit(benchmark::kMicrosecond);

} // namespace
