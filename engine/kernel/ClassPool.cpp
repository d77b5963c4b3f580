/*
 * Hands out fixed-size slots from a chain of blocks, each with its own list of free slots. Take
 * uses the first block with room and calls AppendBlock when there is none; Give finds the owning
 * block by address and puts the slot back at the head of its list. The pool deals in raw memory
 * only, so constructing and destroying objects is the caller's part. inUse and capacity follow
 * each of these steps, and freeCount decides which blocks FreeEmptyBlocks may release.
 */
#include "engine/kernel/ClassPool.h"

#include "engine/kernel/EngineCheck.h"

#include <algorithm>
#include <cstdlib>

/// A block's header; its objects follow at the first aligned address after it.
struct ClassPool::Block {
    Block* next;
    void* firstFree;
    unsigned char* first;
    // Start of the last slot, not the end of the block, so the range tests include it.
    unsigned char* last;
    int32_t freeCount;
};

namespace {

void* AllocateAligned(size_t bytes, size_t alignment)
{
    return ::operator new(bytes, std::align_val_t(alignment), std::nothrow);
}

size_t RoundUp(size_t value, size_t alignment)
{
    // Rounds up to a multiple: 20 bytes at alignment 8 give 27 / 8 * 8 = 24.
    return (value + alignment - 1) / alignment * alignment;
}

void*& LinkOf(void* slot)
{
    return *static_cast<void**>(slot);
}

} // namespace

ClassPool::ClassPool(size_t objectBytes, size_t objectAlignment, int32_t objectsPerBlock)
    : slotAlignment(std::max({objectAlignment, alignof(void*), alignof(Block)})),
      blockObjects(objectsPerBlock),
      allocateBlock(&AllocateAligned)
{
    // A free slot holds its link word, so a slot is never smaller than a pointer.
    slotBytes = RoundUp(std::max(objectBytes, sizeof(void*)), slotAlignment);
    ENGINE_CHECK(blockObjects > 0, "a class pool needs objects in its blocks");
}

ClassPool::~ClassPool()
{
    FreeAllBlocks();
}

void* ClassPool::Take()
{
    Block* block = firstBlock;
    while (block && block->freeCount == 0)
        block = block->next;
    if (!block)
        block = AppendBlock();
    if (!block)
        return nullptr;
    void* slot = block->firstFree;
    block->firstFree = LinkOf(slot);
    // Clears the link word, so the free list's pointer does not show up in the new object's
    // memory. The other bytes keep what they held.
    LinkOf(slot) = nullptr;
    --block->freeCount;
    ++inUse;
    highWater = std::max(highWater, inUse);
    return slot;
}

// The slot must be the exact address Take returned and must not have been given back already, as
// only the address range is checked. The slot given back last is the next one its block hands out.
bool ClassPool::Give(void* slot)
{
    auto* address = static_cast<unsigned char*>(slot);
    for (Block* block = firstBlock; block; block = block->next) {
        if (address < block->first || address > block->last)
            continue;
        LinkOf(slot) = block->firstFree;
        block->firstFree = slot;
        ++block->freeCount;
        --inUse;
        return true;
    }
    return false;
}

bool ClassPool::Holds(const void* address) const
{
    const auto* bytes = static_cast<const unsigned char*>(address);
    for (const Block* block = firstBlock; block; block = block->next) {
        if (bytes >= block->first && bytes <= block->last)
            return true;
    }
    return false;
}

// No destructors run for objects still in their slots, and pointers to them become invalid. The
// high-water mark starts again too, whereas FreeEmptyBlocks keeps it.
void ClassPool::FreeAllBlocks()
{
    while (firstBlock) {
        Block* next = firstBlock->next;
        FreeBlock(firstBlock);
        firstBlock = next;
    }
    highWater = 0;
    inUse = 0;
    capacity = 0;
}

void ClassPool::FreeEmptyBlocks()
{
    Block** link = &firstBlock;
    while (*link) {
        Block* block = *link;
        if (block->freeCount != blockObjects) {
            // The link moves on only past a block that stays. After an unlink it already points at
            // the following block, so neighbouring empty blocks are all caught.
            link = &block->next;
            continue;
        }
        *link = block->next;
        FreeBlock(block);
        capacity -= blockObjects;
    }
}

int32_t ClassPool::BlockCount() const
{
    int32_t count = 0;
    for (const Block* block = firstBlock; block; block = block->next)
        ++count;
    return count;
}

// Blocks are released with the aligned operator delete, so a replacement must return memory from
// the matching operator new, or null.
void ClassPool::SetBlockAllocator(BlockAllocator allocator)
{
    allocateBlock = allocator ? allocator : &AllocateAligned;
}

ClassPool::Block* ClassPool::AppendBlock()
{
    const size_t headerBytes = RoundUp(sizeof(Block), slotAlignment);
    void* memory = allocateBlock(headerBytes + slotBytes * static_cast<size_t>(blockObjects), slotAlignment);
    if (!memory)
        return nullptr;
    auto* block = new (memory) Block{nullptr, nullptr, nullptr, nullptr, blockObjects};
    block->first = static_cast<unsigned char*>(memory) + headerBytes;
    block->last = block->first + slotBytes * static_cast<size_t>(blockObjects - 1);
    // Chained in address order, so the first object taken is the lowest one.
    for (int32_t i = blockObjects; i-- > 0;) {
        void* slot = block->first + slotBytes * static_cast<size_t>(i);
        LinkOf(slot) = block->firstFree;
        block->firstFree = slot;
    }
    // Added at the tail, so Take goes on filling older blocks first and newer ones get a chance to
    // become empty.
    Block** link = &firstBlock;
    while (*link)
        link = &(*link)->next;
    *link = block;
    capacity += blockObjects;
    return block;
}

void ClassPool::FreeBlock(Block* block)
{
    // The alignment must equal the one used for allocating; slotAlignment never changes after
    // construction.
    block->~Block();
    ::operator delete(static_cast<void*>(block), std::align_val_t(slotAlignment));
}
