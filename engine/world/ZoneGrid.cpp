/*
 * Reads a zone's ground grid from a byte stream and finds the polygon indices listed under a
 * point. Load fills a temporary grid and checks it completely before it replaces the live one.
 * CellAt relies on those checks and follows a cell's slice without testing it again. After Free
 * the dimensions are zero, so CellAt answers 0 for every point.
 */
#include "engine/world/ZoneGrid.h"

#include "engine/kernel/ByteReader.h"
#include "engine/io/StoredArray.h"

#include <cmath>
#include <utility>

bool ZoneGrid::Load(ByteReader& cursor, uint32_t polygonCount)
{
    ZoneGrid staged;
    staged.minX = cursor.ReadF32();
    staged.minZ = cursor.ReadF32();
    staged.maxX = cursor.ReadF32();
    staged.maxZ = cursor.ReadF32();
    staged.invExtentX = cursor.ReadF32();
    staged.invExtentZ = cursor.ReadF32();
    staged.highestPolygon = cursor.ReadI32();
    staged.width = cursor.ReadI32();
    staged.height = cursor.ReadI32();
    if (cursor.Failed() || staged.width < 0 || staged.height < 0)
        return false;
    // The cells carry no count of their own: W × H of them follow the header.
    const uint64_t cellCount = static_cast<uint64_t>(staged.width) * static_cast<uint64_t>(staged.height);
    // Each stored cell takes 4 bytes, so a 10 × 10 grid needs at least 400 bytes left. Testing
    // this before SetCount keeps a corrupt header from sizing the array.
    if (cellCount > DynArray_Z<Cell>::kMaxCount || cellCount > cursor.Remaining() / 4)
        return false;
    staged.cells.SetCount(static_cast<uint32_t>(cellCount), false);
    for (Cell& cell : staged.cells) {
        cell.count = cursor.ReadU16();
        cell.first = cursor.ReadU16();
    }
    if (!ReadStreamArray(cursor, staged.cellList, 2, [](ByteReader& r) { return r.ReadU16(); }))
        return false;
    const uint32_t listCount = staged.cellList.GetCount();
    // A cell with first 6 and count 4 needs a list of at least 10 entries.
    for (const Cell& cell : staged.cells)
        if (uint32_t{cell.first} + cell.count > listCount)
            return false;
    for (uint16_t polygon : staged.cellList)
        if (polygon >= polygonCount)
            return false;

    *this = std::move(staged);
    return true;
}

uint32_t ZoneGrid::CellAt(float x, float z, const uint16_t*& list) const
{
    if (width <= 0 || height <= 0)
        return 0;
    // With width 10, invExtentX 0.01 and minX -50, x = 0 gives 5, the sixth column.
    const float fx = static_cast<float>(width) * invExtentX * (x - minX);
    const float fz = static_cast<float>(height) * invExtentZ * (z - minZ);
    // Compared before the conversion so that far points and NaN stay outside.
    if (!(fx >= 0.0f) || !(fz >= 0.0f) || fx >= static_cast<float>(width) || fz >= static_cast<float>(height))
        return 0;
    const int32_t cx = static_cast<int32_t>(std::floor(fx));
    const int32_t cz = static_cast<int32_t>(std::floor(fz));
    // Cells lie row by row along x: width 10, cx 3 and cz 2 give index 23.
    const Cell& cell = cells[static_cast<uint32_t>(cz * width + cx)];
    // An empty cell leaves list alone as well, so callers must go by the returned count.
    if (cell.count != 0)
        list = cellList.GetArray() + cell.first;
    return cell.count;
}

void ZoneGrid::Free()
{
    cells.Realloc(0);
    cellList.Realloc(0);
    width = 0;
    height = 0;
    highestPolygon = 0;
}
