/*
 * Stores pairs in a slot array, with a separate bit array telling which slots are live. A slot
 * that is not live but holds kRemoved is a tombstone, which probes step over; any other such slot
 * ends them. Insert adds a pair through Place and rebuilds when never-used slots run low, and
 * Rebuild puts the live pairs back through Place as well. Remove leaves tombstones, which later
 * insertions reuse and a rebuild drops.
 */
#include "engine/kernel/HashTable_Z.h"

#include "engine/kernel/EngineCheck.h"

#include <bit>

namespace {
// The bit array's word count (capacity / 32 + 1) must fit a DynArray_Z count.
constexpr uint32_t kMaxRebuildSize = 1u << 21;
// A new table is built for 16 entries, which gives 32 slots.
constexpr uint32_t kFirstBuildSize = 16;
}

void HashTableBase_Z::BitArray_Z::Allocate(uint32_t count)
{
    words = DynArray_Z<uint32_t, 8>();
    words.SetCount(count / 32 + 1, false, 0u);
    bitCount = count;
}

void HashTableBase_Z::BitArray_Z::Free()
{
    words = DynArray_Z<uint32_t, 8>();
    bitCount = 0;
}

int32_t HashTableBase_Z::BitArray_Z::NextSet(int32_t from) const
{
    if (from < 0)
        from = 0;
    for (uint32_t bit = static_cast<uint32_t>(from); bit < bitCount;) {
        // Shifting drops the bits below the start, so the count of trailing zeros is relative to
        // bit, not to the word.
        const uint32_t word = words[bit >> 5] >> (bit & 31);
        if (word != 0) {
            const uint32_t found = bit + static_cast<uint32_t>(std::countr_zero(word));
            return found < bitCount ? static_cast<int32_t>(found) : -1;
        }
        // Moves to the first bit of the next word: from 35, (35 | 31) + 1 gives 64.
        bit = (bit | 31) + 1;
    }
    return -1;
}

int32_t HashTable_Z::FindSlot(uint32_t key) const
{
    const uint32_t capacity = GetCapacity();
    if (capacity == 0)
        return -1;
    // At least one slot is never used after every insertion, so the probe always ends.
    uint32_t slot = Hash(key, capacity);
    for (uint32_t step = 0; step < capacity; ++step, slot = (slot + 1) & (capacity - 1)) {
        if (occupancy.Test(slot)) {
            if (slots[slot].key == key)
                return static_cast<int32_t>(slot);
        } else if (slots[slot].value != kRemoved) {
            return -1;
        }
    }
    return -1;
}

HashTable_Z::Entry* HashTable_Z::Find(uint32_t key)
{
    const int32_t slot = FindSlot(key);
    return slot < 0 ? nullptr : &slots[slot];
}

const HashTable_Z::Entry* HashTable_Z::Find(uint32_t key) const
{
    const int32_t slot = FindSlot(key);
    return slot < 0 ? nullptr : &slots[slot];
}

HashTable_Z::Entry* HashTable_Z::Place(uint32_t key, uint32_t value, bool& inserted)
{
    const uint32_t capacity = GetCapacity();
    int32_t removed = -1;
    uint32_t slot = Hash(key, capacity);
    for (uint32_t step = 0; step < capacity; ++step, slot = (slot + 1) & (capacity - 1)) {
        if (occupancy.Test(slot)) {
            if (slots[slot].key == key) {
                inserted = false;
                return &slots[slot];
            }
        } else if (slots[slot].value == kRemoved) {
            // The first tombstone is only remembered: the key may still be live further along, and
            // stopping here would store it twice.
            if (removed < 0)
                removed = static_cast<int32_t>(slot);
        } else {
            break;
        }
    }
    // Reusing a tombstone leaves neverUsedCount alone, because the slot was counted when it was
    // first filled.
    if (removed >= 0) {
        slot = static_cast<uint32_t>(removed);
    } else {
        ENGINE_CHECK(neverUsedCount > 0, "HashTable_Z has no never-used slot left");
        --neverUsedCount;
    }
    occupancy.Set(slot);
    slots[slot] = {key, value};
    ++liveCount;
    inserted = true;
    return &slots[slot];
}

HashTable_Z::Entry* HashTable_Z::Insert(uint32_t key, uint32_t value, bool& inserted)
{
    if (GetCapacity() == 0)
        Rebuild(kFirstBuildSize);
    Entry* entry = Place(key, value, inserted);
    if (!inserted)
        return entry;
    // Probes end only at a never-used slot: keeping a quarter of them keeps the chains short.
    if (neverUsedCount != 0 && neverUsedCount >= GetCapacity() / 4)
        return entry;
    // With 32 slots this runs once 7 are never used. If 25 entries are live the table grows to 64
    // slots; if 10 are live it stays at 32 and just loses its tombstones.
    Rebuild(liveCount);
    // The rebuild replaced the slot array, so the pointer from Place is dead and the key is looked
    // up again.
    return Find(key);
}

HashTable_Z::Entry* HashTable_Z::InsertPair(uint32_t key, uint32_t value)
{
    bool inserted = false;
    return Insert(key, value, inserted);
}

void HashTable_Z::Remove(uint32_t key)
{
    const int32_t slot = FindSlot(key);
    if (slot < 0)
        return;
    occupancy.Unset(static_cast<uint32_t>(slot));
    // Keys 5 and 37 both start at slot 5 of 32, so 37 may sit in slot 6. Without the tombstone,
    // removing 5 would make 37 unreachable.
    slots[slot].value = kRemoved;
    --liveCount;
}

void HashTable_Z::Rebuild(uint32_t size)
{
    // Fewer slots than live entries would leave some of them out.
    if (size < liveCount)
        size = liveCount;
    ENGINE_CHECK(size <= kMaxRebuildSize, "HashTable_Z would pass 2,097,152 entries");
    // Doubling the rounded size leaves at least half of the slots never used after the live
    // entries return.
    const uint32_t capacity = 2 * std::bit_ceil(size < 1 ? 1u : size);

    BitArray_Z oldOccupancy = std::move(occupancy);
    std::unique_ptr<Entry[]> oldSlots = std::move(slots);
    occupancy = BitArray_Z();
    occupancy.Allocate(capacity);
    // The entries start zeroed, so no fresh slot can be taken for a tombstone.
    slots = std::make_unique<Entry[]>(capacity);
    liveCount = 0;
    neverUsedCount = capacity;
    cursor = -1;

    bool inserted = false;
    for (int32_t slot = oldOccupancy.NextSet(0); slot >= 0; slot = oldOccupancy.NextSet(slot + 1))
        Place(oldSlots[slot].key, oldSlots[slot].value, inserted);
}

void HashTable_Z::Clear()
{
    occupancy.Free();
    slots.reset();
    liveCount = 0;
    neverUsedCount = 0;
    cursor = -1;
}

HashTable_Z::Entry* HashTable_Z::First()
{
    cursor = occupancy.NextSet(0);
    return cursor < 0 ? nullptr : &slots[cursor];
}

HashTable_Z::Entry* HashTable_Z::Next()
{
    // At the end the cursor stays at -1, so further calls keep returning null.
    if (cursor >= 0)
        cursor = occupancy.NextSet(cursor + 1);
    return cursor < 0 ? nullptr : &slots[cursor];
}
