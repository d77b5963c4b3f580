#include "worldgen/roads/RoadOpenList.h"

#include <algorithm>
#include <functional>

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
    for (size_t i = 1; i < entries.Size(); ++i) {
        const uint64_t entry = entries[i];
        size_t j = i;
        for (; j > 0 && entries[j - 1] < entry; --j)
            entries[j] = entries[j - 1];
        entries[j] = entry;
    }
}
