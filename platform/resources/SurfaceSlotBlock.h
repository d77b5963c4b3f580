#pragma once

#include "platform/resources/SurfaceSlotOwner.h"

#include <cstdint>
#include <memory>
#include <vector>

/// One cached part's slot (8 bytes in the design; the owner pointer widens it here).
struct SurfaceSlot {
    static constexpr uint16_t kFree = 0xFFFF;
    uint16_t part = kFree;      ///< index of the part in its owner, kFree when the slot is free
    uint8_t age = 0;            ///< frames since last use; the owner sets it to 0 on use
    uint8_t aged = 0;           ///< set by every ageing pass and every release
    SurfaceSlotOwner* owner = nullptr;
};

/// One allocation unit of a surface slot cache: a fixed number of slots, a stack of the free
/// ones, the highest slot ever used (ageing stops there) and one payload per slot. Taking and
/// releasing a slot are constant-time. Main thread.
template <class Payload>
class SurfaceSlotBlock {
public:
    static constexpr uint8_t kReleaseAge = 2;

    explicit SurfaceSlotBlock(uint16_t capacity) : slots(capacity), payloads(new Payload[capacity]())
    {
        freeSlots.reserve(capacity);
        for (int32_t i = capacity - 1; i >= 0; --i)
            freeSlots.push_back(static_cast<uint16_t>(i));   // slot 0 is handed out first
    }

    uint16_t Capacity() const { return static_cast<uint16_t>(slots.size()); }
    uint16_t FreeCount() const { return static_cast<uint16_t>(freeSlots.size()); }
    bool IsAllFree() const { return FreeCount() == Capacity(); }
    int32_t HighestUsed() const { return highestUsed; }
    SurfaceSlot& Slot(uint16_t index) { return slots[index]; }
    const SurfaceSlot& Slot(uint16_t index) const { return slots[index]; }
    Payload& PayloadAt(uint16_t index) { return payloads[index]; }

    /// A free slot for the owner's part, its age 0; -1 when the block is full.
    int32_t Take(SurfaceSlotOwner* owner, uint16_t part)
    {
        if (freeSlots.empty())
            return -1;
        const uint16_t index = freeSlots.back();
        freeSlots.pop_back();
        SurfaceSlot& slot = slots[index];
        slot.part = part;
        slot.owner = owner;
        slot.age = 0;
        slot.aged = 0;
        if (index > highestUsed)
            highestUsed = index;
        return index;
    }

    /// Frees a used slot: the owner's reference in `table` reads kNoSlot afterwards.
    void Release(uint16_t index, uint32_t table)
    {
        SurfaceSlot& slot = slots[index];
        if (slot.part == SurfaceSlot::kFree)
            return;
        if (slot.owner)
            slot.owner->ForgetSlot(table, slot.part);
        slot.part = SurfaceSlot::kFree;
        slot.age = 0;
        slot.aged = 1;
        slot.owner = nullptr;
        freeSlots.push_back(index);
    }

    /// One frame older: a slot whose age already reached 2 is released, every other used slot
    /// ages by one.
    void Age(uint32_t table)
    {
        if (IsAllFree())
            return;
        for (int32_t i = 0; i <= highestUsed; ++i) {
            SurfaceSlot& slot = slots[i];
            if (slot.part == SurfaceSlot::kFree)
                continue;
            if (slot.age == kReleaseAge) {
                Release(static_cast<uint16_t>(i), table);
            } else {
                ++slot.age;
                slot.aged = 1;
            }
        }
    }

    /// Releases every used slot whatever its age.
    void Flush(uint32_t table)
    {
        for (int32_t i = 0; i <= highestUsed; ++i)
            Release(static_cast<uint16_t>(i), table);
    }

private:
    std::vector<SurfaceSlot> slots;
    std::unique_ptr<Payload[]> payloads;
    std::vector<uint16_t> freeSlots;
    int32_t highestUsed = -1;
};
