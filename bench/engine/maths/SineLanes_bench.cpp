// Sines of 4096 values found side by side beside the C library's sine asked one by one, both in the
// same loop: below 120 (the rounded reduction) and across the dune pattern's range (the 4/pi
// reduction). "ratio" is their speed over the C library's.

#include "bench/engine/io/BesidePeer.h"
#include "engine/maths/SineLanes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

void BM_SineLanesBesideTheCLibrary(benchmark::State& state)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-static_cast<float>(state.range(0)), static_cast<float>(state.range(0)));
    std::vector<float> x(4096);
    for (float& v : x)
        v = value(random);
    std::vector<float> sines(x.size());
    RunBesidePeer(
        state,
        [&] {
            SineLanes(x.data(), sines.data(), static_cast<int>(x.size()));
            benchmark::DoNotOptimize(sines.data());
        },
        [&] {
            for (size_t i = 0; i < x.size(); ++i)
                sines[i] = std::sin(x[i]);
            benchmark::DoNotOptimize(sines.data());
        });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(x.size()));
}

} // namespace

// Argument: the values' range, +-100 or +-12,000.
BENCHMARK(BM_SineLanesBesideTheCLibrary)->Arg(100)->Arg(12000);
