// Sorting 4,096 random 32-bit values, as the terrain and physics grids sort their cell ids.

#include "engine/scene/SortIntArray.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_SortIntArray(benchmark::State& state)
{
    std::vector<uint32_t> source(4096);
    uint32_t seed = 1;
    for (uint32_t& v : source) {
        seed = seed * 214013u + 2531011u;
        v = seed;
    }
    std::vector<uint32_t> values;
    for (auto _ : state) {
        values = source;
        SortIntArray(values.data(), static_cast<int32_t>(values.size()));
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_SortIntArray);

} // namespace
