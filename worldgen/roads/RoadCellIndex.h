#pragma once

#include "engine/kernel/RemappedBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

/// A map from int16 grid cells to int32 values (-1 for none) laid out as 64 x 64-cell pages over
/// the whole int16 grid: a lookup is two array reads, and Clear costs only the pages that were
/// written since the last Clear. The road builder keeps its marks and its search nodes by cell in
/// these; the pages stay allocated for the next use.
class RoadCellIndex {
public:
    RoadCellIndex();

    /// The value of the cell, -1 when none was set since the last Clear.
    int32_t Find(int32_t x, int32_t z) const
    {
        const int32_t page = directory[DirectoryEntry(x, z)] - 1;
        return page < 0 ? -1 : Cells()[PageCell(page, x, z)];
    }
    /// Where the value of a cell that was set since the last Clear lives: the values of the cells
    /// of its page lie around it, those of (x + dx, z + dz) at dx + dz x kPageSide, for cells on
    /// the same page. Valid until the next Touch or Set of a cell on a new page.
    const int32_t* ValueOfSetCell(int32_t x, int32_t z) const
    {
        return &Cells()[PageCell(directory[DirectoryEntry(x, z)] - 1, x, z)];
    }
    /// Where the value of a cell lives, null when no cell of its page was set since the last
    /// Clear: for fetching ahead, as ValueOfSetCell.
    const int32_t* ValueOfCellOrNull(int32_t x, int32_t z) const
    {
        const int32_t page = directory[DirectoryEntry(x, z)] - 1;
        return page < 0 ? nullptr : &Cells()[PageCell(page, x, z)];
    }
    /// Whether the eight neighbours of the cell lie on its page.
    static bool NeighboursOnPage(int32_t x, int32_t z)
    {
        constexpr int32_t kMask = kPageSide - 1;
        return ((x + 1) & kMask) >= 2 && ((z + 1) & kMask) >= 2;
    }
    /// Sets the cell's value; x and z lie in the int16 range.
    void Set(int32_t x, int32_t z, int32_t value) { Touch(x, z) = value; }
    /// The cell's value to read and write (-1 when none was set since the last Clear); x and z
    /// lie in the int16 range. Valid until the next Touch or Set of a cell on another page.
    int32_t& Touch(int32_t x, int32_t z)
    {
        const size_t entry = DirectoryEntry(x, z);
        int32_t page = directory[entry] - 1;
        if (page < 0)
            page = NewPage(entry);
        return Cells()[PageCell(page, x, z)];
    }
    /// Forgets every value.
    void Clear();
    /// The number of the cell's page, -1 when none of its cells was written since the last Clear.
    /// Pages are numbered from 0 in the order they are first written after a Clear.
    int32_t PageNumber(int32_t x, int32_t z) const { return directory[DirectoryEntry(x, z)] - 1; }
    /// Whether no page was written since the last Clear.
    bool Empty() const { return used.empty(); }

    static constexpr int32_t kPageShift = 6;
    /// A page's side in cells: the cells x .. x | (kPageSide - 1) of a row lie one after the
    /// other in memory, from the value Touch gives for x on.
    static constexpr int32_t kPageSide = 1 << kPageShift;

private:
    static constexpr int32_t kDirectorySide = 65536 >> kPageShift;

    static size_t DirectoryEntry(int32_t x, int32_t z)
    {
        const auto ux = static_cast<uint32_t>(x + 32768) >> kPageShift;
        const auto uz = static_cast<uint32_t>(z + 32768) >> kPageShift;
        return static_cast<size_t>(uz) * kDirectorySide + ux;
    }
    static size_t PageCell(int32_t page, int32_t x, int32_t z)
    {
        const auto lx = static_cast<uint32_t>(x) & (kPageSide - 1);
        const auto lz = static_cast<uint32_t>(z) & (kPageSide - 1);
        return static_cast<size_t>(page) * (kPageSide * kPageSide) + lz * kPageSide + lx;
    }

    /// Hands the directory entry a page, every cell -1: its number.
    int32_t NewPage(size_t entry);
    /// Room for at least count pages, keeping the pages held.
    void GrowPages(size_t count);

    static constexpr size_t kPageCells = size_t{kPageSide} * kPageSide;
    static constexpr size_t kPageBytes = kPageCells * sizeof(int32_t);

    int32_t* Cells() const { return static_cast<int32_t*>(cells.Data()); }
    /// The pages the cells' block has room for.
    size_t PageRoom() const { return cells.Bytes() / kPageBytes; }

    struct FreeDirectory {
        void operator()(int32_t* entries) const { std::free(entries); }
    };
    /// Page number + 1 of each 64 x 64 block of the grid, 0 for none: its 4 MB come zeroed from the
    /// system, so that a new index writes none of them, and only the parts a use reaches are ever
    /// mapped.
    std::unique_ptr<int32_t[], FreeDirectory> directory;
    /// The pages' cells, page after page: PageRoom() pages, of which those handed out since the last
    /// Clear are the first used.size(). Growing moves the pages a search wrote rather than copying
    /// them, and a new page is not written twice (once zeroed, once filled).
    RemappedBlock cells;
    /// The directory entries given a page since the last Clear, in order.
    std::vector<size_t> used;
};
