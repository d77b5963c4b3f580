#pragma once

#include "engine/kernel/EngineCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

/// The device renderer's pool of buffer wrappers: blocks of 1024 wrappers, chained, each with its
/// own free list through the wrappers' `link`. Wrappers are never allocated one by one, and a
/// returned wrapper goes back on its block's free list, so creating and releasing buffers costs no
/// heap traffic once the blocks exist. Blocks are freed only by ReleaseAll. Main thread, no lock.
template <class Wrapper>
class BufferWrapperPool {
public:
    static constexpr int32_t kBlockSize = 1024;

    BufferWrapperPool() = default;
    BufferWrapperPool(const BufferWrapperPool&) = delete;
    BufferWrapperPool& operator=(const BufferWrapperPool&) = delete;

    /// A wrapper without a buffer, from the first block with a free one (a new block when none).
    Wrapper* Take()
    {
        Block* block = first.get();
        Block* last = nullptr;
        while (block != nullptr && block->freeCount == 0) {
            last = block;
            block = block->next.get();
        }
        if (block == nullptr)
            block = AppendBlock(last);
        Wrapper* wrapper = block->freeHead;
        block->freeHead = wrapper->link;
        wrapper->link = nullptr;
        wrapper->buffer.reset();
        --block->freeCount;
        peak = std::max(peak, ++inUse);
        return wrapper;
    }

    /// Releases the wrapper's buffer and puts the wrapper back on its block's free list. A wrapper
    /// that no block of this pool holds is a caller's fault and stops the program.
    void Return(Wrapper* wrapper)
    {
        Block* block = first.get();
        while (block != nullptr && !(wrapper >= &block->wrappers.front() && wrapper <= &block->wrappers.back()))
            block = block->next.get();
        ENGINE_CHECK(block != nullptr, "buffer wrapper returned to a pool that did not hand it out");
        wrapper->Release();
        wrapper->link = block->freeHead;
        block->freeHead = wrapper;
        ++block->freeCount;
        --inUse;
    }

    /// Frees every block; wrappers still holding a buffer release it. The pool starts again empty.
    void ReleaseAll()
    {
        // Freed block by block, so a long chain does not recurse through the links.
        while (first)
            first = std::move(first->next);
        peak = inUse = capacity = 0;
    }

    /// Calls f on every wrapper of every block, free or handed out.
    template <class F>
    void ForEach(F&& f)
    {
        for (Block* block = first.get(); block != nullptr; block = block->next.get())
            for (Wrapper& wrapper : block->wrappers)
                f(wrapper);
    }

    int32_t Peak() const { return peak; }
    int32_t InUse() const { return inUse; }
    int32_t Capacity() const { return capacity; }

private:
    struct Block {
        std::unique_ptr<Block> next;
        std::array<Wrapper, kBlockSize> wrappers;
        Wrapper* freeHead = nullptr;
        int32_t freeCount = kBlockSize;
    };

    Block* AppendBlock(Block* last)
    {
        auto block = std::make_unique<Block>();
        // Chained in address order, so the first wrappers handed out are the block's first.
        for (int32_t i = 0; i < kBlockSize - 1; ++i)
            block->wrappers[i].link = &block->wrappers[i + 1];
        block->freeHead = &block->wrappers[0];
        capacity += kBlockSize;
        std::unique_ptr<Block>& slot = last != nullptr ? last->next : first;
        slot = std::move(block);
        return slot.get();
    }

    std::unique_ptr<Block> first;
    int32_t peak = 0;
    int32_t inUse = 0;
    int32_t capacity = 0;
};
