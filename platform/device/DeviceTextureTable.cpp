/*
 * Tracks used indices as bits, 32 to a word, beside the array of entries. Allocate grows both
 * together, Free only clears a bit, and Entry checks that bit, so a freed entry can't be reached
 * through it. Minimize and Clear are what shrink the storage.
 */
#include "platform/device/DeviceTextureTable.h"

int32_t DeviceTextureTable::Allocate()
{
    int32_t index = 0;
    while (index < entryCount && IsUsed(index))
        ++index;
    // With no gap the scan ends at entryCount, so 32767 used entries give index 32767 and the
    // table refuses to grow.
    if (index >= kMaxEntries)
        return -1;
    if (index == entryCount) {
        entries.AddZeroed();
        ++entryCount;
        // Index 32 is the first to need word 1.
        while (usedBits.GetCount() <= static_cast<uint32_t>(index) / 32)
            usedBits.Add(0u);
    }
    entries[static_cast<uint32_t>(index)] = DeviceTextureEntry{};
    usedBits[static_cast<uint32_t>(index) / 32] |= 1u << (index % 32);
    ++usedCount;
    return index;
}

void DeviceTextureTable::Free(int32_t index)
{
    // A repeated or out-of-range Free stops here, which keeps usedCount equal to the number of set
    // bits.
    if (!IsUsed(index))
        return;
    usedBits[static_cast<uint32_t>(index) / 32] &= ~(1u << (index % 32));
    --usedCount;
}

bool DeviceTextureTable::IsUsed(int32_t index) const
{
    return index >= 0 && index < entryCount && (usedBits[static_cast<uint32_t>(index) / 32] >> (index % 32) & 1u) != 0;
}

DeviceTextureEntry* DeviceTextureTable::Entry(int32_t index)
{
    return IsUsed(index) ? &entries[static_cast<uint32_t>(index)] : nullptr;
}

const DeviceTextureEntry* DeviceTextureTable::Entry(int32_t index) const
{
    return IsUsed(index) ? &entries[static_cast<uint32_t>(index)] : nullptr;
}

void DeviceTextureTable::Minimize()
{
    int32_t highest = entryCount - 1;
    while (highest >= 0 && !IsUsed(highest))
        --highest;
    if (highest < 0) {
        Clear();
        return;
    }
    entryCount = highest + 1;
    entries.SetCount(static_cast<uint32_t>(entryCount), false);
    usedBits.SetCount(static_cast<uint32_t>(entryCount) / 32 + 1, false);
    entries.ShrinkToFit();
    usedBits.ShrinkToFit();
}

void DeviceTextureTable::Clear()
{
    entries.Realloc(0);
    usedBits.Realloc(0);
    entryCount = 0;
    usedCount = 0;
}
