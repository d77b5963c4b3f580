/*
 * Measures how many name bytes per second NameKeyOf handles, over four names from 1 to 34
 * characters.
 */
#include "engine/kernel/NameKey_Z.h"

#include <benchmark/benchmark.h>

static void BM_ComputeNameKey(benchmark::State& state)
{
    const char* names[] = {"World_Z", "DB:>WORLD>LEVEL01>TERRAIN.TGAMEOBJ", "Tweak/HDR/Bloom/Scale", "x"};
    size_t bytes = 0;
    for (auto _ : state) {
        for (const char* name : names) {
            benchmark::DoNotOptimize(NameKeyOf(name));
            bytes += std::char_traits<char>::length(name);
        }
    }
    // Already summed over all iterations, so not multiplied here.
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ComputeNameKey);
