#pragma once

#include <cstdint>

/// The frame of a cell grid on the ground plane: four vectors of four floats, in this order:
/// negated origin, origin, cell size, inverse cell size. Only components 0 (x) and 2 (z) carry
/// meaning; 1 and 3 hold a constant. Used by the terrain and physics grids and the cell grid.
struct CellFrame {
    float negatedOrigin[4];
    float origin[4];
    float cellSize[4];
    float inverseCellSize[4];
};

/// Sets the frame from the origin (x, z) and the cell size (x, z).
void SetCellFrame(CellFrame& frame, float originX, float originZ, float sizeX, float sizeZ);

/// out[i] = floor((point[i] + negatedOrigin[i]) × inverseCellSize[i]) for the four components;
/// out[0] is the column (x) and out[2] the row (z). A value outside the 32-bit range, or not a
/// number, gives INT32_MIN, as the floating-point unit's conversion does.
void WorldRectToCells(const CellFrame& frame, int32_t out[4], const float point[4]);
