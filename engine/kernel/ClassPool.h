#pragma once

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ClassManager_Z.h"

#include <cstddef>
#include <cstdint>
#include <new>

/// A pool allocator for one class that the game creates in large numbers: blocks of a fixed
/// number of objects side by side, chained one after another; free objects are chained through a
/// link word stored in their own bytes. Objects never move, so pointers to pooled objects stay
/// valid until they are released. The pool grows block by block and shrinks only when empty
/// blocks (or all blocks) are freed. One static pool per pooled class; main thread only, no lock.
class ClassPool {
public:
    /// Allocates the bytes of one block; null when no memory can be had.
    using BlockAllocator = void* (*)(size_t bytes, size_t alignment);

    ClassPool(size_t objectBytes, size_t objectAlignment, int32_t blockObjects);
    /// Frees every block: the program's end.
    ~ClassPool();
    ClassPool(const ClassPool&) = delete;
    ClassPool& operator=(const ClassPool&) = delete;

    /// The first free slot of the first block with one, after appending a new block when all
    /// are full; counted in use. Null, with nothing changed, when no block can be allocated.
    void* Take();
    /// Returns a slot whose object was already destroyed; false, with nothing changed, when no
    /// block of this pool holds the address.
    bool Give(void* slot);
    /// True when a block of this pool holds the address.
    bool Holds(const void* address) const;

    void FreeAllBlocks();
    /// Unlinks and frees every block with no object in use; the others keep their order.
    void FreeEmptyBlocks();

    int32_t InUse() const { return inUse; }
    int32_t Capacity() const { return capacity; }
    int32_t HighWater() const { return highWater; }
    int32_t BlockObjects() const { return blockObjects; }
    int32_t BlockCount() const;

    /// Tests make a block allocation fail through this; null restores the default.
    void SetBlockAllocator(BlockAllocator allocator);

private:
    struct Block;

    Block* AppendBlock();
    void FreeBlock(Block* block);

    Block* firstBlock = nullptr;
    int32_t highWater = 0;
    int32_t inUse = 0;
    int32_t capacity = 0;
    size_t slotBytes;
    size_t slotAlignment;
    int32_t blockObjects;
    BlockAllocator allocateBlock;
};

/// The pool of one engine class and its six class-manager pool hooks. Create constructs a T in
/// a pool slot; Release runs the object's destructor in place and returns the slot.
template <class T, int32_t BlockObjects>
struct PooledClass {
    static ClassPool& Pool()
    {
        static ClassPool pool(sizeof(T), alignof(T), BlockObjects);
        return pool;
    }
    static BaseObject_Z* Create()
    {
        void* slot = Pool().Take();
        return slot ? new (slot) T() : nullptr;
    }
    static void Release(BaseObject_Z* object)
    {
        // Only an object of this pool is destroyed: any other is left exactly as it is.
        T* typed = static_cast<T*>(object);
        if (!object || !Pool().Holds(typed))
            return;
        typed->~T();
        Pool().Give(typed);
    }
    static void FreeAll() { Pool().FreeAllBlocks(); }
    static void FreeEmpty() { Pool().FreeEmptyBlocks(); }
    static int32_t InUse() { return Pool().InUse(); }
    static int32_t Capacity() { return Pool().Capacity(); }

    static ClassManager_Z::PoolHooks Hooks()
    {
        ClassManager_Z::PoolHooks hooks;
        hooks.allocate = &Create;
        hooks.free = &Release;
        hooks.release = &FreeAll;
        hooks.compact = &FreeEmpty;
        hooks.count = &InUse;
        hooks.capacity = &Capacity;
        return hooks;
    }
};
