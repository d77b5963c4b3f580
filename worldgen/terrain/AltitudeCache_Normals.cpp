/*
 * Derives terrain normals from height differences and interpolates the coarse and fine lattices.
 * Heights arrive by two routes: through the height table with GetHeights, or straight from the
 * altitude source when a mode other than the table's is wanted. Coarse normals rest on the coarse
 * height lattice, fine normals on triangles over bilinear table heights. A lattice entry is filled
 * when a query first needs its cell and is replaced when another cell with the same index is asked
 * for. Without a lattice table the same quantity is computed at the point itself.
 */
#include "worldgen/terrain/AltitudeCache.h"

#include "worldgen/terrain/GridIndex.h"

#include <cmath>
#include <iterator>

namespace {

// Spacing of the fine and diagonal normals.
constexpr float kNormalStep = 0.1f;
// Lattice spacings of the coarse heights, coarse normals and fine normals.
constexpr float kCoarseHeightSpacing = 30.0f;
// Each scale is the reciprocal of its spacing, 1/40 here and 1/5 below. Change them in pairs, or
// cells are looked up in one place and computed in another.
constexpr float kCoarseNormalScale = 0.025f;
constexpr float kCoarseNormalSpacing = 40.0f;
constexpr float kFineNormalScale = 0.2f;
constexpr float kFineNormalSpacing = 5.0f;
// Above this radius the cached normal samples at the radius, else at the key's neighbours.
constexpr float kLatticeRadius = 1.1f;

Vec3f Unit(Vec3f v)
{
    v.Normalize();
    return v;
}

// Blends along x first, then z, with weights that add up to 1. For fx = 0.25 and fz = 0.5 they are
// 0.375 for n00 and n01, and 0.125 for n10 and n11.
Vec3f Blend(const Vec3f& n00, const Vec3f& n10, const Vec3f& n01, const Vec3f& n11, float fx, float fz)
{
    return (n00 * (1.0f - fx) + n10 * fx) * (1.0f - fz) + (n01 * (1.0f - fx) + n11 * fx) * fz;
}

// The eight-sample normal of heights d apart around (x, z), up component 6 d. heights(points, h)
// gives the height of each point: all of them are asked before any is read, so that a caller may
// compute them as one row.
template <class Heights>
Vec3f EightSampleNormal(float x, float z, float d, Heights&& heights)
{
    // Opposite points sit next to each other, so each difference below spans the centre.
    // Reordering them changes the signs in the result.
    const Vec3f points[8] = {{x + d, 0.0f, z + d}, {x - d, 0.0f, z - d}, {x, 0.0f, z + d}, {x, 0.0f, z - d},
                             {x - d, 0.0f, z + d}, {x + d, 0.0f, z - d}, {x + d, 0.0f, z}, {x - d, 0.0f, z}};
    float h[8];
    heights(points, h);
    const float f1 = h[0] - h[1];
    const float f2 = h[2] - h[3];
    const float f3 = h[4] - h[5];
    const float f4 = h[6] - h[7];
    // On a plane rising by s per unit of x, f1 and f4 are 2ds, f3 is -2ds and f2 is 0. That gives
    // (-6ds, 6d, 0), the direction (-s, 1, 0), which is why the up component is 6d.
    return Unit({-f1 + f3 - f4, 6.0f * d, -f1 - f2 - f3});
}

// The four-sample diagonal normal of heights d apart, with the given up component; heights as above.
template <class Heights>
Vec3f DiagonalNormal(float x, float z, float d, float up, Heights&& heights)
{
    const Vec3f points[4] = {{x + d, 0.0f, z + d}, {x - d, 0.0f, z - d}, {x - d, 0.0f, z + d}, {x + d, 0.0f, z - d}};
    float h[4];
    heights(points, h);
    const float g1 = h[0] - h[1];
    const float g2 = h[2] - h[3];
    // On the same plane g1 is 2ds and g2 is -2ds, giving x = -4ds. The up component must be 4d for
    // a true slope, and both callers pass that.
    return Unit({-g1 + g2, up, -g1 - g2});
}

// Heights of the points one at a time from height(point).
template <class Height>
auto EachHeight(Height&& height)
{
    // The points and h arrive as references to arrays, so std::size reads 8 or 4 from the type. A
    // plain pointer would not compile here.
    return [height](const auto& points, auto& h) {
        for (size_t i = 0; i < std::size(points); ++i)
            h[i] = height(points[i]);
    };
}

// Heights of the points as one row of the altitude source's, with mode.
auto RowHeights(AGW_Altitude& source, uint32_t mode)
{
    return [&source, mode](const auto& points, auto& h) {
        source.ComputeTerrainAltitudes(points, int(std::size(points)), h, mode);
    };
}

} // namespace

float AltitudeCache::BilinearCachedHeight(const Vec3f& p)
{
    const int32_t ix = FloorToGridIndex(p.x);
    const int32_t iz = FloorToGridIndex(p.z);
    // The floor keeps the fraction between 0 and 1 for negative coordinates too: -2.25 gives ix =
    // -3 and fx = 0.75.
    const float fx = p.x - float(ix);
    const float fz = p.z - float(iz);
    const AltitudeKey keys[4] = {{ix, 0, iz, 1}, {ix + 1, 0, iz, 1}, {ix, 0, iz + 1, 1}, {ix + 1, 0, iz + 1, 1}};
    float h[4];
    GetHeights(keys, 4, h);
    return ((1.0f - fx) * h[0] + fx * h[1]) * (1.0f - fz) + ((1.0f - fx) * h[2] + fx * h[3]) * fz;
}

void AltitudeCache::TerrainNormalFine(const Vec3f& p, Vec3f& out)
{
    // The eight points span only 0.2 units and so touch at most nine integer keys. Inside the
    // window, later points find the keys that earlier ones filled.
    out = EightSampleNormal(p.x, p.z, kNormalStep, EachHeight([this](const Vec3f& q) { return BilinearCachedHeight(q); }));
}

void AltitudeCache::TerrainNormalDiagonal(Vec3f& out, const Vec3f& p)
{
    // Goes to the source directly because the height table is filled with mode 0, not bare
    // heights.
    out = DiagonalNormal(p.x, p.z, kNormalStep, 4.0f * kNormalStep, RowHeights(source, AGW_Altitude::kModeBare));
}

void AltitudeCache::TerrainNormalRadius(Vec3f& out, const Vec3f& p, float radius, uint32_t mode)
{
    out = EightSampleNormal(p.x, p.z, radius, RowHeights(source, mode));
}

void AltitudeCache::NeighbourHeights(const Vec3f& p, float radius, float& xPlus, float& zMinus, float& zPlus,
                                     float& xMinus)
{
    AltitudeKey keys[4];
    // With a small radius both sides could snap to the same key: 0.4 - 0.05 and 0.4 + 0.05 both
    // round to 0, and the slope would vanish. Stepping the key itself by one avoids this.
    if (radius > kLatticeRadius) {
        keys[0] = QuantizeAltitudePoint({p.x - radius, 0.0f, p.z});
        keys[1] = QuantizeAltitudePoint({p.x + radius, 0.0f, p.z});
        keys[2] = QuantizeAltitudePoint({p.x, 0.0f, p.z - radius});
        keys[3] = QuantizeAltitudePoint({p.x, 0.0f, p.z + radius});
    } else {
        const AltitudeKey key = QuantizeAltitudePoint({p.x, 0.0f, p.z});
        keys[0] = {key.x - 1, 0, key.z, 1};
        keys[1] = {key.x + 1, 0, key.z, 1};
        keys[2] = {key.x, 0, key.z - 1, 1};
        keys[3] = {key.x, 0, key.z + 1, 1};
    }
    float h[4];
    GetHeights(keys, 4, h);
    // The keys run minus before plus, unlike the parameter list. All four outputs are plain
    // floats, so a swapped pair compiles and silently turns the normal.
    xMinus = h[0];
    xPlus = h[1];
    zMinus = h[2];
    zPlus = h[3];
}

void AltitudeCache::ComputeCachedTerrainNormal(const Vec3f& p, Vec3f& out, float radius)
{
    float xPlus = 0.0f, zMinus = 0.0f, zPlus = 0.0f, xMinus = 0.0f;
    NeighbourHeights(p, radius, xPlus, zMinus, zPlus, xMinus);
    // With radius 3 on a slope of 1 along x, the heights differ by 6 and the vector is (-6, 6, 0),
    // a 45-degree normal.
    out = Unit({xMinus - xPlus, 2.0f * radius, zMinus - zPlus});
}

void AltitudeCache::TerrainNormalTriangles(const Vec3f& p, Vec3f& out)
{
    // Heights interpolated between cached keys, so each corner's height belongs to its own
    // position and a plane gives its own normal exactly.
    auto corner = [&](float dx, float dz) {
        const Vec3f at(p.x + dx, 0.0f, p.z + dz);
        return Vec3f(at.x, BilinearCachedHeight(at), at.z);
    };
    const Vec3f a = corner(0.5f, 0.5f);
    const Vec3f b = corner(0.0f, -0.5f);
    const Vec3f c = corner(-0.5f, 0.5f);
    // The order a, b, c makes all three cross products point up. On level ground their lengths are
    // 0.25, 0.25 and 0.5, so each is brought to unit length first to give the triangles equal
    // weight.
    const Vec3f sum = Unit(Vec3f::Cross(a - p, b - p)) + Unit(Vec3f::Cross(b - p, c - p)) +
                      Unit(Vec3f::Cross(c - p, a - p));
    out = Unit(sum);
}

void AltitudeCache::CoarseHeightsAround(int32_t a, int32_t b, float (&out)[4])
{
    // Four neighbouring cells never share a table entry.
    const int32_t cells[4][2] = {{a, b}, {a + 1, b}, {a, b + 1}, {a + 1, b + 1}};
    LatticeHeightEntry* missing[4];
    Vec3f points[4];
    int missingCount = 0;
    for (int i = 0; i < 4; ++i) {
        LatticeHeightEntry& entry = coarseHeights[LatticeIndex(cells[i][0], cells[i][1])];
        // The index keeps only seven bits of each cell number, so cells 128 apart share an entry:
        // a = 130 and a = 2 do. Both full numbers are compared for that reason.
        if (entry.a != cells[i][0] || entry.b != cells[i][1]) {
            entry.a = cells[i][0];
            entry.b = cells[i][1];
            points[missingCount] = {float(cells[i][0]) * kCoarseHeightSpacing, 0.0f, float(cells[i][1]) * kCoarseHeightSpacing};
            missing[missingCount++] = &entry;
        }
    }
    float heights[4];
    source.ComputeTerrainAltitudes(points, missingCount, heights, AGW_Altitude::kModeBare);
    for (int m = 0; m < missingCount; ++m)
        missing[m]->height = heights[m];
    // Read only after the row is stored, since a missing entry already carries its new key while
    // its height is still the old one.
    for (int i = 0; i < 4; ++i)
        out[i] = coarseHeights[LatticeIndex(cells[i][0], cells[i][1])].height;
}

float AltitudeCache::LatticeBlendedHeight(float x, float z)
{
    const float u = x / kCoarseHeightSpacing;
    const float v = z / kCoarseHeightSpacing;
    // For x = -45, u is -1.5, so a is -2 and fx is 0.5.
    const int32_t a = FloorToGridIndex(u);
    const int32_t b = FloorToGridIndex(v);
    const float fx = u - float(a);
    const float fz = v - float(b);
    float h[4];
    CoarseHeightsAround(a, b, h);
    return (h[0] * (1.0f - fx) + h[1] * fx) * (1.0f - fz) + (h[2] * (1.0f - fx) + h[3] * fx) * fz;
}

float AltitudeCache::CoarseLatticeHeight(const Vec3f& p)
{
    // This is the exact height at p, not an interpolated one, so results can differ between
    // contexts with and without the table.
    if (!coarseHeights)
        return source.ComputeTerrainAltitude(p, AGW_Altitude::kModeBare);
    return LatticeBlendedHeight(p.x, p.z);
}

Vec3f AltitudeCache::DirectCoarseNormal(float x, float z)
{
    // The samples lie 40 units out along both axes. Each goes through the 30-unit height lattice
    // when it exists and may fill entries there.
    return DiagonalNormal(x, z, kCoarseNormalSpacing, 4.0f * kCoarseNormalSpacing,
                          EachHeight([this](const Vec3f& q) { return CoarseLatticeHeight(q); }));
}

Vec3f AltitudeCache::CoarseNormalAtCell(int32_t a, int32_t b)
{
    // Cell numbers are kept in 16 bits: cells 65,536 apart (2,621,440 units) share their key.
    CoarseNormalEntry& entry = coarseNormals[LatticeIndex(a, b)];
    const uint16_t keyA = static_cast<uint16_t>(a);
    const uint16_t keyB = static_cast<uint16_t>(b);
    if (entry.a != keyA || entry.b != keyB) {
        entry.a = keyA;
        entry.b = keyB;
        // The reference to entry stays valid during this call, which fills coarse heights but
        // leaves the normal table alone.
        entry.normal = DirectCoarseNormal(float(a) * kCoarseNormalSpacing, float(b) * kCoarseNormalSpacing);
    }
    return entry.normal;
}

void AltitudeCache::CoarseLatticeNormal(Vec3f& out, const Vec3f& p)
{
    if (!coarseNormals) {
        out = DirectCoarseNormal(p.x, p.z);
        return;
    }
    const float u = p.x * kCoarseNormalScale;
    const float v = p.z * kCoarseNormalScale;
    const int32_t a = FloorToGridIndex(u);
    const int32_t b = FloorToGridIndex(v);
    // C++ leaves the order of these four calls open. The blend does not depend on it, because
    // neighbouring cells have separate entries and each call returns a copy.
    out = Blend(CoarseNormalAtCell(a, b), CoarseNormalAtCell(a + 1, b), CoarseNormalAtCell(a, b + 1),
                CoarseNormalAtCell(a + 1, b + 1), u - float(a), v - float(b));
}

Vec3f AltitudeCache::FineNormalAtCell(int32_t a, int32_t b)
{
    FineNormalEntry& entry = fineNormals[LatticeIndex(a, b)];
    if (entry.a != a || entry.b != b) {
        entry.a = a;
        entry.b = b;
        const float x = float(a) * kFineNormalSpacing;
        const float z = float(b) * kFineNormalSpacing;
        // The centre's height comes from the same interpolation as the triangle corners. A height
        // from another source would tilt all three triangles.
        TerrainNormalTriangles({x, BilinearCachedHeight({x, 0.0f, z}), z}, entry.normal);
    }
    return entry.normal;
}

void AltitudeCache::FineLatticeNormal(Vec3f& out, const Vec3f& p)
{
    if (!fineNormals) {
        // The caller's p.y is replaced by the interpolated height for the same reason.
        TerrainNormalTriangles({p.x, BilinearCachedHeight(p), p.z}, out);
        return;
    }
    const float u = p.x * kFineNormalScale;
    const float v = p.z * kFineNormalScale;
    // For p.x = -7, u is -1.4, so a is -2 and the blend takes 0.6 of cell -1.
    const int32_t a = FloorToGridIndex(u);
    const int32_t b = FloorToGridIndex(v);
    out = Blend(FineNormalAtCell(a, b), FineNormalAtCell(a + 1, b), FineNormalAtCell(a, b + 1),
                FineNormalAtCell(a + 1, b + 1), u - float(a), v - float(b));
}
