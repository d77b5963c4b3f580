#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;

/// The optional 3-D cell grid over a surface's faces (patches): per cell a run of the patch
/// list, the stored 208-byte parameter block (kept as stored, its fields decoded beside it) and
/// the scratch of its two queries. Cells are indexed x + z nx + y nx nz. A query leaves its
/// patches, each once, in results[0 .. resultCount) and every mark bit clear. Owned by its
/// surface; one query at a time, main thread.
struct SurfaceCellGrid {
    struct Cell {
        uint16_t first;
        uint16_t count;
    };
    static constexpr size_t kParameterBytes = 208;

    DynArray_Z<Cell, 8> cells;
    DynArray_Z<uint16_t, 32> faces;     ///< the patch list
    uint8_t parameters[kParameterBytes] = {};
    uint32_t coveredFaces = 0;

    // Decoded from the parameter block.
    float frame[3][3] = {};             ///< object space to grid axes: g_a = sum_r v_r frame[r][a]
    float size[3] = {};
    float half[3] = {};
    float largestCell[3] = {};          ///< n - 0.0001 per axis
    Vec3f centre;
    float cellSize[3] = {};
    float inverseCell[3] = {};
    int32_t n[3] = {};                  ///< nx, ny, nz
    int32_t nxnz = 0;

    // Query scratch.
    std::vector<uint32_t> marks;        ///< (covered >> 5) + 1 words, clear between queries
    std::vector<uint16_t> results;      ///< covered entries
    int32_t resultCount = 0;
};

/// Reads the stored grid: the cell list, the patch list, the parameter block and the covered
/// patch count; decodes the parameters and sizes the marks (clear) and the result list. False,
/// logged, the grid as it was, on a short block or one that does not hold together: nx × ny × nz
/// other than the cell count, a cell's run past the patch list, a patch number not below the
/// covered count, a size that is not finite.
bool CellGrid_Read(ByteReader& cursor, SurfaceCellGrid& grid);

/// Lays out a grid of nx × ny × nz cells over the axis-aligned box of that centre and size (grid
/// axes the object's axes), writing the parameter block as the grid tool stores it; the cells
/// are empty, the patch list and the scratch are the caller's (CellGrid_SetRuns).
void CellGrid_Layout(SurfaceCellGrid& grid, const Vec3f& centre, const Vec3f& size, int32_t nx, int32_t ny, int32_t nz);
/// Fills the cells from one patch list per cell (index x + z nx + y nx nz) and sizes the scratch
/// for covered patches. False when the runs do not fit 16 bits.
bool CellGrid_SetRuns(SurfaceCellGrid& grid, const std::vector<std::vector<uint16_t>>& perCell, uint32_t covered);

/// The patches of every cell overlapping the sphere's box (object space).
void CellGrid_CollectSphere(const Sphere& sphere, SurfaceCellGrid& grid);
/// The patches of the cells the segment crosses (object space), walked from its entry into the
/// grid's box to its exit; false (nothing collected) when it misses the box.
bool CellGrid_CollectSegment(SurfaceCellGrid& grid, const Segment& segment);
