#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

/// The heights of int16 grid cells' corners that a terrain's road sample function gave, kept for
/// every thread that samples that terrain, so that a corner any of them sampled is read back
/// rather than sampled again. Laid out as RoadCellIndex's pages, 64 x 64 cells, of which only
/// those a road search reaches are ever made; a page once made stays where it is until the memo
/// goes. Threads read and keep heights at once without a lock (a page is made under one): a
/// reader sees a height whole or not at all, and as every thread keeps the same height for a
/// corner, which one kept it first makes no difference.
class RoadSampleMemo {
public:
    RoadSampleMemo();
    ~RoadSampleMemo();
    RoadSampleMemo(const RoadSampleMemo&) = delete;
    RoadSampleMemo& operator=(const RoadSampleMemo&) = delete;

    /// Whether the cell's corner height was kept, and then the height.
    bool Find(int32_t x, int32_t z, float& height) const
    {
        const int32_t* page = LoadPage(DirectoryEntry(x, z), std::memory_order_acquire);
        if (page == nullptr)
            return false;
        const int32_t bits = Cell(page, x, z).load(std::memory_order_relaxed);
        height = std::bit_cast<float>(bits);
        return bits != kNone;
    }
    /// Keeps the cell's corner height, unless its bits are those of no height (a NaN's).
    void Keep(int32_t x, int32_t z, float height)
    {
        const auto bits = std::bit_cast<int32_t>(height);
        if (bits == kNone)
            return;
        const size_t entry = DirectoryEntry(x, z);
        int32_t* page = LoadPage(entry, std::memory_order_acquire);
        if (page == nullptr)
            page = MakePage(entry);
        Cell(page, x, z).store(bits, std::memory_order_relaxed);
    }
    /// Fetches ahead the rows above, at and below the cell, when its page was made.
    void Prefetch(int32_t x, int32_t z) const
    {
        const int32_t* page = LoadPage(DirectoryEntry(x, z), std::memory_order_relaxed);
        if (page == nullptr)
            return;
        const int32_t* cell = page + CellOffset(x, z);
        __builtin_prefetch(cell - kPageSide);
        __builtin_prefetch(cell);
        __builtin_prefetch(cell + kPageSide);
    }
    /// The pages made so far (the memory held is 16 KB each, made 128 at a time).
    size_t PageCount() const;

    static constexpr int32_t kPageShift = 6;
    static constexpr int32_t kPageSide = 1 << kPageShift;

private:
    /// The bits a cell holds until its height is kept.
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kDirectorySide = 65536 >> kPageShift;
    static constexpr size_t kPageCells = size_t{kPageSide} * kPageSide;
    /// Pages are made in blocks of 2 MB.
    static constexpr size_t kPagesPerBlock = (size_t{1} << 21) / (kPageCells * sizeof(int32_t));

    static size_t DirectoryEntry(int32_t x, int32_t z)
    {
        const auto ux = static_cast<uint32_t>(x + 32768) >> kPageShift;
        const auto uz = static_cast<uint32_t>(z + 32768) >> kPageShift;
        return static_cast<size_t>(uz) * kDirectorySide + ux;
    }
    static size_t CellOffset(int32_t x, int32_t z)
    {
        const auto lx = static_cast<uint32_t>(x) & (kPageSide - 1);
        const auto lz = static_cast<uint32_t>(z) & (kPageSide - 1);
        return lz * kPageSide + lx;
    }
    static std::atomic_ref<int32_t> Cell(const int32_t* page, int32_t x, int32_t z)
    {
        return std::atomic_ref<int32_t>(const_cast<int32_t*>(page)[CellOffset(x, z)]);
    }
    int32_t* LoadPage(size_t entry, std::memory_order order) const
    {
        return std::atomic_ref<int32_t*>(directory[entry]).load(order);
    }
    /// The entry's page, made (every cell kNone) when no thread made it yet.
    int32_t* MakePage(size_t entry);

    struct FreeBlock {
        void operator()(void* data) const { std::free(data); }
    };
    /// The page of each 64 x 64 block of the grid, null for none: its 8 MB come zeroed from the
    /// system, and only the parts the roads reach are ever mapped.
    std::unique_ptr<int32_t*[], FreeBlock> directory;
    /// Guards the making of pages.
    mutable std::mutex making;
    std::vector<std::unique_ptr<int32_t[], FreeBlock>> blocks;
    /// Pages handed out of the last block.
    size_t usedOfLastBlock = kPagesPerBlock;
};
