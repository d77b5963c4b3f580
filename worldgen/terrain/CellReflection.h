#pragma once

#include <cstdint>

/// A patch cell folded into the cells whose 4 x 4 samples lie inside the grid.
struct ReflectedCell {
    int32_t cell = 0;
    bool reversed = false;   ///< an odd number of reflections: the cell's samples run backwards
};

/// ReflectCell for a cell outside [low, high].
ReflectedCell ReflectOutsideCell(int32_t cell, int32_t low, int32_t high);

/// Reflects cell about low and high in turn until it lies in [low, high] (high > low), counting
/// the reflections; answers the cell it ends on and whether the count is odd. Computed in closed
/// form, so a far point costs no more than a near one; a cell inside needs no division.
inline ReflectedCell ReflectCell(int32_t cell, int32_t low, int32_t high)
{
    if (cell >= low && cell <= high)
        return {cell, false};
    return ReflectOutsideCell(cell, low, high);
}
