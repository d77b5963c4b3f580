#pragma once

#include <cstdint>

/// The compressor's model heap: 12-byte units, 38 free lists of blocks by size class (a list head
/// and a free block's first word refer to the next block, 0 ending the list), and the ring of free
/// blocks that merging walks. Blocks are 32-bit offsets from the heap's start, so that a free
/// block's header fits one unit. Not re-entrant: one message at a time on one thread.
namespace subAlloc {

constexpr uint32_t kUnitBytes = 12;
constexpr unsigned kClassCount = 38;

constexpr uint32_t UnitsToBytes(uint32_t units)
{
    return kUnitBytes * units;
}

} // namespace subAlloc

using subAlloc::UnitsToBytes;

/// The first block of list i becomes block; block's first word keeps the former first.
void PushFreeBlock(uint8_t* heap, uint32_t (&heads)[subAlloc::kClassCount], uint32_t block, unsigned i);
/// Takes the first block off list i. The list must hold one: callers test the head first.
uint32_t PopFreeBlock(uint8_t* heap, uint32_t (&heads)[subAlloc::kClassCount], unsigned i);

/// The header a free block carries while free blocks are merged: the blocks form a circular
/// doubly linked ring through a sentinel header.
struct FreeBlock {
    static constexpr uint16_t kFreeStamp = 0xFFFF;

    uint16_t stamp = 0;
    uint16_t units = 0;
    uint32_t next = 0;
    uint32_t previous = 0;

    static FreeBlock At(const uint8_t* heap, uint32_t block);
    static void Store(uint8_t* heap, uint32_t block, const FreeBlock& header);
    /// Inserts block into the ring right after anchor.
    static void LinkAfter(uint8_t* heap, uint32_t block, uint32_t anchor);
    /// Takes block out of the ring; its own two references still name its former neighbours.
    static void Unlink(uint8_t* heap, uint32_t block);
};
