#pragma once

#include <cstdint>

/// Serves allocations, frees and reallocations inside one contiguous region that its owner hands
/// over at Init, without ever asking the system heap again (except for its size-class table when
/// the region is too full to hold a larger one). Ordinary allocations come from the low end and
/// high allocations from the top, so that long-lived and short-lived blocks do not interleave.
/// Free blocks are merged with free neighbours at once and kept in 16 size classes, each sorted by
/// size, largest first.
///
/// Every block starts with an 8-byte header:
///   word 0: bits 1..31 = offset of the previous block / 2 (0: none); bit 0 free, bit 1 mark,
///           bit 2 high (taken from the top);
///   word 1: bits 1..31 = offset of the next block / 2 (the region's size for the last block);
///           bits 0..2 = alignment code c, the payload alignment being 4 << c bytes (4 to 512).
/// Offsets are counted from the region's base, which keeps the header at 8 bytes with 64-bit
/// pointers; blocks lie at multiples of 4, so offset / 4 fits the 29 bits above the flags.
/// A payload that needed padding after its header has the padding count in the word just before
/// it; that count is below 1,024 while a header word is always larger (every block lies at least
/// 1,140 bytes into the region).
///
/// Not locked: its owner calls it from one thread at a time. Sizes in bytes.
class MemoryBank_Z {
public:
    static constexpr uint32_t kClassCount = 16;
    static constexpr uint32_t kInitialCapacity = 16;
    static constexpr uint32_t kReservedBytes = 1140;    ///< left unused at the region's start
    static constexpr uint32_t kHeaderBytes = 8;
    static constexpr uint32_t kMaxAlignment = 512;
    static constexpr uint32_t kMaxRegionBytes = 0x7FFFFFFCu;

    MemoryBank_Z() = default;
    ~MemoryBank_Z();
    MemoryBank_Z(const MemoryBank_Z&) = delete;
    MemoryBank_Z& operator=(const MemoryBank_Z&) = delete;

    /// Takes the region [base, base + size) (size rounded down to a multiple of 4) as one free
    /// block starting kReservedBytes after base. False, and nothing taken, for a null or
    /// misaligned base (not a multiple of 4), a region too small for one block, or one of 2 GB or more.
    bool Init(void* base, uint32_t size);

    /// A payload of size bytes aligned to the largest power of two dividing alignment rounded up to
    /// 4 (at least 4), from the low end; null when nothing fits or the alignment is above 512.
    void* Alloc(uint32_t size, uint32_t alignment);
    /// The same from the top of the region; the block becomes the marker when it is the lowest.
    void* AllocHigh(uint32_t size, uint32_t alignment);
    /// Null is ignored.
    void Free(void* payload);
    /// Moves or resizes the payload, keeping min(old, new) bytes; null when neither works (the old
    /// payload then stays valid). A null payload is a plain Alloc with alignment 4.
    void* Realloc(void* payload, uint32_t size);

    /// Size of the largest free block, header included; 0 when none.
    uint32_t LargestFree() const;
    /// Free blocks of at least minimum bytes that start at or below address.
    uint32_t CountFree(const void* address, uint32_t minimum) const;
    /// Sets the mark bit of every used block to flag.
    void Mark(bool flag);
    /// Used blocks whose mark bit is clear: after Mark(true), the blocks allocated since and alive.
    uint32_t CountUnmarked() const;
    /// The consistency check: links, neighbours, class arrays and counts.
    bool Check() const;

    /// The list operations on the header links, blocks named by their header offsets (0 for
    /// none): b goes in after a (nothing for b 0); the block after a leaves the list, its own
    /// links left as they were. Every write keeps the three flag bits of the word it changes.
    /// Counts and size classes are the caller's.
    void LinkBlockAfter(uint32_t b, uint32_t a);
    void UnlinkNextBlock(uint32_t a);
    /// The header offset of a payload that Alloc returned, and the block after a block (the
    /// region's size after the last one).
    uint32_t BlockOf(const void* payload) const { return HeaderOf(payload); }
    uint32_t NextBlock(uint32_t block) const { return Next(block); }

    uint32_t GetFreeBytes() const { return freeBytes; }
    uint32_t GetBlockCount() const { return blockCount; }
    uint32_t GetClassCapacity() const { return classCapacity; }
    /// The lowest block taken from the top, as an address; the region's end when there is none.
    const void* GetMarker() const { return begin + marker; }
    const void* GetEnd() const { return begin + end; }
    /// Size class of a block of size bytes: floor(log2(size - 8)) - 4, clamped to 0 to 15.
    static uint32_t SizeClass(uint32_t size);

private:
    static constexpr uint32_t kFlagFree = 0x1u;
    static constexpr uint32_t kFlagMark = 0x2u;
    static constexpr uint32_t kFlagHigh = 0x4u;
    static constexpr uint32_t kFlagBits = 0x7u;
    static constexpr uint32_t kMinSplitRest = 20;
    static constexpr uint32_t kPaddingBound = 1024;
    static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;

    uint32_t Word0(uint32_t block) const;
    uint32_t Word1(uint32_t block) const;
    void SetWord0(uint32_t block, uint32_t value);
    void SetWord1(uint32_t block, uint32_t value);
    uint32_t Prev(uint32_t block) const { return (Word0(block) & ~kFlagBits) >> 1; }
    uint32_t Next(uint32_t block) const { return (Word1(block) & ~kFlagBits) >> 1; }
    void SetPrev(uint32_t block, uint32_t prev);
    void SetNext(uint32_t block, uint32_t next);
    uint32_t Flags(uint32_t block) const { return Word0(block) & kFlagBits; }
    void SetFlag(uint32_t block, uint32_t flag, bool on);
    bool IsFree(uint32_t block) const { return (Word0(block) & kFlagFree) != 0; }
    uint32_t AlignCode(uint32_t block) const { return Word1(block) & kFlagBits; }
    void SetAlignCode(uint32_t block, uint32_t code);
    uint32_t BlockSize(uint32_t block) const { return Next(block) - block; }
    uint32_t FirstBlock() const { return kReservedBytes; }

    uint32_t PayloadOffset(uint32_t block, uint32_t alignment) const;
    void StorePadding(uint32_t block, uint32_t payload);
    uint32_t HeaderOf(const void* payload) const;
    uint32_t OffsetOf(const void* address) const;

    uint32_t* ClassArray(uint32_t sizeClass) { return classTable + sizeClass * classCapacity; }
    const uint32_t* ClassArray(uint32_t sizeClass) const { return classTable + sizeClass * classCapacity; }
    /// First index of the class array whose block is smaller than size (the end of the blocks of
    /// at least size bytes).
    uint32_t FirstSmaller(uint32_t sizeClass, uint32_t size) const;
    void InsertFree(uint32_t block);
    void RemoveFree(uint32_t block);
    bool FindInClass(uint32_t block, uint32_t& index) const;
    /// The smallest block of at least size bytes strictly between the offsets low and high; among
    /// blocks of that size the lowest (or, with preferHigh, the highest); 0 when none.
    uint32_t FindBest(uint32_t size, uint32_t low, uint32_t high, bool preferHigh) const;
    /// The lowest (or highest) block of at least size bytes; 0 when none.
    uint32_t FindExtreme(uint32_t size, bool highest) const;

    /// Links a new block at offset split after block (between it and its next).
    void LinkAfter(uint32_t block, uint32_t split);
    /// Absorbs the block after block into it.
    void Absorb(uint32_t block);
    /// Turns the bytes from offset rest to the end of block into a free block, merged with a free
    /// next block; block keeps the bytes before rest.
    void SplitOffFree(uint32_t block, uint32_t rest);
    /// Merges a free-to-be block with its free neighbours and lists the result.
    uint32_t ReleaseBlock(uint32_t block);
    void MoveMarkerPast(uint32_t block);
    uint32_t FreeNeighbourhood(uint32_t block) const;
    void* ReallocInPlace(uint32_t block, uint32_t payload, uint32_t size);
    void GrowClassTableIfNeeded();
    void ReleaseClassTable();

    bool CheckBlockLinks(uint32_t block, uint32_t prev) const;
    bool CheckClassEntries(uint32_t& entries) const;

    uint8_t* begin = nullptr;
    uint32_t end = 0;                   ///< offset of the region's end (its size)
    uint32_t* classTable = inlineTable;
    uint32_t marker = 0;                ///< offset of the lowest high block, end when none
    uint32_t classCapacity = kInitialCapacity;
    uint32_t classCounts[kClassCount] = {};
    uint32_t freeBytes = 0;
    uint32_t blockCount = 0;
    bool growing = false;
    bool growNeeded = false;
    bool tableInBank = false;
    bool tableOnHeap = false;           ///< the bank had no room for the last growth
    uint32_t inlineTable[kClassCount * kInitialCapacity] = {};
};
