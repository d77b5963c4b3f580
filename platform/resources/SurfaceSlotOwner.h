#pragma once

#include <cstdint>

/// A surface whose drawn parts are kept in the surface slot caches. For each of its parts it keeps,
/// in one table per cache list, the index of the slot that caches the part, or kNoSlot.
class SurfaceSlotOwner {
public:
    static constexpr uint16_t kNoSlot = 0xFFFF;
    /// The tables of the cache lists: cache A, then the two lists of cache B.
    static constexpr uint32_t kPatchTable = 0;
    static constexpr uint32_t kHFieldTable1 = 1;
    static constexpr uint32_t kHFieldTable2 = 2;

    virtual ~SurfaceSlotOwner() = default;
    /// The part lost its slot: its reference in that table must read kNoSlot.
    virtual void ForgetSlot(uint32_t table, uint16_t part) = 0;
};
