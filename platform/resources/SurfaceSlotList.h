#pragma once

#include "platform/resources/SurfaceSlotBlock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

/// A list of blocks of one size, the unit of ageing and trimming of the surface slot caches. A
/// slot is addressed across the list as block number x block size + slot in the block, and its owner
/// keeps it in 16 bits: the list holds at most as many blocks as leave every slot below kNoSlot (65
/// of 1000). Blocks are added when every slot is taken and removed only by trimming, from the end.
/// The payload hooks construct a new block's payloads and free them before the block goes. Main thread.
template <class Payload>
class SurfaceSlotList {
public:
    using PayloadHook = std::function<void(Payload&)>;

    SurfaceSlotList(uint16_t blockSize, uint32_t table, PayloadHook initPayload, PayloadHook freePayload)
        : blockSize(blockSize), table(table), initPayload(std::move(initPayload)), freePayload(std::move(freePayload))
    {
    }
    ~SurfaceSlotList() { Clear(); }
    SurfaceSlotList(const SurfaceSlotList&) = delete;
    SurfaceSlotList& operator=(const SurfaceSlotList&) = delete;

    /// A slot for the owner's part, in the first block with a free one, else in a new last block;
    /// kNoSlot, with no block added, when every slot that 16 bits can name is taken.
    uint32_t Take(SurfaceSlotOwner* owner, uint16_t part)
    {
        for (size_t b = 0; b < blocks.size(); ++b) {
            const int32_t index = blocks[b]->Take(owner, part);
            if (index >= 0)
                return static_cast<uint32_t>(b * blockSize + static_cast<size_t>(index));
        }
        if (blocks.size() >= MaxBlocks())
            return SurfaceSlotOwner::kNoSlot;
        AddBlock();
        return static_cast<uint32_t>((blocks.size() - 1) * blockSize +
                                     static_cast<size_t>(blocks.back()->Take(owner, part)));
    }

    /// The owner drew the part of this slot this frame.
    void Use(uint32_t slot) { Slot(slot).age = 0; }
    void Release(uint32_t slot) { BlockOf(slot).Release(static_cast<uint16_t>(slot % blockSize), table); }
    SurfaceSlot& Slot(uint32_t slot) { return BlockOf(slot).Slot(static_cast<uint16_t>(slot % blockSize)); }
    Payload& PayloadOf(uint32_t slot) { return BlockOf(slot).PayloadAt(static_cast<uint16_t>(slot % blockSize)); }

    void Age()
    {
        for (auto& block : blocks)
            block->Age(table);
    }

    void Flush()
    {
        for (auto& block : blocks)
            block->Flush(table);
    }

    /// Drops the entirely free blocks at the end of the list; a last remaining block that is
    /// entirely free goes too and the list is empty again. A free block before a used one stays.
    void Trim()
    {
        while (blocks.size() > 1 && blocks.back()->IsAllFree()) {
            total -= blockSize;
            DropLastBlock();
        }
        if (blocks.size() == 1 && blocks.back()->IsAllFree())
            Clear();
    }

    /// Frees every block: the list is empty, its total and maximum 0.
    void Clear()
    {
        while (!blocks.empty())
            DropLastBlock();
        total = 0;
        maximum = 0;
    }

    /// Adds an empty block at the end, its payloads constructed.
    void AddBlock()
    {
        auto block = std::make_unique<SurfaceSlotBlock<Payload>>(blockSize);
        if (initPayload)
            for (uint16_t i = 0; i < blockSize; ++i)
                initPayload(block->PayloadAt(i));
        blocks.push_back(std::move(block));
        total += blockSize;
        if (total > maximum)
            maximum = total;
    }

    size_t BlockCount() const { return blocks.size(); }
    /// The most blocks whose slots all stay below kNoSlot.
    size_t MaxBlocks() const { return SurfaceSlotOwner::kNoSlot / blockSize; }
    SurfaceSlotBlock<Payload>& Block(size_t index) { return *blocks[index]; }
    uint32_t Total() const { return total; }
    uint32_t Maximum() const { return maximum; }
    uint16_t BlockSize() const { return blockSize; }

private:
    SurfaceSlotBlock<Payload>& BlockOf(uint32_t slot) { return *blocks[slot / blockSize]; }

    void DropLastBlock()
    {
        if (freePayload)
            for (uint16_t i = 0; i < blockSize; ++i)
                freePayload(blocks.back()->PayloadAt(i));
        blocks.pop_back();
    }

    uint16_t blockSize;
    uint32_t table;
    PayloadHook initPayload;
    PayloadHook freePayload;
    std::vector<std::unique_ptr<SurfaceSlotBlock<Payload>>> blocks;
    uint32_t total = 0;         ///< slots in all blocks
    uint32_t maximum = 0;       ///< the largest total since the list was last empty
};
