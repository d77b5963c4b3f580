#pragma once

#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/world/WorldHitRecords.h"

#include <cstdint>
#include <functional>

/// The terrain height under (x, z), as the cell builder samples it.
using TerrainHeightFn = std::function<float(float x, float z)>;

/// Test flags that choose a coarser cell: the first present wins.
namespace terraincell {
constexpr uint32_t kLevel1 = 0x200000u;
constexpr uint32_t kLevel2 = 0x400000u;
constexpr uint32_t kLevel3 = 0x800000u;
} // namespace terraincell

/// Level and cell step (4, 8, 16 or 32 units) that the flags ask for.
void TerrainCellLevel(uint32_t flags, uint32_t& level, int32_t& step);

/// Builds and caches the triangles of the cell at (x0, z0) of size step: nine heights, edges
/// whose middle lies on the line of their ends left whole, 2 to 8 triangles facing up. Null only
/// when the cache refuses (off the main thread).
ColTriangleCache_Z::Entry* BuildTerrainCell(ColTriangleCache_Z& cache, const TerrainHeightFn& height, int32_t x0,
                                            int32_t z0, int32_t step, uint32_t level);

/// Every cached or newly built terrain cell over [xlo, xhi] x [zlo, zhi], each triangle in chain
/// order. False when a cell could not be built or the box lies beyond the 32-bit cell keys.
bool WalkTerrainCells(ColTriangleCache_Z& cache, const TerrainHeightFn& height, float xlo, float xhi, float zlo,
                      float zhi, uint32_t flags, const std::function<void(const ColTriangle&)>& visit);

/// The ray against the front faces of the terrain's triangles. The nearest hit is written into
/// the record (kind flags 0x80000, the node and object given) only when the record holds no hit
/// or a farther one; true then.
bool TerrainRayTest(ColTriangleCache_Z& cache, const TerrainHeightFn& height, const Segment& ray, RayHitRecord& record,
                    Node_Z* node, NodeObject_Z* object, uint32_t flags);

/// Appends one element, tagged, for each terrain triangle that the sphere touches; answers how
/// many this call appended.
uint32_t TerrainSphereTest(ColTriangleCache_Z& cache, const TerrainHeightFn& height, const Sphere& sphere,
                           SphereContactList& list, uint32_t tag, uint32_t flags);
