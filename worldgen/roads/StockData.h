#pragma once

#include <cstdint>
#include <vector>

/// State of a walk over the grid cells of a rectangle: {current x cell, first x cell, last x cell,
/// current z cell, last z cell}.
struct StockRect {
    int32_t x = 0;
    int32_t firstX = 0;
    int32_t lastX = 0;
    int32_t z = 0;
    int32_t lastZ = 0;
};

/// Base of every store of generated things found by position (roads, lakes, parks, hubs). The
/// derived store owns its items and shows them through an item count and an item box; this base
/// keeps a square grid of 2^n by 2^n cells over the bounds of all items, in which each cell lists
/// the indices of the items whose boxes touch it. The grid is rebuilt whole after the items change.
/// Item boxes are four int16 {min x, min z, max x, max z} in units of 2.0 world units; the grid's
/// bounds and cell sizes are in world units on the ground plane (x, z).
/// Queries only read, so any number of threads may query a built grid; building is the owner's.
class StockData {
public:
    /// Cell word: bits 0-23 the offset of the cell's first entry, bits 24-31 its entry count.
    static constexpr uint32_t kOffsetMask = 0xFFFFFFu;
    static constexpr uint32_t kCountShift = 24;
    static constexpr uint32_t kMaxCellItems = 255;

    explicit StockData(uint32_t n);
    virtual ~StockData() = default;
    StockData(const StockData&) = delete;
    StockData& operator=(const StockData&) = delete;

    virtual int32_t GetNbItems() const = 0;
    virtual const int16_t* GetItemBox(int32_t i) const = 0;
    /// Empties the grid: no cell lists anything; the bounds and the cell table stay.
    virtual void Clear();

    /// Bounds of all item boxes widened by 1.0 on each side; (-1, -1) to (1, 1) with no items.
    void ComputeBounds();
    /// Rebuilds the cell index, first recomputing the bounds when recompute is set (otherwise the
    /// bounds set by the owner must cover every item). A cell touched by more than 255 items cannot
    /// be stored: then the grid is left empty and the answer is false, with one log line.
    bool BuildGrid(bool recompute);

    /// The entries of the cell holding (x, z) with their count; null and 0 outside the grid.
    const int32_t* GetCellItems(float x, float z, uint32_t& count) const;
    /// Prepares a walk over the cells that the rectangle [x0, x1] by [z0, z1] touches.
    void BeginRect(StockRect& rect, float x0, float z0, float x1, float z1) const;
    /// The next walked cell that lists something (its entries and count), row by row with x
    /// increasing; null when the walk is over.
    const int32_t* NextRectCell(StockRect& rect, uint32_t& count) const;

    uint32_t Side() const { return side; }
    uint32_t Shift() const { return shift; }
    float MinX() const { return minX; }
    float MinZ() const { return minZ; }
    float MaxX() const { return maxX; }
    float MaxZ() const { return maxZ; }
    float CellSizeX() const { return cellSizeX; }
    float CellSizeZ() const { return cellSizeZ; }
    uint32_t CellWord(uint32_t index) const { return cells.empty() ? 0u : cells[index]; }
    const std::vector<int32_t>& ItemList() const { return itemList; }
    /// Sets the bounds by hand, for an owner that builds with recompute false.
    void SetBounds(float x0, float z0, float x1, float z1);

protected:
    /// Cell of a world coordinate on one axis, truncated toward zero (so -1 < c < 0 gives 0).
    /// Far-away or non-finite coordinates saturate instead of overflowing the conversion.
    int32_t CellX(float x) const { return TruncateCell((x - minX) * inverseCellX); }
    int32_t CellZ(float z) const { return TruncateCell((z - minZ) * inverseCellZ); }
    static int32_t TruncateCell(float v);
    /// Cell range of an item box, clamped to the grid.
    void ItemCellRange(const int16_t* box, int32_t& x0, int32_t& z0, int32_t& x1, int32_t& z1) const;
    /// A cell coordinate taken as a first cell: negative becomes 0. As a last cell: anything not
    /// in [0, side) becomes side - 1.
    int32_t FirstCell(int32_t c) const { return c < 0 ? 0 : c; }
    int32_t LastCell(int32_t c) const { return static_cast<uint32_t>(c) < side ? c : static_cast<int32_t>(side) - 1; }

private:
    uint32_t side;
    uint32_t shift;
    float cellSizeX = 0.0f;
    float cellSizeZ = 0.0f;
    float inverseCellX = 0.0f;
    float inverseCellZ = 0.0f;
    /// Empty until the first BuildGrid: no cell lists anything.
    std::vector<uint32_t> cells;
    std::vector<int32_t> itemList;
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
};
