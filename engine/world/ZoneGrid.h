#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

class ByteReader;

/// The coarse lookup of a zone: a rectangle of the ground cut into W × H cells, each naming a
/// slice of a shared list of polygon indices. Loaded with its zone; main thread.
class ZoneGrid {
public:
    /// One cell: count polygon indices from position first of the cell list.
    struct Cell {
        uint16_t count;
        uint16_t first;
    };

    /// Bytes of the stored header before the cells.
    static constexpr size_t kHeaderBytes = 36;

    /// Reads the header, the W × H cells and the cell list. False when a count or a slice runs
    /// past the payload or a listed polygon index is not below polygonCount; the grid is then
    /// left as it was.
    bool Load(ByteReader& cursor, uint32_t polygonCount);
    /// The number of polygon indices in the cell under (x, z) and their start in list; 0 (list
    /// untouched) when the point lies outside the grid.
    uint32_t CellAt(float x, float z, const uint16_t*& list) const;
    /// Frees the cells and the cell list and clears the dimensions and the highest index.
    void Free();

    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
    float invExtentX = 0.0f;
    float invExtentZ = 0.0f;
    int32_t highestPolygon = 0;
    int32_t width = 0;
    int32_t height = 0;
    DynArray_Z<Cell> cells;
    DynArray_Z<uint16_t> cellList;
};
