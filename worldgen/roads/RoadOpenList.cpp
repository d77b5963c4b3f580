#include "worldgen/roads/RoadOpenList.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace {

/// Puts the higher of two entries first.
[[gnu::always_inline]] inline void OrderPair(uint64_t* entries, size_t first, size_t second)
{
    const uint64_t a = entries[first];
    const uint64_t b = entries[second];
    entries[first] = a > b ? a : b;
    entries[second] = a > b ? b : a;
}

/// Sorts kWidth entries (a power of 2) highest first with a bitonic network: the same pairs are
/// compared whatever the entries hold, in straight code, so no branch waits on them. An insertion
/// sort's inner loop ends at a place no predictor can guess, once per entry. Equal entries are
/// the same value, so the order they come out in cannot show.
template <size_t kWidth>
[[gnu::noinline]] void SortNetworkHighestFirst(uint64_t* entries)
{
    // Runs of run / 2 sorted entries are merged pairwise into runs of run: each entry of a
    // run's first half against its mirror in the second, then halves, quarters, ... of each run.
    for (size_t run = 2; run <= kWidth; run *= 2) {
        for (size_t base = 0; base < kWidth; base += run) {
            for (size_t k = 0; k < run / 2; ++k)
                OrderPair(entries, base + k, base + run - 1 - k);
        }
        for (size_t gap = run / 4; gap > 0; gap /= 2) {
            for (size_t base = 0; base < kWidth; base += 2 * gap) {
                for (size_t k = 0; k < gap; ++k)
                    OrderPair(entries, base + k, base + k + gap);
            }
        }
    }
}

} // namespace

void RoadOpenList::Clear()
{
    for (RoadOpenBucket& bucket : buckets)
        bucket.Clear();
    filled = 0;
    bucketed = 0;
    last = 0;
    below.clear();
}

void RoadOpenList::PushBelow(uint64_t entry)
{
    below.push_back(entry);
    std::push_heap(below.begin(), below.end(), std::greater<uint64_t>());
}

uint64_t RoadOpenList::PopBelow()
{
    std::pop_heap(below.begin(), below.end(), std::greater<uint64_t>());
    const uint64_t entry = below.back();
    below.pop_back();
    return entry;
}

void RoadOpenList::SortHighestFirst(RoadOpenBucket& entries)
{
    static_assert(kSortedBucket == 32, "the networks reach 32 entries");
    const size_t count = entries.Size();
    if (count < 2)
        return;
    // Padded with zeros, the lowest an entry can be, to the network's width, in the bucket's own
    // room: they sort behind the entries, which stay the first count.
    const size_t width = std::bit_ceil(count);
    entries.Reserve(width);
    uint64_t* padded = entries.begin();
    std::fill(padded + count, padded + width, uint64_t{0});
    switch (width) {
    case 2:
        SortNetworkHighestFirst<2>(padded);
        break;
    case 4:
        SortNetworkHighestFirst<4>(padded);
        break;
    case 8:
        SortNetworkHighestFirst<8>(padded);
        break;
    case 16:
        SortNetworkHighestFirst<16>(padded);
        break;
    default:
        SortNetworkHighestFirst<32>(padded);
        break;
    }
}
