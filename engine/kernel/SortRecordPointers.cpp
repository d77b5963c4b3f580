/*
 * Runs an iterative quicksort over an array of record pointers; the records themselves are only
 * read. SortRecordPointers takes ranges off a stack, Partition puts one pivot in its final place,
 * and the two sides go back on the stack. Short ranges go to InsertionSort, and both steps order
 * records through KeyLess.
 */
#include "engine/kernel/SortRecordPointers.h"

#include <utility>
#include <vector>

namespace {

/// Ranges shorter than this sort by insertion.
constexpr int64_t kInsertionSpan = 7;
constexpr size_t kUsualStackDepth = 64;

bool KeyLess(const uint32_t* a, const uint32_t* b)
{
    for (int w = 0; w < 4; ++w)
        if (a[w] != b[w])
            return a[w] < b[w];
    return false;
}

void InsertionSort(const uint32_t** records, int64_t lo, int64_t hi)
{
    for (int64_t i = lo + 1; i <= hi; ++i) {
        const uint32_t* moving = records[i];
        int64_t j = i;
        while (j > lo && KeyLess(moving, records[j - 1])) {
            records[j] = records[j - 1];
            --j;
        }
        records[j] = moving;
    }
}

/// Partitions [lo, hi] about its middle element; the pivot's final place.
int64_t Partition(const uint32_t** records, int64_t lo, int64_t hi)
{
    std::swap(records[(lo + hi) / 2], records[hi]);
    const uint32_t* pivot = records[hi];
    int64_t i = lo;
    int64_t j = hi - 1;
    for (;;) {
        // The pivot parked at hi stops this scan, since it is not less than itself, so i needs no
        // bound check.
        while (KeyLess(records[i], pivot))
            ++i;
        while (j > i && !KeyLess(records[j], pivot))
            --j;
        if (i >= j)
            break;
        std::swap(records[i], records[j]);
    }
    std::swap(records[i], records[hi]);
    return i;
}

} // namespace

void SortRecordPointers(uint32_t n, const uint32_t** records)
{
    if (n < 2)
        return;
    std::vector<std::pair<int64_t, int64_t>> pending;
    pending.reserve(kUsualStackDepth);
    pending.emplace_back(0, static_cast<int64_t>(n) - 1);
    while (!pending.empty()) {
        const auto [lo, hi] = pending.back();
        pending.pop_back();
        // hi is inclusive, so a difference of 6 means seven records and still takes insertion.
        if (hi - lo < kInsertionSpan) {
            InsertionSort(records, lo, hi);
            continue;
        }
        const int64_t i = Partition(records, lo, hi);
        // Sides of zero or one record are already in order. Leaving out the pivot at i makes every
        // pushed range shorter, which ends the loop.
        if (lo < i - 1)
            pending.emplace_back(lo, i - 1);
        if (i + 1 < hi)
            pending.emplace_back(i + 1, hi);
    }
}
