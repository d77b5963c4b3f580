#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "game/career/CPurchase.h"

#include <cstdint>
#include <memory>
#include <vector>

/// The extras list: the items of the extras shop in declaration order, the bought-all flag, and
/// the shop's balance and a changed flag that tells the save to write it again. Held by the game
/// module; main thread.
class ExtrasShop_G {
public:
    /// Appends the item and records its position in it; the position.
    int32_t Append(std::unique_ptr<CPurchase> item);
    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    /// The item at that position; null out of range.
    CPurchase* At(int32_t position) const;
    /// The item whose name has that key, or null.
    CPurchase* FindPurchase(NameKey_Z key) const;
    /// The position of the item whose name has that key; -1 when none.
    int32_t FindByNameKey(NameKey_Z key) const;
    /// Whether the item at that position is unlocked; false out of range.
    bool IsItemUnlocked(int32_t position) const;
    /// The item's unlock (a PURCHASE unlock rule); the shop is marked changed. Nothing out of range.
    void UnlockItem(int32_t position);
    /// Unlocks every item of that type bit (concept art, movie clips, movie stills: "BuyAll") and
    /// sets the bought-all flag.
    void UnlockAllOfType(int32_t typeBit);

    uint8_t boughtAll = 0;
    /// The shop's first balance field.
    int32_t balance = 0;
    uint8_t changed = 0;

private:
    std::vector<std::unique_ptr<CPurchase>> items;
};
