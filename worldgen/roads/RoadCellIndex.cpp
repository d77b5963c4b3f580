#include "worldgen/roads/RoadCellIndex.h"

#include <algorithm>

RoadCellIndex::RoadCellIndex() : directory(static_cast<size_t>(kDirectorySide) * kDirectorySide, -1) {}

void RoadCellIndex::Set(int32_t x, int32_t z, int32_t value)
{
    const size_t entry = DirectoryEntry(x, z);
    int32_t page = directory[entry];
    if (page < 0) {
        page = static_cast<int32_t>(used.size());
        used.push_back(entry);
        directory[entry] = page;
        const size_t end = static_cast<size_t>(page + 1) * (kPageSide * kPageSide);
        // Pages of earlier searches are reused: only a page never handed out before is added.
        if (cells.size() < end)
            cells.resize(end);
        std::fill(cells.begin() + static_cast<std::ptrdiff_t>(end - kPageSide * kPageSide),
                  cells.begin() + static_cast<std::ptrdiff_t>(end), -1);
    }
    cells[PageCell(page, x, z)] = value;
}

void RoadCellIndex::Clear()
{
    for (const size_t entry : used)
        directory[entry] = -1;
    used.clear();
}
