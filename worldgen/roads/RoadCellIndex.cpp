#include "worldgen/roads/RoadCellIndex.h"

#include "engine/kernel/LargePages.h"

#include <algorithm>
#include <new>

RoadCellIndex::RoadCellIndex()
    : directory(static_cast<int32_t*>(std::calloc(static_cast<size_t>(kDirectorySide) * kDirectorySide, sizeof(int32_t))))
{
    if (!directory)
        throw std::bad_alloc();
}

int32_t RoadCellIndex::NewPage(size_t entry)
{
    const auto page = static_cast<int32_t>(used.size());
    used.push_back(entry);
    directory[entry] = page + 1;
    const size_t end = static_cast<size_t>(page + 1) * (kPageSide * kPageSide);
    // Pages of earlier uses are reused: only a page never handed out before is added.
    if (cells.size() < end) {
        // Room grows by doubling, its new part on large pages before it is written.
        if (cells.capacity() < end)
            ReserveOnLargePages(cells, std::max(end, 2 * cells.capacity()));
        cells.resize(end);
    }
    std::fill(cells.begin() + static_cast<std::ptrdiff_t>(end - kPageSide * kPageSide),
              cells.begin() + static_cast<std::ptrdiff_t>(end), -1);
    return page;
}

void RoadCellIndex::Clear()
{
    for (const size_t entry : used)
        directory[entry] = 0;
    used.clear();
}
