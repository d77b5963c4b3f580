#pragma once

#include <cstdint>
#include <vector>

class ValueNoise;

/// The list of live value-noise generators, with stable 1-based 16-bit indices (0 = none): a
/// free list of released indices, a live list linked both ways, and a slot array that grows to
/// capacity x 5/4 + 1 (2 from at most 1), never beyond 65,531, so indices stay below it.
///
/// One process-wide registry is created by the first generator that joins (Join) and freed when
/// its last generator leaves (Leave); generators of both generation contexts join and leave on
/// either thread, so the process-wide calls take one mutex. A plain instance serves tests.
class ValueNoiseRegistry {
public:
    static constexpr uint16_t kMaxCapacity = 65531;

    /// Takes a free index (a released one first) and appends it to the live list; 0 when full.
    uint16_t Add(ValueNoise* generator);
    /// Unlinks a live index and pushes it on the free list.
    void Remove(uint16_t index);
    /// Resets the corner cache of every live generator, from the tail of the live list to its head.
    void ResetAllCaches();
    /// Frees the slots and returns to the initial state.
    void Clear();
    /// The generator in a live slot, else null.
    ValueNoise* At(uint16_t index) const;

    uint16_t LiveCount() const { return liveCount; }
    uint16_t Capacity() const { return capacity; }

    /// The process-wide registry, under its mutex: Join creates it when absent; Leave frees it
    /// when the live list becomes empty.
    static uint16_t Join(ValueNoise* generator);
    static void Leave(uint16_t index);
    static void ResetAllSharedCaches();
    static bool SharedExists();
    static uint16_t SharedLiveCount();

private:
    struct Slot {
        ValueNoise* generator = nullptr;
        uint16_t previous = 0;
        uint16_t next = 0;
    };

    bool Grow();
    Slot& SlotAt(uint16_t index) { return slots[index - 1u]; }

    uint16_t freeHead = 0;
    uint16_t nextFresh = 1;
    uint16_t tail = 0;
    uint16_t head = 0;
    uint16_t liveCount = 0;
    uint16_t capacity = 0;
    std::vector<Slot> slots;
};
