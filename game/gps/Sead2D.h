#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

/// A uniform bucket grid of 32-bit values over the ground plane: the containers of discovery
/// points and races put their record numbers in it and ask for those around the player. Queries
/// answer cell contents only; callers test the real distance. Owned by its container; main thread.
class Sead2D {
public:
    Sead2D() = default;
    ~Sead2D() { Release(); }
    Sead2D(const Sead2D&) = delete;
    Sead2D& operator=(const Sead2D&) = delete;

    /// Cells of cellSize (1.0 when not above 0) from minimum to maximum: the extent divided by the
    /// size, rounded, plus 1 per axis.
    void Init(float minX, float minZ, float maxX, float maxZ, float cellSize);
    /// False when the point lies outside the grid (or there are no cells).
    bool Insert(int32_t value, float x, float z);
    /// Starts a walk over the cells of the square of half side radius around the point, clamped
    /// to the grid: a square wholly outside still visits the border cells.
    void BeginQuery(float x, float z, float radius);
    /// The next value: cells row by row (z outer, x inner), each cell's values last to first.
    bool Next(int32_t& value);
    void Release();

    int32_t CellsX() const { return cellsX; }
    int32_t CellsZ() const { return cellsZ; }

private:
    int32_t Cell(float v, float origin, float inverse) const;

    DynArray_Z<int32_t, 8>* cells = nullptr;
    int32_t cellsX = 0;
    int32_t cellsZ = 0;
    float originX = 0.0f;
    float originZ = 0.0f;
    float inverseX = 1.0f;
    float inverseZ = 1.0f;
    // The running query: its cell range, the current cell and the next value index in it.
    int32_t queryX0 = 0, queryX1 = -1, queryZ1 = -1;
    int32_t atX = 0, atZ = 0;
    int32_t atValue = -1;
};
