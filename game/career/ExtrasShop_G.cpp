#include "game/career/ExtrasShop_G.h"

void ExtrasShop_G::BuyAllOfKind(int32_t kind)
{
    for (Purchase& purchase : purchases) {
        if (purchase.kind == kind)
            purchase.bought = 1;
    }
    changed = 1;
}

int32_t ExtrasShop_G::FindByNameKey(uint32_t key) const
{
    for (size_t i = 0; i < purchases.size(); ++i)
        if (purchases[i].nameKey == key)
            return static_cast<int32_t>(i);
    return -1;
}

bool ExtrasShop_G::IsItemUnlocked(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < purchases.size() && purchases[static_cast<size_t>(index)].locked == 0;
}

void ExtrasShop_G::UnlockItem(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= purchases.size())
        return;
    purchases[static_cast<size_t>(index)].locked = 0;
    changed = 1;
}
