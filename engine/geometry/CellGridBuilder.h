#pragma once

#include "engine/geometry/CellGrid.h"

class Surface_Z;

/// Builds a surface's cell grid from its patches' boxes, as the big-file tool stores it: the grid
/// covers the box enclosing every patch's box (grown a little so that no side is flat), its cell
/// counts come from that extent over the patches' mean size along each axis (1 to 32 a side, at
/// most 4096 cells), and every patch is listed in each cell that its box overlaps. False, out
/// unchanged, for a surface without patches or lists too long for the grid's 16-bit runs.
bool CellGrid_Build(const Surface_Z& surface, SurfaceCellGrid& out);
