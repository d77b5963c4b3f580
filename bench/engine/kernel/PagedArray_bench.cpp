#include "engine/kernel/PagedArray.h"

#include <benchmark/benchmark.h>

#include <deque>

/// A million 16-byte nodes taken from a paged store that is reset and reused, as a build does.
static void BM_PagedArrayAlloc(benchmark::State& state)
{
    PagedArray store;
    for (auto _ : state) {
        for (uint32_t i = 0; i < 1000000; ++i)
            store.Alloc()->words[0] = i;
        store.Reset();
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_PagedArrayAlloc)->Unit(benchmark::kMillisecond);

/// The same through std::deque, which also never moves its elements, for comparison.
static void BM_DequeAppend(benchmark::State& state)
{
    for (auto _ : state) {
        std::deque<PagedElement> store;
        for (uint32_t i = 0; i < 1000000; ++i)
            store.emplace_back().words[0] = i;
        benchmark::DoNotOptimize(store.back());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_DequeAppend)->Unit(benchmark::kMillisecond);
