#include "worldgen/roads/RoadOpenBucket.h"

#include <algorithm>
#include <memory>
#include <utility>

void RoadOpenBucket::Grow()
{
    const size_t larger = std::max(kFirstRoom, room * 2);
    // Not value-initialised: only the first count entries are ever read.
    auto moved = std::make_unique_for_overwrite<uint64_t[]>(larger);
    std::copy(entries.get(), entries.get() + count, moved.get());
    entries = std::move(moved);
    room = larger;
}

void RoadOpenBucket::Swap(RoadOpenBucket& other) noexcept
{
    std::swap(entries, other.entries);
    std::swap(count, other.count);
    std::swap(room, other.room);
}
