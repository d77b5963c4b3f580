#include "worldgen/roads/RoadOpenBucket.h"

#include <algorithm>
#include <utility>

void RoadOpenBucket::Grow()
{
    const size_t larger = std::max(kFirstRoom, room * 2);
    // Not initialised: only the first count entries are ever read.
    block.Resize(larger * sizeof(uint64_t));
    room = larger;
}

void RoadOpenBucket::Swap(RoadOpenBucket& other) noexcept
{
    block.Swap(other.block);
    std::swap(count, other.count);
    std::swap(room, other.room);
}
