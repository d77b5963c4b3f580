/*
 * Caches entries under a grid cell and level, or under an owner and leaf, each with a chain of
 * blocks from a common pool. A hash picks one slot per key and a slot holds one entry, so a new
 * key replaces whatever was in its slot. Entries in use form a list by recency, from whose old end
 * Insert evicts when entries or blocks run out; unused entries and blocks wait in free lists.
 * Reset must run once before anything can be stored, and the lookups and insertions are refused
 * off the main thread.
 */
#include "engine/physics/ColTriangleCache_Z.h"

#include "engine/kernel/Log_Z.h"
#include "engine/kernel/MainThread.h"

namespace {

constexpr uint32_t kColCacheLog = 1;
// A word of the cache that nothing reads; the reset gives it the last entry index.
constexpr int32_t kColCacheLastIndex = ColTriangleCache_Z::kEntryCount - 1;

bool ColCacheOnMainThread(const char* operation)
{
    if (OnMainThread())
        return true;
    LogF(kColCacheLog, 0, ">? ColTriangleCache_Z::%s: called off the main thread, refused", operation);
    return false;
}

} // namespace

uint32_t ColTriangleCache_Z::Slot(int32_t x, int32_t z, uint32_t level)
{
    const uint32_t ux = static_cast<uint32_t>(x);
    const uint32_t uz = static_cast<uint32_t>(z);
    // Negative coordinates wrap as unsigned values: x -1 with z 0 falls in the last slot of its
    // level. Both masks need kSlotsPerLevel and kLevels to be powers of two.
    return ((ux + 64u * uz + ((uz >> 6) & 63u)) & (kSlotsPerLevel - 1)) + kSlotsPerLevel * (level & (kLevels - 1));
}

void ColTriangleCache_Z::Reset()
{
    if (!ColCacheOnMainThread("Reset"))
        return;
    slots.assign(kSlotCount, kEmptySlot);  // same size after the first reset: no reallocation
    if (blocks.size() != static_cast<size_t>(kBlockCount))
        blocks.assign(kBlockCount, Block{});
    for (int32_t i = 0; i < kBlockCount; ++i)
        blocks[static_cast<size_t>(i)].next = i + 1 < kBlockCount ? i + 1 : -1;
    freeBlockCount = kBlockCount;
    freeBlockHead = 0;
    if (entries.size() != static_cast<size_t>(kEntryCount))
        entries.assign(kEntryCount, Entry{});
    for (int32_t i = 0; i < kEntryCount; ++i) {
        Entry& e = entries[static_cast<size_t>(i)];
        // A first block of -1 marks an entry as unused; Find, DropOwner and Evict rely on it.
        e.firstBlock = -1;
        e.owner = nullptr;
        // While an entry is unused, older serves as the free list's link, with -1 at the end.
        // Links and block indices are stored in 16 signed bits, which limits both counts to 32768.
        e.older = static_cast<int16_t>(i + 1 < kEntryCount ? i + 1 : -1);
    }
    mostRecent = leastRecent = -1;
    freeEntryHead = 0;
    statistics = Statistics{};
    lastIndex = kColCacheLastIndex;
}

ColTriangleCache_Z::Entry* ColTriangleCache_Z::Find(int32_t x, int32_t z, uint32_t level)
{
    if (!ColCacheOnMainThread("Find") || slots.empty())
        return nullptr;
    const uint16_t index = slots[Slot(x, z, level)];
    if (index == kEmptySlot)
        return nullptr;
    Entry& e = entries[index];
    // Different keys can share a slot, so the full key is compared. An owned entry is never
    // returned here, even when its numbers match.
    if (e.x != x || e.z != z || e.level != level || e.owner != nullptr || e.firstBlock == -1) {
        ++statistics.lookupCollisions;
        return nullptr;
    }
    Unlink(index);
    LinkMostRecent(index);
    return &e;
}

ColTriangleCache_Z::Entry* ColTriangleCache_Z::Insert(int32_t blockCount, int32_t x, int32_t z, uint32_t level)
{
    if (!ColCacheOnMainThread("Insert") || slots.empty() || blockCount < 1 || blockCount > kBlockCount)
        return nullptr;
    const uint32_t s = Slot(x, z, level);
    // Evicting the slot's occupant also puts an entry on the free list, so the least recent one
    // has to go only when the slot was empty and no entry is free.
    if (slots[s] != kEmptySlot)
        Evict(slots[s]);
    else if (freeEntryHead == -1 && Evict(leastRecent))
        ++statistics.entryEvictions;
    const int32_t index = freeEntryHead;
    if (index == -1)
        return nullptr;
    Entry& e = entries[static_cast<size_t>(index)];
    // The free list's head is moved on first, because LinkMostRecent overwrites older.
    freeEntryHead = e.older;
    slots[s] = static_cast<uint16_t>(index);
    LinkMostRecent(index);
    e.x = x;
    e.z = z;
    e.level = static_cast<uint8_t>(level);
    e.stamp = kNoStamp;
    e.owner = nullptr;
    int32_t head = AllocateChain(blockCount);
    if (head == -1) {
        // With 5 blocks wanted and 3 free, the shortfall grows by 2, and the oldest entries then
        // go one by one until 5 are free. The new entry has no chain yet, so Evict refuses it and
        // the loop ends there at the latest.
        statistics.blockShortfall += static_cast<uint32_t>(blockCount) - freeBlockCount;
        // The new entry is the most recent one, so the walk from the old end reaches it last,
        // and only once every other chain is gone, when the blocks suffice.
        while (head == -1 && Evict(leastRecent))
            head = AllocateChain(blockCount);
    }
    if (head == -1) {
        // Only a count above the whole cache could get here; the entry goes back unused.
        slots[s] = kEmptySlot;
        Unlink(index);
        e.older = static_cast<int16_t>(freeEntryHead);
        freeEntryHead = index;
        return nullptr;
    }
    // The blocks are only relinked, not cleared: they still hold what their last user left in
    // them.
    e.firstBlock = static_cast<int16_t>(head);
    return &e;
}

namespace {

/// The row key of an owner: its address folded into 32 bits (the entry keeps the address).
int32_t OwnerRow(const void* owner)
{
    // Address 0x1234567890 gives 0x23456789 ^ 0x1 = 0x23456788. The shift by 36 needs a 64-bit
    // uintptr_t.
    const auto bits = reinterpret_cast<uintptr_t>(owner);
    return static_cast<int32_t>(static_cast<uint32_t>(bits >> 4) ^ static_cast<uint32_t>(bits >> 36));
}

} // namespace

ColTriangleCache_Z::Entry* ColTriangleCache_Z::FindOwned(const void* owner, int32_t leaf)
{
    if (!ColCacheOnMainThread("FindOwned") || slots.empty() || owner == nullptr)
        return nullptr;
    const uint16_t index = slots[Slot(leaf, OwnerRow(owner), kOwnedLevel)];
    if (index == kEmptySlot)
        return nullptr;
    Entry& e = entries[index];
    // Two owners can fold to the same row, so the address itself is compared; the row in z then
    // needs no check.
    if (e.owner != owner || e.x != leaf || e.level != kOwnedLevel || e.firstBlock == -1) {
        ++statistics.lookupCollisions;
        return nullptr;
    }
    Unlink(index);
    LinkMostRecent(index);
    return &e;
}

ColTriangleCache_Z::Entry* ColTriangleCache_Z::InsertOwned(int32_t blockCount, const void* owner, int32_t leaf)
{
    if (owner == nullptr)
        return nullptr;
    Entry* e = Insert(blockCount, leaf, OwnerRow(owner), kOwnedLevel);
    // Insert leaves the owner null, so it is set here; until then FindOwned would not match the
    // entry.
    if (e != nullptr)
        e->owner = owner;
    return e;
}

// Must run before an owner's address can be used again, or a new object there would find the old
// one's entries. Entries have no list per owner, so all are scanned; Evict changes links but moves
// no entry, which keeps the walk by index valid.
void ColTriangleCache_Z::DropOwner(const void* owner)
{
    if (owner == nullptr || slots.empty() || !OnMainThread())
        return;
    for (int32_t i = 0; i < kEntryCount; ++i)
        if (entries[static_cast<size_t>(i)].owner == owner && entries[static_cast<size_t>(i)].firstBlock != -1)
            Evict(i);
}

bool ColTriangleCache_Z::Evict(int32_t index)
{
    if (index < 0)
        return false;
    Entry& e = entries[static_cast<size_t>(index)];
    if (e.firstBlock == -1)
        return false;
    // The slot is worked out again from the stored key, so x, z and level must not change while
    // the entry is in use.
    slots[Slot(e.x, e.z, e.level)] = kEmptySlot;
    FreeChain(e.firstBlock);
    e.firstBlock = -1;
    e.owner = nullptr;
    Unlink(index);
    // Only after Unlink, which still needs older to join the neighbours.
    e.older = static_cast<int16_t>(freeEntryHead);
    freeEntryHead = index;
    return true;
}

int32_t ColTriangleCache_Z::AllocateChain(int32_t n)
{
    // With n at least 1, this check keeps the walk below from running past the end of the free
    // list.
    if (static_cast<uint32_t>(n) > freeBlockCount)
        return -1;
    const int32_t head = freeBlockHead;
    int32_t last = head;
    for (int32_t i = 1; i < n; ++i)
        last = blocks[static_cast<size_t>(last)].next;
    // From a free list 0, 1, 2, 3 a request for 3 returns 0, ends the chain at block 2 and leaves
    // 3 as the head. Taking all the blocks leaves -1.
    freeBlockHead = blocks[static_cast<size_t>(last)].next;
    blocks[static_cast<size_t>(last)].next = -1;
    freeBlockCount -= static_cast<uint32_t>(n);
    return head;
}

void ColTriangleCache_Z::FreeChain(int32_t head)
{
    // The head must be a real block, since the count starts at 1. The walk finds the chain's end,
    // so that the whole chain goes in front of the free list in one step.
    int32_t last = head;
    uint32_t length = 1;
    while (blocks[static_cast<size_t>(last)].next != -1) {
        last = blocks[static_cast<size_t>(last)].next;
        ++length;
    }
    blocks[static_cast<size_t>(last)].next = freeBlockHead;
    freeBlockHead = head;
    freeBlockCount += length;
}

void ColTriangleCache_Z::Unlink(int32_t index)
{
    Entry& e = entries[static_cast<size_t>(index)];
    // A missing neighbour means the entry is at that end of the list, so the end itself moves;
    // removing the only entry sets both ends to -1.
    if (e.older != -1)
        entries[static_cast<size_t>(e.older)].newer = e.newer;
    else
        leastRecent = e.newer;
    if (e.newer != -1)
        entries[static_cast<size_t>(e.newer)].older = e.older;
    else
        mostRecent = e.older;
    e.older = e.newer = -1;
}

void ColTriangleCache_Z::LinkMostRecent(int32_t index)
{
    Entry& e = entries[static_cast<size_t>(index)];
    // The entry must be out of both lists by now, as its old links are overwritten.
    e.older = static_cast<int16_t>(mostRecent);
    e.newer = -1;
    if (mostRecent != -1)
        entries[static_cast<size_t>(mostRecent)].newer = static_cast<int16_t>(index);
    else
        leastRecent = index;
    mostRecent = index;
}
