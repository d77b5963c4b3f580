#include "engine/kernel/DynArray_Z.h"

#include <benchmark/benchmark.h>

// Building a list element by element, then clearing it for reuse as run-time lists are.
template <uint32_t Step>
static void BM_DynArrayAdd(benchmark::State& state)
{
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    DynArray_Z<uint32_t, Step> array;
    for (auto _ : state) {
        for (uint32_t i = 0; i < count; ++i)
            array.Add(i);
        benchmark::DoNotOptimize(array.GetArray());
        array.Free();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK_TEMPLATE(BM_DynArrayAdd, 8)->Arg(16)->Arg(1000);
BENCHMARK_TEMPLATE(BM_DynArrayAdd, 32)->Arg(16)->Arg(1000);
