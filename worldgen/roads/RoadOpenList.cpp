#include "worldgen/roads/RoadOpenList.h"

#include <algorithm>
#include <functional>

void RoadOpenList::Clear()
{
    for (std::vector<uint64_t>& bucket : buckets)
        bucket.clear();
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

bool RoadOpenList::Pop(uint64_t& entry)
{
    if (!below.empty()) {
        std::pop_heap(below.begin(), below.end(), std::greater<uint64_t>());
        entry = below.back();
        below.pop_back();
        return true;
    }
    if (bucketed == 0)
        return false;
    if (buckets[0].empty())
        Refill();
    entry = buckets[0].back();
    buckets[0].pop_back();
    --bucketed;
    return true;
}

void RoadOpenList::Refill()
{
    const auto index = static_cast<size_t>(std::countr_zero(filled) + 1);
    std::vector<uint64_t>& source = buckets[index];
    last = *std::min_element(source.begin(), source.end());
    // Every entry of the bucket shares the bits above its own with the new minimum, so each
    // lands in a lower bucket.
    for (const uint64_t entry : source)
        Place(entry);
    source.clear();
    filled &= ~(uint64_t{1} << (index - 1));
}
