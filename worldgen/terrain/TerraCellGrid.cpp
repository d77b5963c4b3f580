/*
 * Files surface ids in a wrapping square grid whose buckets are linked lists threaded by index
 * through one node array. Insert and Remove both work out their cells from the surface's current
 * rectangle, so that rectangle must stay unchanged while the id is filed. Index 0 ends the bucket
 * lists and the free list alike, since node 0 is never handed out. Folding puts distant cells into
 * one bucket, which is why the queries test each candidate's rectangle.
 */
#include "worldgen/terrain/TerraCellGrid.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/terrain/AGW_TerraForms.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<bool> gCellGridFullLogged{false};

// Cells far outside any generated world are folded like the others; the limit only keeps the
// conversion defined.
constexpr float kCellProductLimit = 1.0e9f;

int32_t FloorCell(float v, float offset, float scale)
{
    const float product = (v + offset) * scale;   // stored as a 32-bit float first
    // The negated test also catches NaN, for which the comparison is false; it goes to cell 0 like
    // the products out of range.
    if (!(std::fabs(product) < kCellProductLimit))
        return 0;
    // Floor, not truncation: -0.5 belongs to cell -1, and truncating would make cell 0 twice as
    // wide.
    return static_cast<int32_t>(std::floor(product));
}

} // namespace

void TerraCellGrid::SetUp(int32_t gridShift, float minX, float minZ, AGW_TerraForms* gridOwner, float maxX, float maxZ)
{
    shift = static_cast<uint32_t>(gridShift);
    // A power of two lets BucketOf fold with a mask: at shift 6 the side is 64 and the mask 63, so
    // cell 64 lands on 0 and cell -1 on 63.
    side = 1u << shift;
    mask = side - 1;
    buckets.assign(static_cast<size_t>(side) * side, 0);
    owner = gridOwner;
    Empty();
    // The box needs a width above zero on both axes, as the scales divide by the cell size. For
    // -5000 to 5000 and side 64 a cell is 156.25 units, and x = 0 falls in cell 32.
    cellSizeX = (maxX - minX) / static_cast<float>(side);
    cellSizeZ = (maxZ - minZ) / static_cast<float>(side);
    originX = minX;
    originZ = minZ;
    offsetX = -minX;
    offsetZ = -minZ;
    scaleX = 1.0f / cellSizeX;
    scaleZ = 1.0f / cellSizeZ;
}

void TerraCellGrid::Empty()
{
    std::fill(buckets.begin(), buckets.end(), uint16_t(0));
    freeCount = 0;
    freeHead = 0;
    // One dummy node remains, so that index 0 stays reserved and NodesInUse answers 0.
    nodes.assign(1, Node{});
}

int32_t TerraCellGrid::CellX(float x) const
{
    return FloorCell(x, offsetX, scaleX);
}

int32_t TerraCellGrid::CellZ(float z) const
{
    return FloorCell(z, offsetZ, scaleZ);
}

bool TerraCellGrid::RangeOf(uint16_t id, CellRange& range) const
{
    const cA_BaseSurface* surface = owner ? owner->GetSurface(id) : nullptr;
    if (!surface || buckets.empty())
        return false;
    const QuantisedRect& rect = surface->rect;
    range.firstX = CellX(DequantizeFormCoord(rect.minX));
    range.lastX = CellX(DequantizeFormCoord(rect.maxX));
    range.firstZ = CellZ(DequantizeFormCoord(rect.minZ));
    range.lastZ = CellZ(DequantizeFormCoord(rect.maxZ));
    return true;
}

uint16_t TerraCellGrid::TakeNode()
{
    if (freeHead != 0) {
        const uint16_t node = freeHead;
        // A free node's next field links the free list, so freed nodes are reused before the array
        // grows.
        freeHead = nodes[node].next;
        --freeCount;
        return node;
    }
    // Indices are 16 bits wide, so 65535 is the last one that fits; 0 tells the caller that none
    // is left.
    if (nodes.size() >= kMaxNodes)
        return 0;
    if (nodes.size() == nodes.capacity())
        nodes.reserve(nodes.size() + kNodeGrowth);
    nodes.push_back(Node{});
    return static_cast<uint16_t>(nodes.size() - 1);
}

void TerraCellGrid::Insert(uint16_t id)
{
    CellRange range{};
    if (!RangeOf(id, range))
        return;
    for (int32_t x = range.firstX; x <= range.lastX; ++x) {
        for (int32_t z = range.firstZ; z <= range.lastZ; ++z) {
            const uint16_t node = TakeNode();
            if (node == 0) {
                if (!gCellGridFullLogged.exchange(true))
                    LogF(kLogChannel, 0, ">? TerraCellGrid: 65535 nodes in use, a surface is left out of a cell");
                // The cells filed so far keep their nodes; Remove copes with the cells that were
                // not reached.
                return;
            }
            uint16_t& bucket = buckets[BucketOf(x, z)];
            // The new node takes the old head as its next before the bucket is overwritten, or the
            // rest of the list would be lost.
            nodes[node] = Node{id, bucket};
            bucket = node;
        }
    }
}

void TerraCellGrid::Remove(uint16_t id)
{
    CellRange range{};
    // The owner must still answer the surface here: once it is gone its cells are unknown and its
    // nodes stay filed.
    if (!RangeOf(id, range))
        return;
    // A rectangle spanning more than a full side meets the same bucket again; Insert files one
    // node per visit and this loop takes one per visit, so they balance.
    for (int32_t x = range.firstX; x <= range.lastX; ++x) {
        for (int32_t z = range.firstZ; z <= range.lastZ; ++z) {
            // link points at whichever index leads to the node, the bucket head or a previous
            // next, so the first node needs no special case.
            uint16_t* link = &buckets[BucketOf(x, z)];
            while (*link != 0 && nodes[*link].id != id)
                link = &nodes[*link].next;
            if (*link == 0)
                continue;
            const uint16_t node = *link;
            *link = nodes[node].next;
            nodes[node] = Node{0, freeHead};
            freeHead = node;
            ++freeCount;
        }
    }
}

int32_t TerraCellGrid::Query(const Vec3f& maxCorner, const Vec3f& minCorner, uint16_t* ids, int32_t capacity) const
{
    if (!owner || buckets.empty() || capacity <= 0)
        return 0;
    const int32_t cellA = CellX(minCorner.x), cellB = CellX(maxCorner.x);
    const int32_t cellC = CellZ(minCorner.z), cellD = CellZ(maxCorner.z);
    // The corners may come in either order on each axis, so they are sorted here and again in form
    // coordinates below.
    const int32_t firstX = std::min(cellA, cellB), lastX = std::max(cellA, cellB);
    const int32_t firstZ = std::min(cellC, cellD), lastZ = std::max(cellC, cellD);
    const uint16_t qA = QuantizeFormCoord(minCorner.x), qB = QuantizeFormCoord(maxCorner.x);
    const uint16_t qC = QuantizeFormCoord(minCorner.z), qD = QuantizeFormCoord(maxCorner.z);
    QuantisedRect query;
    query.minX = std::min(qA, qB);
    query.maxX = std::max(qA, qB);
    query.minZ = std::min(qC, qD);
    query.maxZ = std::max(qC, qD);
    int32_t count = 0;
    for (int32_t x = firstX; x <= lastX; ++x) {
        for (int32_t z = firstZ; z <= lastZ; ++z) {
            for (uint16_t node = buckets[BucketOf(x, z)]; node != 0; node = nodes[node].next) {
                const cA_BaseSurface* surface = owner->GetSurface(nodes[node].id);
                if (!surface || !surface->rect.Overlaps(query))
                    continue;
                ids[count++] = nodes[node].id;
                // Stops before ids can overrun; a result equal to capacity may therefore be
                // incomplete.
                if (count == capacity)
                    return count;
            }
        }
    }
    return count;
}

int32_t TerraCellGrid::QueryBucket(const Vec3f& point, uint16_t* ids, int32_t capacity) const
{
    // Most buckets of a grid are empty: the point's form coordinates are not worked out for those.
    if (!owner || buckets.empty() || capacity <= 0)
        return 0;
    // One bucket is enough because Insert files a surface under each cell its rectangle touches.
    uint16_t node = buckets[BucketOf(CellX(point.x), CellZ(point.z))];
    if (node == 0)
        return 0;
    const FormPoint q = QuantizeFormPoint(point);
    int32_t count = 0;
    for (; node != 0 && count < capacity; node = nodes[node].next) {
        const cA_BaseSurface* surface = owner->GetSurface(nodes[node].id);
        if (surface && surface->rect.ContainsPoint(q))
            ids[count++] = nodes[node].id;
    }
    return count;
}
