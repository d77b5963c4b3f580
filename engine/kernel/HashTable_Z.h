#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>
#include <memory>

/// What every hash table shares: the occupancy bit array and the start slot of a key.
class HashTableBase_Z {
public:
    /// One bit per slot of a table; bit i set means slot i holds a live entry.
    class BitArray_Z {
    public:
        /// Replaces the bits by bitCount zero bits (bitCount / 32 + 1 words).
        void Allocate(uint32_t bitCount);
        void Free();
        uint32_t GetBitCount() const { return bitCount; }
        bool Test(uint32_t bit) const { return (words[bit >> 5] >> (bit & 31)) & 1u; }
        void Set(uint32_t bit) { words[bit >> 5] |= 1u << (bit & 31); }
        void Unset(uint32_t bit) { words[bit >> 5] &= ~(1u << (bit & 31)); }
        /// The first set bit at or after from, or -1 when there is none.
        int32_t NextSet(int32_t from) const;

    private:
        DynArray_Z<uint32_t, 8> words;
        uint32_t bitCount = 0;
    };

    /// Start slot of a key in a table of that capacity (a power of two).
    static uint32_t Hash(uint32_t key, uint32_t capacity) { return key & (capacity - 1); }
};

/// Open-addressing map from 32-bit keys to 32-bit values: linear probing, tombstones, a
/// capacity that is a power of two (32 on the first insertion), rebuilt before fewer than a
/// quarter of the slots are never used. A table that was never filled has no storage.
/// Entry pointers stay valid until the next insertion or rebuild. One thread at a time.
class HashTable_Z : public HashTableBase_Z {
public:
    struct Entry {
        uint32_t key;
        uint32_t value;
    };

    HashTable_Z() = default;
    HashTable_Z(const HashTable_Z&) = delete;
    HashTable_Z& operator=(const HashTable_Z&) = delete;

    Entry* Find(uint32_t key);
    const Entry* Find(uint32_t key) const;
    /// Inserts the pair; when the key is present its entry is returned unchanged and
    /// inserted is false.
    Entry* Insert(uint32_t key, uint32_t value, bool& inserted);
    Entry* InsertPair(uint32_t key, uint32_t value);
    void Remove(uint32_t key);
    /// Rebuilds for at least size entries (never fewer than the live ones), dropping tombstones.
    void Rebuild(uint32_t size);
    /// Frees all storage and resets the counts and the iteration cursor.
    void Clear();

    /// Iteration over live entries in slot order through the table's cursor; null at the end.
    /// A rebuild ends the iteration. Removing the current entry is allowed.
    Entry* First();
    Entry* Next();
    /// The first live slot at or after from, or -1; GetSlot reads any slot.
    int32_t NextLiveSlot(int32_t from) const { return occupancy.NextSet(from); }
    const Entry& GetSlot(uint32_t slot) const { return slots[slot]; }

    uint32_t GetCount() const { return liveCount; }
    uint32_t GetCapacity() const { return occupancy.GetBitCount(); }
    uint32_t GetNeverUsedCount() const { return neverUsedCount; }

private:
    static constexpr uint32_t kRemoved = 0xFFFFFFFFu;

    int32_t FindSlot(uint32_t key) const;
    Entry* Place(uint32_t key, uint32_t value, bool& inserted);

    BitArray_Z occupancy;
    std::unique_ptr<Entry[]> slots;
    uint32_t liveCount = 0;
    uint32_t neverUsedCount = 0;
    int32_t cursor = -1;
};
