#pragma once

#include <cstdint>
#include <vector>

/// The extras shop: the purchases the extras definitions list, each with its
/// kind and whether it is bought, the shop's balance and a changed flag that
/// tells the save to write it again. In its least form the purchases carry only
/// kind and bought byte. Main thread.
class ExtrasShop_G {
public:
    static constexpr int32_t kKindA = 16;
    static constexpr int32_t kKindB = 32;
    static constexpr int32_t kKindC = 64;

    struct Purchase {
        int32_t kind = 0;
        uint8_t bought = 0;
        /// The key of the item's name, by which the unlock rules find it.
        uint32_t nameKey = 0;
        /// Cleared by the item's unlock (a PURCHASE unlock rule).
        uint8_t locked = 1;
    };

    void Add(const Purchase& purchase) { purchases.push_back(purchase); }
    /// Marks every purchase of that kind bought, without paying; the shop is
    /// marked changed.
    void BuyAllOfKind(int32_t kind);
    const std::vector<Purchase>& Purchases() const { return purchases; }
    /// The index of the first item whose name has that key; -1 when none.
    int32_t FindByNameKey(uint32_t key) const;
    /// Whether the item at index is unlocked; false out of range.
    bool IsItemUnlocked(int32_t index) const;
    /// Unlocks the item at index (the shop is marked changed); nothing out of range.
    void UnlockItem(int32_t index);

    /// The shop's first balance field.
    int32_t balance = 0;
    uint8_t changed = 0;

private:
    std::vector<Purchase> purchases;
};
