#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

class AGW_TerraForms;

/// A wrapping grid of buckets of surface ids: which surfaces of a form may touch a point or a
/// rectangle. Cells outside the set-up box fold back into it, so the box only sets the cell size;
/// lookups stay exact because every candidate's rectangle is tested. Used by the thread that
/// steps the form's context; no lock.
class TerraCellGrid {
public:
    /// Node 0 is a dummy: at most 65535 nodes are ever handed out.
    static constexpr uint32_t kMaxNodes = 65536;
    /// The node array grows by this many nodes at a time.
    static constexpr uint32_t kNodeGrowth = 256;

    /// Side 2^shift per axis over the box (minX, minZ)-(maxX, maxZ); empties the grid.
    void SetUp(int32_t shift, float minX, float minZ, AGW_TerraForms* gridOwner, float maxX, float maxZ);
    /// All buckets empty, no free node, the node array back to the dummy node.
    void Empty();
    /// Files id under every cell its rectangle touches. A cell for which no node is left is
    /// skipped, with one log line per run.
    void Insert(uint16_t id);
    /// Takes id out of every cell its rectangle touches.
    void Remove(uint16_t id);
    /// The ids whose rectangles overlap the rectangle of the two corners, once per cell visited,
    /// at most capacity of them; 0 without owner.
    int32_t Query(const Vec3f& maxCorner, const Vec3f& minCorner, uint16_t* ids, int32_t capacity) const;
    /// The ids of the point's bucket whose rectangles hold the point; 0 without owner.
    /// Every height query asks each form's grid, and most grids are empty: that answer is inline.
    int32_t QueryPoint(const Vec3f& point, uint16_t* ids, int32_t capacity) const
    {
        return IsEmpty() ? 0 : QueryBucket(point, ids, capacity);
    }
    /// No surface filed: every point and rectangle query answers nothing.
    bool IsEmpty() const { return NodesInUse() == 0; }

    /// The cell of a point on one axis: floor((v + offset) x scale).
    int32_t CellX(float x) const;
    int32_t CellZ(float z) const;
    uint32_t BucketOf(int32_t cellX, int32_t cellZ) const
    {
        return ((static_cast<uint32_t>(cellX) & mask) << shift) + (static_cast<uint32_t>(cellZ) & mask);
    }
    int32_t Side() const { return static_cast<int32_t>(side); }
    float CellSizeX() const { return cellSizeX; }
    float CellSizeZ() const { return cellSizeZ; }
    float OriginX() const { return originX; }
    float OriginZ() const { return originZ; }
    /// Nodes in use (the dummy not counted).
    uint32_t NodesInUse() const { return nodes.empty() ? 0 : static_cast<uint32_t>(nodes.size()) - 1 - freeCount; }
    const AGW_TerraForms* Owner() const { return owner; }

private:
    struct Node {
        uint16_t id = 0;
        uint16_t next = 0;
    };
    struct CellRange {
        int32_t firstX, lastX, firstZ, lastZ;
    };

    bool RangeOf(uint16_t id, CellRange& range) const;
    int32_t QueryBucket(const Vec3f& point, uint16_t* ids, int32_t capacity) const;
    uint16_t TakeNode();

    float offsetX = 0.0f;
    float offsetZ = 0.0f;
    float originX = 0.0f;
    float originZ = 0.0f;
    float cellSizeX = 0.0f;
    float cellSizeZ = 0.0f;
    float scaleX = 0.0f;
    float scaleZ = 0.0f;
    AGW_TerraForms* owner = nullptr;
    uint32_t freeCount = 0;
    uint16_t freeHead = 0;
    std::vector<Node> nodes;
    std::vector<uint16_t> buckets;
    uint32_t shift = 0;
    uint32_t mask = 0;
    uint32_t side = 0;
};
