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
    };

    void Add(const Purchase& purchase) { purchases.push_back(purchase); }
    /// Marks every purchase of that kind bought, without paying; the shop is
    /// marked changed.
    void BuyAllOfKind(int32_t kind);
    const std::vector<Purchase>& Purchases() const { return purchases; }

    /// The shop's first balance field.
    int32_t balance = 0;
    uint8_t changed = 0;

private:
    std::vector<Purchase> purchases;
};
