#pragma once

#include "engine/collision/ColTriangle.h"

#include <cstdint>
#include <vector>

/// The process-wide cache of collision triangles built on demand: cells keyed by (x, z, level)
/// in a direct-mapped slot table (4 levels of 8192 slots, one cell per slot), each cell owning a
/// chain of triangle blocks, and the cells in a use list so that the least recently used one
/// gives way when entries or blocks run out. The generated terrain, the height fields and the
/// level geometry share it, each with keys of its own; the meshes' collision trees keep each
/// leaf's world triangles under (owner object, leaf) entries, stamped with the hash of the
/// matrix they were built with. One object in gData.colTriangleCache.
/// No lock: main thread only; the operations refuse other threads with a log line.
class ColTriangleCache_Z {
public:
    static constexpr uint32_t kSlotsPerLevel = 8192;
    static constexpr uint32_t kLevels = 4;
    static constexpr uint32_t kSlotCount = kSlotsPerLevel * kLevels;
    static constexpr int32_t kBlockCount = 1024;
    static constexpr int32_t kEntryCount = 1024;
    static constexpr uint16_t kEmptySlot = 0xFFFF;
    /// The level of the entries keyed by an owner object (they share the slots of level 0).
    static constexpr uint32_t kOwnedLevel = kLevels;
    /// The stamp of an entry that no one has filled yet.
    static constexpr uint32_t kNoStamp = 0xFFFFFFFFu;

    /// One triangle of a cell's chain and the index of the next block (-1 at the end).
    struct Block {
        ColTriangle triangle;
        int32_t next;
    };
    /// A cached cell. A free entry has no first block and links the free chain through older.
    struct Entry {
        int32_t x;
        int32_t z;
        uint32_t stamp;             ///< the filler's stamp; kNoStamp when new
        int16_t firstBlock;
        uint8_t level;
        uint8_t spareByte;
        int16_t older;
        int16_t newer;
        const void* owner;          ///< the object of an owned entry; null for cells
    };
    static_assert(sizeof(Block) == 288);

    /// Counters of the cache's troubles.
    struct Statistics {
        uint32_t lookupCollisions = 0;   ///< a Find met another cell in its slot
        uint32_t entryEvictions = 0;     ///< cells evicted for want of a free entry
        uint32_t blockShortfall = 0;     ///< blocks missing when chains were allocated
        uint32_t spare = 0;
    };

    /// Made ready for use at once: a cache without its storage would answer every lookup with
    /// nothing, and everything that collides through it would fall through the ground.
    ColTriangleCache_Z() { Reset(); }
    virtual ~ColTriangleCache_Z() = default;

    /// The slot of a cell: bits 6 to 11 of z (as unsigned) stir the row into the 8192 slots.
    static uint32_t Slot(int32_t x, int32_t z, uint32_t level);

    /// Empties the cache: every slot empty, every block and entry free in index order. The
    /// storage is allocated once and kept between resets.
    void Reset();
    /// The cell (x, z, level), moved to the most recently used end; null when not cached.
    Entry* Find(int32_t x, int32_t z, uint32_t level);
    /// A new cell (x, z, level) whose chain holds blockCount blocks (at most kBlockCount),
    /// evicting what stands in the way; null only off the main thread or for an impossible
    /// count.
    Entry* Insert(int32_t blockCount, int32_t x, int32_t z, uint32_t level);
    /// The entry of (owner, leaf) and a new one of blockCount blocks, as Find and Insert.
    Entry* FindOwned(const void* owner, int32_t leaf);
    Entry* InsertOwned(int32_t blockCount, const void* owner, int32_t leaf);
    /// Gives back every entry of the owner (an object that goes away or changes its triangles),
    /// so that another object at the same address never finds them.
    void DropOwner(const void* owner);
    Block& BlockAt(int32_t index) { return blocks[static_cast<size_t>(index)]; }
    const Block& BlockAt(int32_t index) const { return blocks[static_cast<size_t>(index)]; }

    uint16_t SlotValue(uint32_t slot) const { return slots[slot]; }
    const Entry& EntryAt(int32_t index) const { return entries[static_cast<size_t>(index)]; }
    uint32_t FreeBlocks() const { return freeBlockCount; }
    int32_t FreeBlockHead() const { return freeBlockHead; }
    int32_t FreeEntryHead() const { return freeEntryHead; }
    int32_t MostRecent() const { return mostRecent; }
    int32_t LeastRecent() const { return leastRecent; }
    int32_t LastIndex() const { return lastIndex; }
    const Statistics& Stats() const { return statistics; }
    bool Allocated() const { return !slots.empty(); }

private:
    bool Evict(int32_t entry);
    int32_t AllocateChain(int32_t n);
    void FreeChain(int32_t head);
    void Unlink(int32_t entry);
    void LinkMostRecent(int32_t entry);

    uint32_t freeBlockCount = 0;
    int32_t freeBlockHead = -1;
    std::vector<Block> blocks;
    std::vector<uint16_t> slots;
    int32_t mostRecent = -1;
    int32_t leastRecent = -1;
    int32_t freeEntryHead = -1;
    std::vector<Entry> entries;
    int32_t lastIndex = 0;
    Statistics statistics;
};
