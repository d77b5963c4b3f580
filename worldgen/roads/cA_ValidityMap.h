#pragma once

#include "worldgen/roads/DataEnreg.h"

#include <cstdint>
#include <vector>

/// A bit grid over a rectangle of the ground plane: square cells of one size, one bit per cell
/// (bit b of word w is cell 32w + b; cell (cx, cz) is bit cx + cz x cells in x). The box is the
/// item box a StockData reads (int16, units of 2.0). Shapes of lakes are such maps.
class cA_ValidityMap : public DataEnreg {
public:
    /// Largest number of cells a map may hold, so that stored sizes cannot ask for absurd memory.
    static constexpr int64_t kMaxCells = int64_t{1} << 26;

    /// Whether the flood fill may spread into a cell; every cell may in the base.
    virtual bool IsValid(int32_t cx, int32_t cz) const;

    /// Stores the bounds, the box, the cell size and the cell counts; the bit words are sized but
    /// their content is undefined until filled. The caller keeps the cell count within kMaxCells
    /// (CountCells tells it).
    void SetUp(float minX, float minZ, float maxX, float maxZ, float cellSize);
    /// The cells in x and z that SetUp would make of these bounds; false when they are not finite,
    /// the cell size is not positive or the map would exceed kMaxCells.
    static bool CountCells(float minX, float minZ, float maxX, float maxZ, float cellSize, int32_t& cellsX,
                           int32_t& cellsZ);
    /// Bit words for a cell count: (cells + 31) / 32.
    static int64_t WordsFor(int64_t cells) { return (cells + 31) / 32; }

    void FillAll();
    /// Whether (x, z) lies in a set cell; false outside the map.
    bool ContainsPoint(float x, float z) const;
    /// Clears every bit and fills from the seed's cell: each cell reached gets its bit, and the
    /// fill spreads on from those that pass IsValid (the shape is the valid region around the
    /// seed plus the ring of invalid cells bordering it). A seed outside the map sets nothing.
    void FloodFill(float x, float z);

    const int16_t* Box() const { return box; }
    float MinX() const { return minX; }
    float MinZ() const { return minZ; }
    float MaxX() const { return maxX; }
    float MaxZ() const { return maxZ; }
    float CellSize() const { return cellSize; }
    int32_t CellsX() const { return cellsX; }
    int32_t CellsZ() const { return cellsZ; }
    std::vector<uint32_t>& Bits() { return bits; }
    const std::vector<uint32_t>& Bits() const { return bits; }
    bool TestCell(int32_t cx, int32_t cz) const;

private:
    void SetCell(int32_t cx, int32_t cz);
    bool CellOf(float x, float z, int32_t& cx, int32_t& cz) const;

    int16_t box[4] = {0, 0, 0, 0};
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
    std::vector<uint32_t> bits;
    float cellSize = 0.0f;
    float inverseCell = 0.0f;
    int32_t cellsX = 0;
    int32_t cellsZ = 0;
};
