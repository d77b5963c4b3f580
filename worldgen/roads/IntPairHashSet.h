#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

/// An open-addressing set keyed by a pair of int32 (x, z), each key carrying a small value:
/// capacity a power of two, home slot (x XOR z) AND (capacity - 1), linear probing by +1, a bit
/// array of live slots, and reuse of deleted slots. Ring linking keys road ends by their quarter-
/// unit points; the road graph keys its search nodes the same way.
///
/// A second bit array records which slots were ever used, so a slot's state never depends on the
/// value it holds (a live value of 0 stays findable once deleted), and `free` counts only slots
/// never used: cleared slots are deleted slots. A rebuild runs when fewer than a quarter of the
/// slots were never used, so every probe for an absent key meets a never-used slot and ends.
/// Not thread-safe: one owner.
///
/// Mixed sets start probes at a multiplicative mix of both coordinates instead: keys on a regular
/// lattice (junctions a fixed number of quarter units apart) share the low bits of x XOR z, which
/// leaves most home slots unused and the probes long. Where a key lands never changes a value found.
template <class Value, bool Mixed = false>
class IntPairHashSet {
public:
    struct Slot {
        int32_t x = 0;
        int32_t z = 0;
        Value value{};
    };

    /// Rebuilds with capacity 2 x (the smallest power of two >= n), every slot never used, and
    /// re-inserts the live entries in slot order.
    void Reserve(uint32_t n)
    {
        std::vector<Slot> oldSlots;
        std::vector<uint32_t> oldLive;
        oldSlots.swap(slots);
        oldLive.swap(live);
        const uint32_t capacity = 2u * std::bit_ceil(n < 1u ? 1u : n);
        slots.assign(capacity, Slot{});
        live.assign(capacity / 32 + 1, 0u);
        used.assign(capacity / 32 + 1, 0u);
        count = 0;
        free = capacity;
        for (int64_t i = NextLive(oldLive, 0, oldSlots.size()); i >= 0;
             i = NextLive(oldLive, static_cast<size_t>(i) + 1, oldSlots.size())) {
            const Slot& s = oldSlots[static_cast<size_t>(i)];
            bool inserted = false;
            Place(s.x, s.z, s.value, inserted);
        }
    }

    /// The key's slot; an absent key is stored with value and inserted set. The slot pointer
    /// stays valid until the next insertion.
    Slot* FindOrInsert(int32_t x, int32_t z, const Value& value, bool& inserted)
    {
        inserted = false;
        if (slots.empty())
            Reserve(16);
        Slot* slot = Place(x, z, value, inserted);
        if (inserted && (free == 0 || free < Capacity() / 4)) {
            // Also when most slots are deleted ones: the rebuild turns them back into never-used
            // slots without shrinking a table that was reserved larger.
            Reserve(count > Capacity() / 2 ? count : Capacity() / 2);
            slot = Find(x, z);
        }
        return slot;
    }

    /// Inserts a key known to be absent; false without change when it is present.
    bool Insert(const Slot& entry)
    {
        bool inserted = false;
        FindOrInsert(entry.x, entry.z, entry.value, inserted);
        return inserted;
    }

    Slot* Find(int32_t x, int32_t z)
    {
        if (count == 0)
            return nullptr;
        int64_t deleted = -1;
        const int64_t at = Probe(x, z, deleted);
        return at >= 0 && IsLive(static_cast<uint32_t>(at)) ? &slots[static_cast<size_t>(at)] : nullptr;
    }

    /// Every entry leaves; the slots keep their contents as deleted slots.
    void Clear()
    {
        std::fill(live.begin(), live.end(), 0u);
        count = 0;
    }

    /// Every slot becomes never used again, without allocating: a user that clears and refills
    /// the set many times (the road graph, once per search) never makes it rebuild.
    void Forget()
    {
        std::fill(live.begin(), live.end(), 0u);
        std::fill(used.begin(), used.end(), 0u);
        count = 0;
        free = Capacity();
    }

    void Release()
    {
        slots = {};
        live = {};
        used = {};
        count = 0;
        free = 0;
    }

    uint32_t Capacity() const { return static_cast<uint32_t>(slots.size()); }
    uint32_t Count() const { return count; }
    uint32_t Free() const { return free; }
    /// Whether slot i is deleted: used once and not live now.
    bool IsDeleted(uint32_t i) const { return Test(used, i) && !Test(live, i); }
    /// Index of a slot of this table.
    uint32_t IndexOf(const Slot* slot) const { return static_cast<uint32_t>(slot - slots.data()); }

private:
    static bool Test(const std::vector<uint32_t>& bits, uint32_t i) { return (bits[i >> 5] >> (i & 31)) & 1u; }
    static void Set(std::vector<uint32_t>& bits, uint32_t i) { bits[i >> 5] |= 1u << (i & 31); }
    bool IsLive(uint32_t i) const { return Test(live, i); }

    /// Next set bit of bits at or after start below limit, -1 when none; whole words at a time.
    static int64_t NextLive(const std::vector<uint32_t>& bits, size_t start, size_t limit)
    {
        for (size_t i = start; i < limit;) {
            const uint32_t word = bits[i >> 5] >> (i & 31);
            if (word != 0) {
                const size_t found = i + static_cast<size_t>(std::countr_zero(word));
                return found < limit ? static_cast<int64_t>(found) : -1;
            }
            i = (i | 31) + 1;
        }
        return -1;
    }

    static uint32_t Home(int32_t x, int32_t z)
    {
        if constexpr (Mixed) {
            const uint64_t key = (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(z);
            return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32);
        } else {
            return static_cast<uint32_t>(x ^ z);
        }
    }

    /// The live slot of the key, else the never-used slot that ends the probe; the first deleted
    /// slot met is returned in deleted. -1 only when every slot was probed (never, by the rebuild rule).
    int64_t Probe(int32_t x, int32_t z, int64_t& deleted) const
    {
        const uint32_t mask = Capacity() - 1;
        uint32_t i = Home(x, z) & mask;
        for (uint32_t step = 0; step < Capacity(); ++step, i = (i + 1) & mask) {
            if (IsLive(i)) {
                if (slots[i].x == x && slots[i].z == z)
                    return i;
            } else if (!Test(used, i)) {
                return i;
            } else if (deleted < 0) {
                deleted = i;
            }
        }
        return -1;
    }

    Slot* Place(int32_t x, int32_t z, const Value& value, bool& inserted)
    {
        int64_t deleted = -1;
        const int64_t at = Probe(x, z, deleted);
        if (at >= 0 && IsLive(static_cast<uint32_t>(at)))
            return &slots[static_cast<size_t>(at)];
        if (at < 0 && deleted < 0) {
            Reserve(Capacity());
            return Place(x, z, value, inserted);
        }
        uint32_t target;
        if (deleted >= 0) {
            target = static_cast<uint32_t>(deleted);
        } else {
            target = static_cast<uint32_t>(at);
            --free;
        }
        Set(live, target);
        Set(used, target);
        slots[target] = Slot{x, z, value};
        ++count;
        inserted = true;
        return &slots[target];
    }

    std::vector<Slot> slots;
    std::vector<uint32_t> live;
    std::vector<uint32_t> used;
    uint32_t count = 0;
    uint32_t free = 0;
};
