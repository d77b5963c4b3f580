/*
 * Shares a fixed pool of geometry slots among height field cells in recency order. An entry names
 * its cell and the cell's CellSlot names the entry; a hit needs both to agree. Two sentinel links
 * past the entries close the list, so unlinking and inserting need no end cases.
 */
#include "engine/physics/HeightFieldCache_Z.h"

#include "engine/kernel/Globals.h"

HeightFieldCache_Z::HeightFieldCache_Z() : storage(static_cast<size_t>(kEntryCount) * kEntryUnits)
{
    links[kHead] = {kHead, kTail};
    links[kTail] = {kHead, kTail};
    // Every entry starts in the list, in slot order from the least recently used end.
    for (uint16_t slot = 0; slot < kEntryCount; ++slot)
        InsertAfterHead(slot);
}

void HeightFieldCache_Z::Unlink(uint16_t slot)
{
    links[links[slot].previous].next = links[slot].next;
    links[links[slot].next].previous = links[slot].previous;
}

void HeightFieldCache_Z::InsertAfterHead(uint16_t slot)
{
    const uint16_t first = links[kHead].next;
    links[slot] = {kHead, first};
    links[first].previous = slot;
    links[kHead].next = slot;
}

void HeightFieldCache_Z::Free(uint16_t slot)
{
    Entry& entry = entries[slot];
    if (entry.owner != nullptr)
        entry.owner->CellSlot(entry.patch, entry.cell) = kNone;
    entry = Entry{};
}

Vec4f* HeightFieldCache_Z::Fetch(HeightFieldCacheOwner& owner, uint32_t patch, uint32_t cell, bool& built)
{
    uint16_t& slot = owner.CellSlot(patch, cell);
    built = false;
    // A slot number left over from an entry since given to another cell fails this comparison and
    // counts as a miss.
    if (slot >= kEntryCount || entries[slot].owner != &owner || entries[slot].patch != patch ||
        entries[slot].cell != cell) {
        const uint16_t taken = LeastRecentlyUsed();
        // Free comes before slot is written, because it stores kNone in the evicted cell's slot.
        Free(taken);
        entries[taken] = Entry{&owner, patch, cell};
        slot = taken;
        built = true;
    }
    Unlink(slot);
    InsertAfterHead(slot);
    return &storage[static_cast<size_t>(slot) * kEntryUnits];
}

void HeightFieldCache_Z::DropOwner(const HeightFieldCacheOwner* owner)
{
    // The departing owner is only compared by address; its CellSlot is not called.
    for (Entry& entry : entries)
        if (entry.owner == owner)
            entry = Entry{};
}

void HeightFieldCache_Z::InvalidateAll()
{
    for (uint16_t slot = 0; slot < kEntryCount; ++slot)
        Free(slot);
}

HeightFieldCache_Z& HeightFieldCache_Z::Shared()
{
    if (gData.heightFieldCache == nullptr)
        gData.heightFieldCache = new HeightFieldCache_Z();
    return *gData.heightFieldCache;
}
