/*
 * Keeps the shop's items in a vector and reaches them by position or by name key. Append stores
 * each item's index in the item itself, and the key lookup hands that number back for At to
 * resolve, so items must keep their places. Both unlock methods raise the changed flag.
 */
#include "game/career/ExtrasShop_G.h"

int32_t ExtrasShop_G::Append(std::unique_ptr<CPurchase> item)
{
    item->listPosition = Count();
    items.push_back(std::move(item));
    return Count() - 1;
}

CPurchase* ExtrasShop_G::At(int32_t position) const
{
    return position >= 0 && position < Count() ? items[static_cast<size_t>(position)].get() : nullptr;
}

CPurchase* ExtrasShop_G::FindPurchase(NameKey_Z key) const
{
    return At(FindByNameKey(key));
}

int32_t ExtrasShop_G::FindByNameKey(NameKey_Z key) const
{
    for (const std::unique_ptr<CPurchase>& item : items)
        if (item->nameKey == key)
            return item->listPosition;
    return -1;
}

bool ExtrasShop_G::IsItemUnlocked(int32_t position) const
{
    const CPurchase* item = At(position);
    return item != nullptr && item->locked == 0;
}

void ExtrasShop_G::UnlockItem(int32_t position)
{
    // An item that is already unlocked still marks the shop as changed.
    if (CPurchase* item = At(position)) {
        item->SetLocked(0);
        changed = 1;
    }
}

void ExtrasShop_G::UnlockAllOfType(int32_t typeBit)
{
    for (const std::unique_ptr<CPurchase>& item : items)
        if (item->typeBit == typeBit)
            item->SetLocked(0);
    // Both flags are set even when no item has the type bit.
    boughtAll = 1;
    changed = 1;
}
