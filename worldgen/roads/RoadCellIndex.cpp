/*
 * Hands out the pages behind a sparse grid map: a directory entry holds the page number plus one,
 * so zeroed memory already reads as no page.
 */
#include "worldgen/roads/RoadCellIndex.h"

#include <algorithm>
#include <cstdlib>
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
    // Pages of earlier uses are reused: only a page never handed out before is added.
    if (static_cast<size_t>(page) >= PageRoom())
        GrowPages(static_cast<size_t>(page) + 1);
    int32_t* values = Cells() + static_cast<size_t>(page) * kPageCells;
    std::fill(values, values + kPageCells, -1);
    return page;
}

void RoadCellIndex::GrowPages(size_t count)
{
    cells.Resize(std::max(count, 2 * PageRoom()) * kPageBytes);
}

void RoadCellIndex::Clear()
{
    // Page contents stay stale here; NewPage fills a page with -1 when it hands it out again.
    for (const size_t entry : used)
        directory[entry] = 0;
    used.clear();
}
