/*
 * Sorts integers into square cells of a flat x/z grid and walks the cells around a point. Init
 * sizes the cell array, Insert files each value under its cell, and BeginQuery followed by
 * repeated Next calls reads them back. The walk's position lives in the object, so a grid runs one
 * query at a time.
 */
#include "game/gps/Sead2D.h"

#include <algorithm>
#include <cmath>
#include <new>

void Sead2D::Init(float minX, float minZ, float maxX, float maxZ, float cellSize)
{
    Release();
    if (!(cellSize > 0.0f))
        cellSize = 1.0f;
    originX = minX;
    originZ = minZ;
    inverseX = inverseZ = 1.0f / cellSize;
    // The extra cell keeps the maximum itself inside: an extent of 100 with cells of 30 gives
    // 3.33, rounded to 3, plus 1 makes 4 cells, and the far edge truncates to cell 3.
    const int32_t nx = static_cast<int32_t>(std::lround((maxX - minX) * inverseX)) + 1;
    const int32_t nz = static_cast<int32_t>(std::lround((maxZ - minZ) * inverseZ)) + 1;
    if (nx <= 0 || nz <= 0)
        return;
    cells = new (std::nothrow) DynArray_Z<int32_t, 8>[static_cast<size_t>(nx) * static_cast<size_t>(nz)];
    if (cells == nullptr)
        return;
    cellsX = nx;
    cellsZ = nz;
}

void Sead2D::Release()
{
    delete[] cells;
    cells = nullptr;
    cellsX = cellsZ = 0;
    queryX1 = queryZ1 = -1;
}

int32_t Sead2D::Cell(float v, float origin, float inverse) const
{
    // Truncation goes toward zero, so a point less than one cell below the origin still lands in
    // cell 0.
    const float c = std::trunc((v - origin) * inverse);
    return c < -1.0f ? -1 : (c > 2147483520.0f ? INT32_MAX : static_cast<int32_t>(c));
}

bool Sead2D::Insert(int32_t value, float x, float z)
{
    const int32_t cx = Cell(x, originX, inverseX);
    const int32_t cz = Cell(z, originZ, inverseZ);
    if (cells == nullptr || cx < 0 || cz < 0 || cx >= cellsX || cz >= cellsZ)
        return false;
    cells[static_cast<size_t>(cz) * static_cast<size_t>(cellsX) + static_cast<size_t>(cx)].Add(value);
    return true;
}

void Sead2D::BeginQuery(float x, float z, float radius)
{
    queryX1 = queryZ1 = -1;
    if (cells == nullptr)
        return;
    queryX0 = std::clamp(Cell(x - radius, originX, inverseX), 0, cellsX - 1);
    queryX1 = std::clamp(Cell(x + radius, originX, inverseX), 0, cellsX - 1);
    atZ = std::clamp(Cell(z - radius, originZ, inverseZ), 0, cellsZ - 1);
    queryZ1 = std::clamp(Cell(z + radius, originZ, inverseZ), 0, cellsZ - 1);
    atX = queryX0;
    atValue = -1;
}

bool Sead2D::Next(int32_t& value)
{
    while (cells != nullptr && atZ <= queryZ1) {
        const DynArray_Z<int32_t, 8>& cell = cells[static_cast<size_t>(atZ) * static_cast<size_t>(cellsX)
                                                   + static_cast<size_t>(atX)];
        // -1 marks a cell not opened yet and 0 one used up.
        if (atValue < 0)
            atValue = static_cast<int32_t>(cell.GetCount());
        if (atValue > 0) {
            value = cell[static_cast<uint32_t>(--atValue)];
            return true;
        }
        atValue = -1;
        if (++atX > queryX1) {
            atX = queryX0;
            ++atZ;
        }
    }
    return false;
}
