/*
 * Tests rays and spheres against generated ground, using triangles built from a height function.
 * WalkTerrainCells covers a box in x and z with square cells, takes each from the cache or has
 * BuildTerrainCell make it, and passes the triangles to a visitor. The ray test's visitor looks
 * for the nearest hit, the sphere test's appends contacts. The level is part of the cache key, so
 * cells of different sizes at one corner stay apart.
 */
#include "worldgen/terrain/TerrainCellTests.h"

#include "engine/collision/RayQueries.h"

#include <cmath>

namespace {

// An edge whose middle point is this well aligned with its ends is not split.
constexpr float kStraightCellEdgeDot = 0.9997f;
constexpr float kNoTerrainHit = 1e10f;
// Cell keys are 32-bit: a box reaching beyond this (or undefined) has no cells.
constexpr float kFarthestCellCoord = 1073741824.0f;

struct TerrainCellEdge {
    int start;
    int middle;
    int end;
};

// The edges in build order, as (a, m, b) rows: the triangles of an edge turn around the centre
// P4 so that every triangle faces up.
constexpr TerrainCellEdge kCellEdges[4] = {{0, 1, 2}, {6, 3, 0}, {2, 5, 8}, {8, 7, 6}};
// The straightness test measures each edge from these ends, in the same order.
constexpr TerrainCellEdge kCellEdgeTests[4] = {{0, 1, 2}, {0, 3, 6}, {2, 5, 8}, {6, 7, 8}};

// Compares the directions from the start to the middle and to the end; the limit is an angle of
// about 1.4 degrees. On a level edge of 4 units a middle raised by 0.04 still counts as straight,
// one raised by 0.05 does not.
bool TerrainCellEdgeStraight(const Vec4f* p, const TerrainCellEdge& edge)
{
    Vec3f whole = p[edge.end].Xyz() - p[edge.start].Xyz();
    Vec3f half = p[edge.middle].Xyz() - p[edge.start].Xyz();
    whole /= whole.Length();
    half /= half.Length();
    return Vec3f::Dot(whole, half) > kStraightCellEdgeDot;
}

int32_t FloorToCellStep(int32_t v, int32_t step)
{
    // Needs a step that is a power of two, and rounds negatives down too: -5 with step 4 gives -8.
    return v & ~(step - 1);
}

} // namespace

void TerrainCellLevel(uint32_t flags, uint32_t& level, int32_t& step)
{
    if (flags & terraincell::kLevel1) {
        level = 1;
        step = 8;
    } else if (flags & terraincell::kLevel2) {
        level = 2;
        step = 16;
    } else if (flags & terraincell::kLevel3) {
        level = 3;
        step = 32;
    } else {
        level = 0;
        step = 4;
    }
}

ColTriangleCache_Z::Entry* BuildTerrainCell(ColTriangleCache_Z& cache, const TerrainHeightFn& height, int32_t x0,
                                            int32_t z0, int32_t step, uint32_t level)
{
    Vec4f p[9];
    const float half = static_cast<float>(step) * 0.5f;
    // Points run along x first: 0, 2, 6 and 8 are the corners, 4 the centre and the odd ones the
    // edge middles.
    for (int k = 0; k < 9; ++k) {
        const float x = static_cast<float>(x0) + static_cast<float>(k % 3) * half;
        const float z = static_cast<float>(z0) + static_cast<float>(k / 3) * half;
        p[k] = Vec4f(x, height(x, z), z, 0.0f);
    }
    bool straight[4];
    int32_t straightCount = 0;
    for (int i = 0; i < 4; ++i) {
        straight[i] = TerrainCellEdgeStraight(p, kCellEdgeTests[i]);
        straightCount += straight[i] ? 1 : 0;
    }
    // With four straight edges the corners alone make two triangles. Otherwise a straight edge
    // gives one and a split edge two, so three straight edges give 5. The fill calls below must
    // match this number, since each takes the next block of the entry's chain.
    const int32_t n = straightCount == 4 ? 2 : 8 - straightCount;
    ColTriangleCache_Z::Entry* entry = cache.Insert(n, x0, z0, level);
    if (entry == nullptr)
        return nullptr;
    int32_t block = entry->firstBlock;
    auto fill = [&](int a, int b, int c) {
        ColTriangleCache_Z::Block& target = cache.BlockAt(block);
        target.triangle = ColTriangle{};
        SetColTriangleVertices(target.triangle, p[a], p[b], p[c]);
        block = target.next;
    };
    if (n == 2) {
        fill(0, 6, 8);
        fill(0, 8, 2);
        return entry;
    }
    // Row i of kCellEdges and of kCellEdgeTests must name the same edge, as straight[i] was
    // measured with the latter.
    for (int i = 0; i < 4; ++i) {
        const TerrainCellEdge& e = kCellEdges[i];
        if (straight[i]) {
            fill(e.start, 4, e.end);
        } else {
            fill(e.start, 4, e.middle);
            fill(e.middle, 4, e.end);
        }
    }
    return entry;
}

bool WalkTerrainCells(ColTriangleCache_Z& cache, const TerrainHeightFn& height, float xlo, float xhi, float zlo,
                      float zhi, uint32_t flags, const std::function<void(const ColTriangle&)>& visit)
{
    // The negated test turns away NaN as well, and the bound keeps the casts and the rounding up
    // below within int32_t.
    for (const float v : {xlo, xhi, zlo, zhi})
        if (!(std::fabs(v) < kFarthestCellCoord))
            return false;
    uint32_t level = 0;
    int32_t step = 4;
    TerrainCellLevel(flags, level, step);
    const int32_t xmin = FloorToCellStep(static_cast<int32_t>(std::floor(xlo)), step);
    const int32_t zmin = FloorToCellStep(static_cast<int32_t>(std::floor(zlo)), step);
    // The end is exclusive and lies past xhi even when xhi is on a cell border. With step 4, a box
    // from 5.5 to 8 gives 4 and 12, so cells 4 and 8 are visited. The loops stop on equality and
    // need xlo <= xhi.
    const int32_t xmax = FloorToCellStep(static_cast<int32_t>(std::floor(xhi + 1.0f)) + step - 1, step);
    const int32_t zmax = FloorToCellStep(static_cast<int32_t>(std::floor(zhi + 1.0f)) + step - 1, step);
    for (int32_t x = xmin; x != xmax; x += step) {
        for (int32_t z = zmin; z != zmax; z += step) {
            ColTriangleCache_Z::Entry* entry = cache.Find(x, z, level);
            if (entry == nullptr)
                entry = BuildTerrainCell(cache, height, x, z, step, level);
            if (entry == nullptr)
                return false;
            // The chain is read again after each visit, so the visitor must not change the cache.
            for (int32_t b = entry->firstBlock; b != -1; b = cache.BlockAt(b).next)
                visit(cache.BlockAt(b).triangle);
        }
    }
    return true;
}

bool TerrainRayTest(ColTriangleCache_Z& cache, const TerrainHeightFn& height, const Segment& ray, RayHitRecord& record,
                    Node_Z* node, NodeObject_Z* object, uint32_t flags)
{
    const float x1 = ray.origin.x + ray.direction.x * ray.length;
    const float z1 = ray.origin.z + ray.direction.z * ray.length;
    RayHit local;
    local.distance = kNoTerrainHit;
    WalkTerrainCells(cache, height, std::fmin(ray.origin.x, x1), std::fmax(ray.origin.x, x1), std::fmin(ray.origin.z, z1),
                     std::fmax(ray.origin.z, z1), flags, [&](const ColTriangle& t) {
                         IntersectRayTriangle(ray, t.v[0].Xyz(), t.v[1].Xyz(), t.v[2].Xyz(), local);
                     });
    // A hit already in the record wins a tie, and a NaN distance counts as no hit.
    if (!(local.distance < kNoTerrainHit) || (record.hasHit != 0 && !(local.distance < record.distance)))
        return false;
    record.point = local.point;
    record.pointW = 1.0f;
    record.normal = local.normal;
    record.normalW = local.normalW;
    record.distance = local.distance;
    record.word = 0;
    record.kindFlags = RayHitRecord::kGeneratedGround;
    record.node = node;
    record.object = object;
    record.spare = 0;
    record.hasHit = 1;
    return true;
}

uint32_t TerrainSphereTest(ColTriangleCache_Z& cache, const TerrainHeightFn& height, const Sphere& sphere,
                           SphereContactList& list, uint32_t tag, uint32_t flags)
{
    uint32_t count = 0;
    const Vec3f& c = sphere.centre;
    const float r = sphere.radius;
    // A record of this call's own: the test only asks whether the sphere reaches the triangle.
    PhysContact scratch;
    WalkTerrainCells(cache, height, c.x - r, c.x + r, c.z - r, c.z + r, flags, [&](const ColTriangle& t) {
        if (!CollideSphereTriangle(sphere, t, scratch, true))
            return;
        SphereContactElement& e = list[list.AddSlot()];
        // The element takes its own copy, so it does not depend on the cache block.
        e.triangle = t;
        e.tag = tag;
        ++count;
    });
    return count;
}
