/*
 * Times SortRecordPointers against std::sort on the same million pointers to four-word records.
 * Each timed pass refills the pointer array in record order and then sorts it, so both figures
 * include the same refill cost.
 */
#include "engine/kernel/SortRecordPointers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

using SortBenchRecord = std::array<uint32_t, 4>;

std::vector<SortBenchRecord> SortBenchRecords()
{
    // The fixed seed gives both benchmarks identical records. Each word takes one of 64 values, so
    // about 15,600 records share any first word and comparisons often go on to later words.
    std::mt19937 random(7);
    std::vector<SortBenchRecord> records(1000000);
    for (SortBenchRecord& r : records)
        for (uint32_t& w : r)
            w = random() % 64;
    return records;
}

} // namespace

/// A million record pointers sorted by their 128-bit keys, many of them equal.
static void BM_SortRecordPointers(benchmark::State& state)
{
    const std::vector<SortBenchRecord> records = SortBenchRecords();
    std::vector<const uint32_t*> pointers(records.size());
    for (auto _ : state) {
        // The refill undoes the previous sort; without it every pass after the first would get
        // sorted input.
        for (size_t i = 0; i < records.size(); ++i)
            pointers[i] = records[i].data();
        SortRecordPointers(static_cast<uint32_t>(pointers.size()), pointers.data());
        benchmark::DoNotOptimize(pointers.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_SortRecordPointers)->Unit(benchmark::kMillisecond);

/// The same pointers through std::sort, for comparison.
static void BM_StdSortRecordPointers(benchmark::State& state)
{
    const std::vector<SortBenchRecord> records = SortBenchRecords();
    std::vector<const uint32_t*> pointers(records.size());
    for (auto _ : state) {
        for (size_t i = 0; i < records.size(); ++i)
            pointers[i] = records[i].data();
        std::sort(pointers.begin(), pointers.end(), [](const uint32_t* a, const uint32_t* b) {
            // Word 0 is the most significant, and a later word counts only when the earlier ones
            // tie.
            return std::lexicographical_compare(a, a + 4, b, b + 4);
        });
        benchmark::DoNotOptimize(pointers.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_StdSortRecordPointers)->Unit(benchmark::kMillisecond);
