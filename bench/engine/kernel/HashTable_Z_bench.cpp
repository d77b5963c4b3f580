#include "engine/kernel/HashTable_Z.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

/// Keys spread like name keys: a fixed linear congruential sequence.
std::vector<uint32_t> MakeKeys(size_t count)
{
    std::vector<uint32_t> keys(count);
    uint32_t state = 1;
    for (uint32_t& key : keys) {
        state = state * 1664525u + 1013904223u;
        key = state;
    }
    return keys;
}

} // namespace

// A table of state.range(0) live keys: each pass removes one key, inserts it again and
// looks up three others, the pattern of the handle table's name hash under load.
static void BM_HashTableMix(benchmark::State& state)
{
    const size_t live = static_cast<size_t>(state.range(0));
    const std::vector<uint32_t> keys = MakeKeys(live);
    HashTable_Z table;
    for (size_t i = 0; i < live; ++i)
        table.InsertPair(keys[i], static_cast<uint32_t>(i));
    size_t i = 0;
    for (auto _ : state) {
        const uint32_t key = keys[i];
        table.Remove(key);
        benchmark::DoNotOptimize(table.InsertPair(key, static_cast<uint32_t>(i)));
        benchmark::DoNotOptimize(table.Find(keys[(i * 7 + 1) % live]));
        benchmark::DoNotOptimize(table.Find(keys[(i * 13 + 5) % live]));
        benchmark::DoNotOptimize(table.Find(key ^ 0x5A5A5A5Au));
        i = i + 1 == live ? 0 : i + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 5);
}
BENCHMARK(BM_HashTableMix)->Arg(100)->Arg(10000);

// Filling a new table from empty, rebuilds included.
static void BM_HashTableFill(benchmark::State& state)
{
    const std::vector<uint32_t> keys = MakeKeys(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        HashTable_Z table;
        for (uint32_t key : keys)
            table.InsertPair(key, key);
        benchmark::DoNotOptimize(table.GetCount());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_HashTableFill)->Arg(1000);
