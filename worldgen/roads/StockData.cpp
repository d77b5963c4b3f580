#include "worldgen/roads/StockData.h"

#include "engine/kernel/Log_Z.h"

#include <algorithm>
#include <cmath>

// The cell table is made by the first BuildGrid: a store whose grid is never built (a region job's
// own store, of which the road generation makes tens of thousands) costs no table.
StockData::StockData(uint32_t n) : side(1u << n), shift(n) {}

void StockData::Clear()
{
    std::fill(cells.begin(), cells.end(), 0u);
}

void StockData::SetBounds(float x0, float z0, float x1, float z1)
{
    minX = x0;
    minZ = z0;
    maxX = x1;
    maxZ = z1;
}

int32_t StockData::TruncateCell(float v)
{
    // A NaN coordinate lands below the grid and so finds nothing.
    if (!(v > -2147483520.0f))
        return INT32_MIN;
    if (v >= 2147483520.0f)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

void StockData::ComputeBounds()
{
    const int32_t n = GetNbItems();
    if (n == 0) {
        SetBounds(-1.0f, -1.0f, 1.0f, 1.0f);
        return;
    }
    int32_t x0 = INT32_MAX;
    int32_t z0 = INT32_MAX;
    int32_t x1 = INT32_MIN;
    int32_t z1 = INT32_MIN;
    for (int32_t i = 0; i < n; ++i) {
        const int16_t* box = GetItemBox(i);
        x0 = std::min<int32_t>(x0, box[0]);
        z0 = std::min<int32_t>(z0, box[1]);
        x1 = std::max<int32_t>(x1, box[2]);
        z1 = std::max<int32_t>(z1, box[3]);
    }
    SetBounds(2.0f * static_cast<float>(x0) - 1.0f, 2.0f * static_cast<float>(z0) - 1.0f,
              2.0f * static_cast<float>(x1) + 1.0f, 2.0f * static_cast<float>(z1) + 1.0f);
}

void StockData::ItemCellRange(const int16_t* box, int32_t& x0, int32_t& z0, int32_t& x1, int32_t& z1) const
{
    const int32_t last = static_cast<int32_t>(side) - 1;
    x0 = std::max(CellX(2.0f * box[0]), 0);
    z0 = std::max(CellZ(2.0f * box[1]), 0);
    x1 = std::min(CellX(2.0f * box[2]), last);
    z1 = std::min(CellZ(2.0f * box[3]), last);
}

bool StockData::BuildGrid(bool recompute)
{
    // Only the cells: the virtual Clear of a derived store would also drop its items.
    cells.assign(static_cast<size_t>(side) * side, 0u);
    if (recompute)
        ComputeBounds();
    cellSizeX = (maxX - minX) / static_cast<float>(side);
    cellSizeZ = (maxZ - minZ) / static_cast<float>(side);
    inverseCellX = 1.0f / cellSizeX;
    inverseCellZ = 1.0f / cellSizeZ;

    // Counting pass. The count byte cannot hold more than 255 items, so the counts are gathered in
    // full width first and a crowded cell refuses the whole build rather than wrap.
    const int32_t n = GetNbItems();
    std::vector<uint32_t> counts(cells.size(), 0u);
    size_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t x0, z0, x1, z1;
        ItemCellRange(GetItemBox(i), x0, z0, x1, z1);
        for (int32_t z = z0; z <= z1; ++z) {
            for (int32_t x = x0; x <= x1; ++x)
                ++counts[static_cast<uint32_t>(x) + (static_cast<uint32_t>(z) << shift)];
        }
        if (x1 >= x0 && z1 >= z0)
            total += static_cast<size_t>(x1 - x0 + 1) * static_cast<size_t>(z1 - z0 + 1);
    }
    const auto crowded = std::max_element(counts.begin(), counts.end());
    if ((crowded != counts.end() && *crowded > kMaxCellItems) || total > kOffsetMask) {
        const size_t cell = static_cast<size_t>(crowded - counts.begin());
        LogF(kLogChannel, 0, ">? StockData::BuildGrid: cell %zu lists %u items (at most %u), %zu entries in all",
             cell, *crowded, kMaxCellItems, total);
        itemList.clear();
        return false;
    }

    itemList.assign(total, 0);
    uint32_t offset = 0;
    for (size_t c = 0; c < cells.size(); ++c) {
        cells[c] = offset;
        offset += counts[c];
    }
    for (int32_t i = 0; i < n; ++i) {
        int32_t x0, z0, x1, z1;
        ItemCellRange(GetItemBox(i), x0, z0, x1, z1);
        for (int32_t z = z0; z <= z1; ++z) {
            for (int32_t x = x0; x <= x1; ++x) {
                uint32_t& word = cells[static_cast<uint32_t>(x) + (static_cast<uint32_t>(z) << shift)];
                itemList[(word & kOffsetMask) + (word >> kCountShift)] = i;
                word += 1u << kCountShift;
            }
        }
    }
    return true;
}

const int32_t* StockData::GetCellItems(float x, float z, uint32_t& count) const
{
    count = 0;
    const int32_t cx = CellX(x);
    const int32_t cz = CellZ(z);
    if (static_cast<uint32_t>(cx) >= side || static_cast<uint32_t>(cz) >= side || cells.empty())
        return nullptr;
    const uint32_t word = cells[static_cast<uint32_t>(cx) + (static_cast<uint32_t>(cz) << shift)];
    count = word >> kCountShift;
    return count == 0 ? nullptr : itemList.data() + (word & kOffsetMask);
}

void StockData::BeginRect(StockRect& rect, float x0, float z0, float x1, float z1) const
{
    rect.firstX = FirstCell(CellX(x0));
    rect.lastX = LastCell(CellX(x1));
    rect.x = rect.firstX;
    rect.z = FirstCell(CellZ(z0));
    rect.lastZ = LastCell(CellZ(z1));
    // Nothing is listed before the grid is built: the walk is over at once.
    if (rect.lastX < rect.firstX || cells.empty())
        rect.z = rect.lastZ + 1;
}

const int32_t* StockData::NextRectCell(StockRect& rect, uint32_t& count) const
{
    while (rect.z <= rect.lastZ) {
        const uint32_t word = cells[static_cast<uint32_t>(rect.x) + (static_cast<uint32_t>(rect.z) << shift)];
        count = word >> kCountShift;
        if (++rect.x > rect.lastX) {
            rect.x = rect.firstX;
            ++rect.z;
        }
        if (count != 0)
            return itemList.data() + (word & kOffsetMask);
    }
    count = 0;
    return nullptr;
}
