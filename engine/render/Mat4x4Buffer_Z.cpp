/*
 * Hands out matrices by number from blocks of 1024, with a stack of free slots per block and one
 * stack of free ids for the whole pool. An id maps to one slot in each of two buffers: AllocGrow
 * binds the current one, and GetMatrixInBuffer adds the other when it is first asked for. Block i,
 * chunk i and the slots from i * 1024 belong together, so Grow and Shrink add and remove blocks
 * and chunks in pairs, at the end.
 */
#include "engine/render/Mat4x4Buffer_Z.h"

#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Log_Z.h"

Mat4x4Buffer_Z::Mat4x4Buffer_Z()
{
    blocks.reserve(kBlockEntryStep);
    Grow();
    // A third of the first block's slots as ids, stacked so that id 0 comes off first: the
    // pool takes id 0 and slot 0 for itself, so that 0 can mean "none".
    const uint32_t idCount = static_cast<uint32_t>(capacity) / 3;
    idTable.SetCount(idCount, false, IdSlots{{0, 0}});
    freeIds.SetCount(idCount, false);
    // 1024 / 3 gives 341 ids: entry 0 holds 340 and entry 340, the top, holds 0.
    for (uint32_t i = 0; i < idCount; ++i)
        freeIds[i] = static_cast<uint16_t>(idCount - 1 - i);
    freeIdCount = static_cast<int32_t>(idCount);
    // This must be the first allocation: Grow stacks the lowest slot on top, so Alloc yields slot
    // 0 here.
    idTable[PopFreeId()].slot[bufferIndex] = Alloc();
}

Mat4x4Buffer_Z::~Mat4x4Buffer_Z() = default;

bool Mat4x4Buffer_Z::Grow()
{
    if (blocks.size() >= kMaxBlocks) {
        if (onExhausted)
            onExhausted();
        LogF(kLogChannel, 0, ">? Mat4x4Buffer_Z: %d matrices in use, no slot left", capacity - freeSlotCount);
        return false;
    }
    if (blocks.size() == blocks.capacity())
        blocks.reserve(blocks.size() + kBlockEntryStep);
    std::unique_ptr<Mat4x4[]> block(new Mat4x4[kBlockSize]);
    for (uint32_t i = 0; i < kBlockSize; ++i)
        block[i] = Mat4x4::Identity();
    // Taken before the push, so it is the new block's first slot: the second block gets 1024, and
    // its stack runs from 2047 down to 1024 at the top.
    const uint32_t base = static_cast<uint32_t>(blocks.size()) << kBlockShift;
    blocks.push_back(std::move(block));

    const uint32_t chunkIndex = freeChunks.AddSlot();
    FreeChunk& chunk = freeChunks[chunkIndex];
    chunk.count = kBlockSize;
    for (uint32_t i = 0; i < kBlockSize; ++i)
        chunk.slots[i] = static_cast<uint16_t>(base + kBlockSize - 1 - i);
    capacity = static_cast<int32_t>(blocks.size() * kBlockSize);
    freeSlotCount += kBlockSize;
    return true;
}

uint16_t Mat4x4Buffer_Z::Alloc()
{
    if (freeSlotCount == 0 && !Grow())
        return 0;
    const uint32_t chunkCount = freeChunks.GetCount();
    // The lowest block with room is used first, which gives the trailing blocks a chance to empty
    // for Shrink.
    for (uint32_t c = 0; c < chunkCount; ++c) {
        FreeChunk& chunk = freeChunks[c];
        if (chunk.count == 0)
            continue;
        const uint16_t slot = chunk.slots[--chunk.count];
        --freeSlotCount;
        *SlotAddress(slot) = Mat4x4::Identity();
        if (capacity - freeSlotCount > peakUse)
            peakUse = capacity - freeSlotCount;
        return slot;
    }
    ENGINE_CHECK(false, "Mat4x4Buffer_Z free slot count disagrees with its chunks");
    return 0;
}

bool Mat4x4Buffer_Z::ExtendIds()
{
    const uint32_t oldSize = idTable.GetCount();
    // Clipped to the 16-bit id range: from 341 ids, 63 full steps reach 64853 and the last adds
    // 683.
    const uint32_t added = kMaxIds - oldSize < kBlockSize ? kMaxIds - oldSize : kBlockSize;
    if (added == 0) {
        LogF(kLogChannel, 0, ">? Mat4x4Buffer_Z: all %u matrix ids in use", kMaxIds);
        return false;
    }
    idTable.SetCount(oldSize + added, false, IdSlots{{0, 0}});
    // Pushed in increasing order, so the highest new id comes off first.
    for (uint32_t i = 0; i < added; ++i)
        PushFreeId(static_cast<uint16_t>(oldSize + i));
    return true;
}

uint16_t Mat4x4Buffer_Z::AllocGrow()
{
    if (freeIdCount == 0 && !ExtendIds())
        return 0;
    const uint16_t slot = Alloc();
    if (slot == 0)
        return 0;
    // Popped only once a slot is in hand, so a failed Alloc loses no id.
    const uint16_t id = PopFreeId();
    idTable[id].slot[bufferIndex] = slot;
    return id;
}

uint16_t Mat4x4Buffer_Z::PopFreeId()
{
    --freeIdCount;
    const uint16_t id = freeIds[static_cast<uint32_t>(freeIdCount)];
    freeIds.SetCount(static_cast<uint32_t>(freeIdCount), true);
    return id;
}

Mat4x4* Mat4x4Buffer_Z::GetMatrixInBuffer(uint16_t id, int32_t buffer)
{
    ENGINE_CHECK(id < idTable.GetCount() && (buffer == 0 || buffer == 1), "matrix id or buffer out of range");
    // The reference stays valid across Alloc, which does not touch the id table. If Alloc fails
    // the entry stays 0, and the next call tries again.
    uint16_t& entry = idTable[id].slot[buffer];
    if (entry == 0) {
        const uint16_t slot = Alloc();
        if (slot == 0)
            return nullptr;
        entry = slot;
    }
    return SlotAddress(entry);
}

void Mat4x4Buffer_Z::PushFreeId(uint16_t id)
{
    freeIds.Add(id);
    ++freeIdCount;
}

void Mat4x4Buffer_Z::ReturnSlot(uint16_t slot)
{
    // The high bits pick the chunk: slot 2050 >> 10 is 2.
    FreeChunk& chunk = freeChunks[slot >> chunkShift];
    chunk.slots[chunk.count++] = slot;
    ++freeSlotCount;
}

void Mat4x4Buffer_Z::Free(uint16_t id)
{
    if (id == 0 || id >= idTable.GetCount())
        return;
    IdSlots& pair = idTable[id];
    // An id holds a slot in at least one buffer while it is handed out; none means it is
    // already free, and pushing it again would hand it out twice.
    if (pair.slot[0] == 0 && pair.slot[1] == 0)
        return;
    for (uint16_t& slot : pair.slot) {
        if (slot != 0)
            ReturnSlot(slot);
        slot = 0;
    }
    PushFreeId(id);
}

// Meant for slots taken straight from Alloc: the id table is not updated, so a slot still bound to
// an id must go back through Free.
void Mat4x4Buffer_Z::FreeSlot(uint16_t slot)
{
    if (slot == 0 || slot >= capacity)
        return;
    ReturnSlot(slot);
}

int32_t Mat4x4Buffer_Z::SlotsOfId(uint16_t id) const
{
    const IdSlots& pair = idTable[id];
    return pair.slot[0] != 0 && pair.slot[1] != 0 ? 2 : 1;
}

void Mat4x4Buffer_Z::Shrink()
{
    // A full stack in the last chunk means that none of its slots is held. With 3072 slots and
    // only the last 1024 free, one pass leaves a capacity of 2048.
    while (blocks.size() > 1 && freeChunks[freeChunks.GetCount() - 1].count == static_cast<int32_t>(kBlockSize)) {
        capacity -= kBlockSize;
        freeSlotCount -= kBlockSize;
        freeChunks.SetCount(freeChunks.GetCount() - 1, true);
        blocks.pop_back();
    }
    peakUse = capacity - freeSlotCount > 0 ? capacity - freeSlotCount : 0;
    freeChunks.ShrinkToFit();
    freeIds.SetCount(static_cast<uint32_t>(freeIdCount), false);
    idTable.ShrinkToFit();
}
