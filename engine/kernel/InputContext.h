#pragma once

#include "engine/kernel/InputAction.h"

#include <cstdint>
#include <vector>

/// A set of actions that one player drives: a template of the game, or an active copy of one.
struct InputContext {
    int32_t pad = -1;              ///< player device that drives the context, -1 for any
    uint8_t runWhilePaused = 0;
    std::vector<InputAction> actions;
    uint8_t active = 0;            ///< set once a pad is assigned; only active contexts update
    int32_t idBase = -1;           ///< template number << 16
};

/// Contexts in stable slots: a new entry takes the lowest free slot, so a slot number stays valid
/// while its entry is in use.
class InputContextTable {
public:
    /// Takes the lowest free slot (growing by one when none is free) with a fresh context.
    int32_t Add();
    /// False when the slot is not in use; else frees its context.
    bool Remove(int32_t slot);
    bool IsUsed(int32_t slot) const;
    /// The first used slot at or after from, -1 when none.
    int32_t NextUsed(int32_t from) const;
    InputContext& operator[](int32_t slot) { return entries[static_cast<size_t>(slot)]; }
    const InputContext& operator[](int32_t slot) const { return entries[static_cast<size_t>(slot)]; }
    /// Slots up to the highest used one.
    int32_t SlotCount() const { return slotCount; }
    int32_t UsedCount() const { return usedCount; }
    size_t Capacity() const { return entries.size(); }
    /// Drops the storage past the highest used slot.
    void Compact();

private:
    void SetUsed(int32_t slot, bool used);
    void RecountSlots();

    std::vector<InputContext> entries;
    std::vector<uint32_t> usedBits;
    int32_t slotCount = 0;
    int32_t usedCount = 0;
};
