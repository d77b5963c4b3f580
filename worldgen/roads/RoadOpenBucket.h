#pragma once

#include "engine/kernel/RemappedBlock.h"

#include <cstddef>
#include <cstdint>

/// One bucket of the road search's open list: a growable array of entries whose append is a
/// store and a count in the search loop, with the growth out of line. Entries keep the order they
/// were appended in; the memory stays across Clear.
class RoadOpenBucket {
public:
    [[gnu::always_inline]] void Append(uint64_t entry)
    {
        if (count == room) [[unlikely]]
            Grow();
        Entries()[count++] = entry;
    }
    bool Empty() const { return count == 0; }
    size_t Size() const { return count; }
    uint64_t Back() const { return Entries()[count - 1]; }
    void PopBack() { --count; }
    /// Makes room for at least size entries, keeping the entries: the room beyond Size() may
    /// then be written through begin() until the next append.
    void Reserve(size_t size)
    {
        while (room < size)
            Grow();
    }
    /// Keeps the first size entries; size is at most Size().
    void Shrink(size_t size) { count = size; }
    void Clear() { count = 0; }
    uint64_t& operator[](size_t index) { return Entries()[index]; }
    uint64_t operator[](size_t index) const { return Entries()[index]; }
    uint64_t* begin() { return Entries(); }
    uint64_t* end() { return Entries() + count; }
    /// Trades entries and memory with another bucket.
    void Swap(RoadOpenBucket& other) noexcept;

private:
    /// Doubles the room (at least kFirstRoom), keeping the entries.
    [[gnu::noinline]] void Grow();

    static constexpr size_t kFirstRoom = 16;

    uint64_t* Entries() const { return static_cast<uint64_t*>(block.Data()); }

    /// The largest buckets hold millions of entries: they grow without a copy.
    RemappedBlock block;
    size_t count = 0;
    size_t room = 0;
};
