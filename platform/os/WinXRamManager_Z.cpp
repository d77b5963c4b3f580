/*
 * Manages one memory pool through a fixed array of records, each linked either into the used list,
 * kept in address order, or into the free chain. Alloc moves a record from the chain to the list
 * and Free moves it back; callers hold record numbers and ask for the address. SetLastUse stamps a
 * block with a frame number, and Update runs Evict, which compares those stamps with the current
 * frame and tells owners of idle blocks to drop them.
 */
#include "platform/os/WinXRamManager_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"

#include <cstdlib>
#include <cstring>
#include <new>

// A failed allocation leaves pool null instead of throwing, and Alloc then refuses every request.
WinXRamManager_Z::WinXRamManager_Z() : pool(new (std::nothrow) uint8_t[kPoolBytes])
{
    // Chains the records 0, 1, 2 and so on up to 363, which ends the chain; freeHead starts at 0.
    for (uint16_t i = 0; i < kRecordCount; ++i)
        blocks[i].next = i + 1 < kRecordCount ? static_cast<uint16_t>(i + 1) : kNoRecord;
}

WinXRamManager_Z::~WinXRamManager_Z() = default;

bool WinXRamManager_Z::Init()
{
    return true;
}

void WinXRamManager_Z::Shutdown()
{
    // With the pool gone Alloc returns kNoRecord, and with the used list empty Free returns early.
    pool.reset();
    usedBytes = 0;
    usedHead = kNoRecord;
}

// Inserts a record between two neighbours in address order. kNoRecord as after makes it the new
// head, and as before makes it the last.
void WinXRamManager_Z::Link(uint16_t record, uint16_t after, uint16_t before)
{
    Block& block = blocks[record];
    block.prev = after;
    block.next = before;
    if (after == kNoRecord)
        usedHead = record;
    else
        blocks[after].next = record;
    if (before != kNoRecord)
        blocks[before].prev = record;
}

uint16_t WinXRamManager_Z::Alloc(uint32_t size, Handle_Z owner, uint32_t tag)
{
    // The size is checked before rounding, so the addition below cannot overflow. The pool is a
    // multiple of 32 bytes, so a rounded size still fits it.
    if (size == 0 || size > kPoolBytes || freeHead == kNoRecord || !pool)
        return kNoRecord;
    // Rounds up to whole granules: 33 becomes 64, while 32 stays 32.
    size = (size + kGranule - 1) & ~(kGranule - 1);
    uint8_t* const base = pool.get();
    uint8_t* const end = base + kPoolBytes;
    // First fit in address order: before the first block, between two, or after the last.
    uint16_t after = kNoRecord;
    uint16_t before = usedHead;
    uint8_t* place = base;
    while (true) {
        uint8_t* const limit = before == kNoRecord ? end : blocks[before].address;
        // The gap runs from the end of the previous block to the start of the next. With blocks at
        // 0–63 and 128–191, a request for 64 finds no room at 0 and takes offset 64.
        if (static_cast<size_t>(limit - place) >= size)
            break;
        if (before == kNoRecord)
            return kNoRecord;
        after = before;
        place = blocks[before].address + blocks[before].size;
        before = blocks[before].next;
    }
    const uint16_t record = freeHead;
    // The chain's next link must be read before the record is overwritten below.
    freeHead = blocks[record].next;
    Block& block = blocks[record];
    block = Block{kNeverUsed, owner, tag, place, size, 1, kNoRecord, kNoRecord};
    Link(record, after, before);
    usedBytes += size;
    return record;
}

uint8_t* WinXRamManager_Z::GetAddress(uint16_t record)
{
    return record < kRecordCount && blocks[record].inUse ? blocks[record].address : nullptr;
}

uint32_t WinXRamManager_Z::GetSize(uint16_t record)
{
    return record < kRecordCount && blocks[record].inUse ? blocks[record].size : 0;
}

void WinXRamManager_Z::Free(uint16_t record)
{
    // A record that is not in use is never unlinked twice.
    if (record >= kRecordCount || usedHead == kNoRecord || !blocks[record].inUse)
        return;
    Block& block = blocks[record];
    if (block.prev == kNoRecord)
        usedHead = block.next;
    else
        blocks[block.prev].next = block.next;
    if (block.next != kNoRecord)
        blocks[block.next].prev = block.prev;
    usedBytes -= block.size;
    block.inUse = 0;
    block.prev = kNoRecord;
    // The freed record goes to the front of the chain, so the next Alloc reuses it first.
    block.next = freeHead;
    freeHead = record;
    if (lowestFreed == kNoRecord || record < lowestFreed)
        lowestFreed = record;
}

void WinXRamManager_Z::SetLastUse(uint16_t record, uint32_t frame)
{
    if (record < kRecordCount && blocks[record].inUse)
        blocks[record].lastUse = frame;
}

// The caller owns the copy and releases it with std::free. Copying counts as a use and so delays
// eviction.
uint8_t* WinXRamManager_Z::CopyOut(uint16_t record)
{
    if (record >= kRecordCount || !blocks[record].inUse)
        return nullptr;
    auto* copy = static_cast<uint8_t*>(std::malloc(blocks[record].size));
    if (!copy)
        return nullptr;
    std::memcpy(copy, blocks[record].address, blocks[record].size);
    SetLastUse(record, gData.frameCounter);
    return copy;
}

void WinXRamManager_Z::CopyToSound(uint8_t* destination, const uint8_t* source, uint32_t size)
{
    std::memcpy(destination, source, size);
}

void WinXRamManager_Z::CopyFromSound(const uint8_t* source, uint8_t* destination, uint32_t size)
{
    std::memcpy(destination, source, size);
}

void WinXRamManager_Z::Update(float)
{
    Evict(gData.frameCounter);
}

void WinXRamManager_Z::Evict(uint32_t frame)
{
    for (uint16_t record = usedHead; record != kNoRecord;) {
        Block& block = blocks[record];
        // Saved first, because dropping the memory may free this block, and Free turns its next
        // into a free-chain link.
        const uint16_t next = block.next;
        // A block never stamped is not evicted. The unsigned difference also holds when the frame
        // counter wraps: a block used at frame 100 is due from frame 111.
        if (!block.owner.IsNull() && block.lastUse != kNeverUsed && frame - block.lastUse >= kEvictionFrames) {
            ClassManager_Z* classes = gData.classManager;
            const HandleManager_Z::Entry* entry = classes ? classes->FindEntry(block.owner) : nullptr;
            if (entry && (entry->flags & HandleManager_Z::kEntrySoundMemory)) {
                // The owner keeps its data elsewhere; forgetting the record first keeps the
                // handle table from freeing the block a second time.
                BaseObject_Z* owner = classes->Resolve(block.owner);
                classes->SetSoundSlot(block.owner, HandleManager_Z::kNoSoundSlot);
                if (owner)
                    owner->DropSoundMemory();
            }
            // Clears the stamp so that the owner is not asked again on every pass until the block
            // is next used.
            block.lastUse = kNeverUsed;
        }
        record = next;
    }
}
