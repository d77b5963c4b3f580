#pragma once

#include "engine/render/RenderPackets.h"

#include <cstdint>

/// The per-frame storage of one packet class: blocks of a fixed capacity that are filled in order
/// and never move, so a packet's address stays valid until the next Reset. Reset keeps every
/// block header and its storage, so the blocks that the busiest frame needed stay allocated until
/// the pool is destroyed and a steady frame takes no memory from the heap. Owned by a
/// PacketPoolSet; main thread.
class PacketPool {
public:
    /// The block table grows by this many entries at a time.
    static constexpr uint32_t kTableGrowth = 16;
    /// A block whose capacity would pass the 14-bit spare field of its header gives its storage
    /// back at Reset instead of keeping it.
    static constexpr uint32_t kMaxSpare = 16383;

    /// capacity must be a power of two.
    PacketPool(PacketClass packetClass, uint32_t blockCapacity);
    ~PacketPool();
    PacketPool(const PacketPool&) = delete;
    PacketPool& operator=(const PacketPool&) = delete;

    /// A new packet of the pool's class, constructed in place after the last one.
    ObjConstant_Z* Alloc();
    /// Every block becomes empty again, its storage kept; no packet destructor runs.
    void Reset();

    uint32_t GetUsedBlocks() const { return usedBlocks; }
    uint32_t GetBlockCapacity() const { return uint32_t{blockMask} + 1u; }
    uint32_t GetPacketSize() const { return packetClass.size; }
    /// Block tables, headers and storage taken from the heap since construction.
    uint32_t GetHeapAllocations() const { return heapAllocations; }

private:
    struct Block {
        uint32_t count = 0;
        uint32_t spare = 0;
        unsigned char* storage = nullptr;
    };

    void OpenBlock();
    void GrowTable();
    void GiveStorage(Block& block);
    static void FreeStorage(Block& block);

    uint32_t usedBlocks = 0;
    uint32_t freeEntries = 0;
    uint16_t blockShift = 0;
    uint16_t blockMask = 0;
    Block** table = nullptr;
    PacketClass packetClass;
    uint32_t heapAllocations = 0;
};
