/*
 * Hands out numbered slots from a vector of contexts and marks the taken ones in a separate bit
 * set, 32 slots to a word. Adding and removing keep the bits, the used count and the bound above
 * the highest used slot in step, and iteration and trimming rely on that bound.
 */
#include "engine/kernel/InputContext.h"

bool InputContextTable::IsUsed(int32_t slot) const
{
    if (slot < 0 || static_cast<size_t>(slot) >= entries.size())
        return false;
    return (usedBits[static_cast<size_t>(slot) / 32] >> (slot % 32) & 1u) != 0;
}

void InputContextTable::SetUsed(int32_t slot, bool used)
{
    const size_t word = static_cast<size_t>(slot) / 32;
    if (usedBits.size() <= word)
        usedBits.resize(word + 1, 0u);
    const uint32_t bit = 1u << (slot % 32);
    usedBits[word] = used ? usedBits[word] | bit : usedBits[word] & ~bit;
}

void InputContextTable::RecountSlots()
{
    slotCount = 0;
    for (int32_t slot = static_cast<int32_t>(entries.size()) - 1; slot >= 0; --slot) {
        if (IsUsed(slot)) {
            slotCount = slot + 1;
            return;
        }
    }
}

int32_t InputContextTable::Add()
{
    int32_t slot = 0;
    while (static_cast<size_t>(slot) < entries.size() && IsUsed(slot))
        ++slot;
    // Growing can move the entries, so a reference from operator[] must not be held across Add.
    if (static_cast<size_t>(slot) == entries.size())
        entries.emplace_back();
    // Remove clears only the actions, so a reused slot still carries its old pad and active byte
    // until this line.
    entries[static_cast<size_t>(slot)] = InputContext{};
    SetUsed(slot, true);
    ++usedCount;
    if (slot + 1 > slotCount)
        slotCount = slot + 1;
    return slot;
}

bool InputContextTable::Remove(int32_t slot)
{
    if (!IsUsed(slot))
        return false;
    entries[static_cast<size_t>(slot)].actions = {};
    SetUsed(slot, false);
    --usedCount;
    // The freed slot may have been the highest: with 0 and 5 in use, removing 5 drops slotCount
    // from 6 to 1.
    RecountSlots();
    return true;
}

int32_t InputContextTable::NextUsed(int32_t from) const
{
    for (int32_t slot = from < 0 ? 0 : from; slot < slotCount; ++slot) {
        if (IsUsed(slot))
            return slot;
    }
    return -1;
}

void InputContextTable::Compact()
{
    entries.resize(static_cast<size_t>(slotCount));
    entries.shrink_to_fit();
    // Rounds up to whole words: 33 slots need 2, 32 need 1.
    usedBits.resize((static_cast<size_t>(slotCount) + 31) / 32);
    usedBits.shrink_to_fit();
}
