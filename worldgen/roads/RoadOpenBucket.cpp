#include "worldgen/roads/RoadOpenBucket.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

void RoadOpenBucket::Grow()
{
    const size_t larger = std::max(kFirstRoom, room * 2);
    // Not initialised: only the first count entries are ever read. The largest buckets hold
    // millions of entries, which a copy at each doubling would read and write again.
    void* grown = std::realloc(entries.get(), larger * sizeof(uint64_t));
    if (grown == nullptr)
        throw std::bad_alloc();
    (void)entries.release();
    entries.reset(static_cast<uint64_t*>(grown));
    room = larger;
}

void RoadOpenBucket::Swap(RoadOpenBucket& other) noexcept
{
    std::swap(entries, other.entries);
    std::swap(count, other.count);
    std::swap(room, other.room);
}
