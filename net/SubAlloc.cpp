/*
 * Keeps the links between free blocks inside the heap's own bytes, in two layouts. The size-class
 * lists link through a block's first word and work at the head only, while the merge ring keeps
 * its links at bytes 4 and 8. Pushing a block onto a list therefore overwrites the stamp and unit
 * count of its ring header.
 */
#include "net/SubAlloc.h"

#include <cstring>

namespace {

// Headers sit at any unit boundary of a byte block: they are copied, never overlaid.
uint32_t WordAt(const uint8_t* heap, uint32_t at)
{
    uint32_t word;
    std::memcpy(&word, heap + at, sizeof(word));
    return word;
}

void SetWordAt(uint8_t* heap, uint32_t at, uint32_t word)
{
    std::memcpy(heap + at, &word, sizeof(word));
}

constexpr uint32_t kNextAt = 4;
constexpr uint32_t kPreviousAt = 8;

} // namespace

void PushFreeBlock(uint8_t* heap, uint32_t (&heads)[subAlloc::kClassCount], uint32_t block, unsigned i)
{
    SetWordAt(heap, block, heads[i]);
    heads[i] = block;
}

uint32_t PopFreeBlock(uint8_t* heap, uint32_t (&heads)[subAlloc::kClassCount], unsigned i)
{
    const uint32_t block = heads[i];
    heads[i] = WordAt(heap, block);
    return block;
}

FreeBlock FreeBlock::At(const uint8_t* heap, uint32_t block)
{
    FreeBlock header;
    std::memcpy(&header.stamp, heap + block, 2);
    std::memcpy(&header.units, heap + block + 2, 2);
    header.next = WordAt(heap, block + kNextAt);
    header.previous = WordAt(heap, block + kPreviousAt);
    return header;
}

void FreeBlock::Store(uint8_t* heap, uint32_t block, const FreeBlock& header)
{
    std::memcpy(heap + block, &header.stamp, 2);
    std::memcpy(heap + block + 2, &header.units, 2);
    SetWordAt(heap, block + kNextAt, header.next);
    SetWordAt(heap, block + kPreviousAt, header.previous);
}

void FreeBlock::LinkAfter(uint8_t* heap, uint32_t block, uint32_t anchor)
{
    SetWordAt(heap, block + kPreviousAt, anchor);
    // Read before anchor's next reference is replaced, or the rest of the ring would be lost. When
    // anchor is alone in the ring, after is anchor itself, and both of its references end up
    // naming block.
    const uint32_t after = WordAt(heap, anchor + kNextAt);
    SetWordAt(heap, block + kNextAt, after);
    SetWordAt(heap, after + kPreviousAt, block);
    SetWordAt(heap, anchor + kNextAt, block);
}

void FreeBlock::Unlink(uint8_t* heap, uint32_t block)
{
    const uint32_t next = WordAt(heap, block + kNextAt);
    const uint32_t previous = WordAt(heap, block + kPreviousAt);
    SetWordAt(heap, previous + kNextAt, next);
    SetWordAt(heap, next + kPreviousAt, previous);
}
