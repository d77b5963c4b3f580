#include "worldgen/roads/RoadSampleMemo.h"

#include <algorithm>
#include <new>

RoadSampleMemo::RoadSampleMemo()
    : directory(static_cast<int32_t**>(std::calloc(static_cast<size_t>(kDirectorySide) * kDirectorySide, sizeof(int32_t*))))
{
    if (!directory)
        throw std::bad_alloc();
}

RoadSampleMemo::~RoadSampleMemo() = default;

int32_t* RoadSampleMemo::MakePage(size_t entry)
{
    const std::lock_guard<std::mutex> guard(making);
    // Another thread may have made it since this one looked.
    if (int32_t* page = LoadPage(entry, std::memory_order_relaxed))
        return page;
    if (usedOfLastBlock == kPagesPerBlock) {
        constexpr size_t kBlockBytes = kPagesPerBlock * kPageCells * sizeof(int32_t);
        // On a page boundary, so that a page row of cells is whole cache lines.
        void* block = std::aligned_alloc(4096, kBlockBytes);
        if (block == nullptr)
            throw std::bad_alloc();
        blocks.emplace_back(static_cast<int32_t*>(block));
        usedOfLastBlock = 0;
    }
    int32_t* page = blocks.back().get() + usedOfLastBlock++ * kPageCells;
    std::fill(page, page + kPageCells, kNone);
    // Published filled: a reader that finds the page finds its cells' kNone or a kept height.
    std::atomic_ref<int32_t*>(directory[entry]).store(page, std::memory_order_release);
    return page;
}

size_t RoadSampleMemo::PageCount() const
{
    const std::lock_guard<std::mutex> guard(making);
    return blocks.empty() ? 0 : (blocks.size() - 1) * kPagesPerBlock + usedOfLastBlock;
}
