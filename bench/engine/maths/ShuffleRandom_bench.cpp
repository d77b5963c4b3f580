/*
 * Times single draws from a default-constructed ShuffleRandom, through Next and Range(0, 9), with
 * DoNotOptimize keeping each result from being discarded.
 */
#include "engine/maths/ShuffleRandom.h"

#include <benchmark/benchmark.h>

static void BM_RandomF(benchmark::State& state)
{
    ShuffleRandom generator;
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.Next());
}
BENCHMARK(BM_RandomF);

static void BM_RandomRange(benchmark::State& state)
{
    ShuffleRandom generator;
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.Range(0, 9));
}
BENCHMARK(BM_RandomRange);
