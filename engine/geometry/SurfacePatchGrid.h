#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"
#include "engine/maths/Vec4f.h"

#include <cstdint>

class ColSurfaceCache_Z;
class Surface_Z;
struct PatchControlNet;
struct SurfaceFace;

// The collision grids of curved-surface faces. A face's bicubic patch is evaluated on a
// regular grid of resolution R (cells along each side) and laid out in one slot of the
// collision-surface cache, all entries four floats:
//   (R + 1)² grid points P(j, i), row j (along v) by column i (along u), w as evaluated;
//   R² cell records of three entries: the centre of the four corners with their bounding
//     radius, then the unit normals of triangles (P(j,i), P(j+1,i), P(j+1,i+1)) and
//     (P(j,i), P(j+1,i+1), P(j,i+1)), each with twice its area as w;
//   R edges of the first row P(0,i) -> P(0,i+1);
//   per row j: P(j,0) -> P(j+1,0), then per cell P(j,i+1) -> P(j+1,i+1), P(j+1,i) -> P(j+1,i+1)
//     and P(j,i+1) -> P(j+1,i); each edge a unit direction with its length as w.
// Normals and edges not longer than 1e-6 are stored as zero. Main thread.

/// Four-float units of a grid of resolution R (76 for R = 3).
constexpr int32_t PatchGridUnits(int32_t resolution)
{
    return (resolution + 1) * (resolution + 1) + 3 * resolution * resolution + resolution +
           resolution * (1 + 3 * resolution);
}

/// (n + 1) rows of (b + 1) points of the net's patch at u = i / b, v = j / n, by forward
/// differencing (all four floats); nothing when n + 1 ≤ 0 or b + 1 ≤ 0.
void TessellatePatchNet(const PatchControlNet& net, Vec4f* out, int32_t b, int32_t n);

/// The same for a face of a surface, writing only x, y and z of each output slot.
void TessellateSurfacePatch(const Surface_Z& surface, uint16_t face, Vec4f* out, int32_t b, int32_t n);

/// Fills a grid slot of the given resolution from a control net.
void BuildPatchGrid(const PatchControlNet& net, int32_t resolution, Vec4f* slot);
void BuildSurfacePatchGrid(const Surface_Z& surface, const SurfaceFace& face, int32_t resolution, Vec4f* slot);

/// The face's grid, built into the least recently used slot when the face has none (the face
/// that held that slot loses its link) and touched as most recently used. Good only until the
/// next fetch.
Vec4f* GetSurfacePatchGrid(ColSurfaceCache_Z& cache, Surface_Z& surface, uint16_t face);

/// The point of a grid at patch coordinates (u, v), both 0 to 1 across the face: linear inside
/// one of the two triangles of a cell, cells split along the diagonal P(j,i+1) - P(j+1,i).
/// Coordinates are kept inside the grid, a ten-thousandth of a cell short of its far sides.
Vec3f PatchGridPoint(const Vec4f* grid, int32_t resolution, float u, float v);

/// The reverse of PatchGridPoint: the patch coordinates of a point lying in one of the two
/// triangles of cell (column i, row j). A cell with no area gives its first corner.
void PatchGridCoordinates(const Vec4f* grid, int32_t resolution, int32_t i, int32_t j, const Vec3f& point, float& u,
                          float& v);

/// PatchGridPoint on the face's cached grid.
void GetSurfacePatchPoint(ColSurfaceCache_Z& cache, Surface_Z& surface, uint16_t face, Vec3f& out, float u, float v);

/// Component-wise maximum and minimum of two patch coordinate pairs (the bounds of a query's
/// (u, v) range).
constexpr Vec2f MaxPatchCoordinates(const Vec2f& a, const Vec2f& b)
{
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
}
constexpr Vec2f MinPatchCoordinates(const Vec2f& a, const Vec2f& b)
{
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
}

/// Stores the face's cache link.
void SetFaceCacheSlot(SurfaceFace& face, uint16_t slot);
