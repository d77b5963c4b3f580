#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

/// One bucket of the road search's open list: a growable array of entries whose append is a
/// store and a count in the search loop, with the growth out of line. Entries keep the order they
/// were appended in; the memory stays across Clear.
class RoadOpenBucket {
public:
    [[gnu::always_inline]] void Append(uint64_t entry)
    {
        if (count == room) [[unlikely]]
            Grow();
        entries[count++] = entry;
    }
    bool Empty() const { return count == 0; }
    size_t Size() const { return count; }
    uint64_t Back() const { return entries[count - 1]; }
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
    uint64_t& operator[](size_t index) { return entries[index]; }
    uint64_t operator[](size_t index) const { return entries[index]; }
    uint64_t* begin() { return entries.get(); }
    uint64_t* end() { return entries.get() + count; }
    /// Trades entries and memory with another bucket.
    void Swap(RoadOpenBucket& other) noexcept;

private:
    /// Doubles the room (at least kFirstRoom), keeping the entries.
    [[gnu::noinline]] void Grow();

    static constexpr size_t kFirstRoom = 16;

    struct Free {
        void operator()(uint64_t* memory) const { std::free(memory); }
    };
    /// From realloc: a large bucket grows where the system can move its pages rather than copy
    /// them, and pages written once stay with it.
    std::unique_ptr<uint64_t[], Free> entries;
    size_t count = 0;
    size_t room = 0;
};
