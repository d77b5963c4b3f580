#include "worldgen/terrain/AltitudeCache.h"

#include "worldgen/terrain/GridIndex.h"

#include <cmath>

namespace {

// Spacing of the fine and diagonal normals.
constexpr float kNormalStep = 0.1f;
// Lattice spacings of the coarse heights, coarse normals and fine normals.
constexpr float kCoarseHeightSpacing = 30.0f;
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

Vec3f Blend(const Vec3f& n00, const Vec3f& n10, const Vec3f& n01, const Vec3f& n11, float fx, float fz)
{
    return (n00 * (1.0f - fx) + n10 * fx) * (1.0f - fz) + (n01 * (1.0f - fx) + n11 * fx) * fz;
}

// The eight-sample normal of heights d apart around (x, z), up component 6 d.
template <class Height>
Vec3f EightSampleNormal(float x, float z, float d, Height&& h)
{
    const float f1 = h(x + d, z + d) - h(x - d, z - d);
    const float f2 = h(x, z + d) - h(x, z - d);
    const float f3 = h(x - d, z + d) - h(x + d, z - d);
    const float f4 = h(x + d, z) - h(x - d, z);
    return Unit({-f1 + f3 - f4, 6.0f * d, -f1 - f2 - f3});
}

// The four-sample diagonal normal of heights d apart, with the given up component.
template <class Height>
Vec3f DiagonalNormal(float x, float z, float d, float up, Height&& h)
{
    const float g1 = h(x + d, z + d) - h(x - d, z - d);
    const float g2 = h(x - d, z + d) - h(x + d, z - d);
    return Unit({-g1 + g2, up, -g1 - g2});
}

} // namespace

float AltitudeCache::BilinearCachedHeight(const Vec3f& p)
{
    const int32_t ix = FloorToGridIndex(p.x);
    const int32_t iz = FloorToGridIndex(p.z);
    const float fx = p.x - float(ix);
    const float fz = p.z - float(iz);
    auto at = [&](int32_t x, int32_t z) { return GetHeight({x, 0, z, 1}); };
    return ((1.0f - fx) * at(ix, iz) + fx * at(ix + 1, iz)) * (1.0f - fz) +
           ((1.0f - fx) * at(ix, iz + 1) + fx * at(ix + 1, iz + 1)) * fz;
}

void AltitudeCache::TerrainNormalFine(const Vec3f& p, Vec3f& out)
{
    out = EightSampleNormal(p.x, p.z, kNormalStep,
                            [&](float x, float z) { return BilinearCachedHeight({x, 0.0f, z}); });
}

void AltitudeCache::TerrainNormalDiagonal(Vec3f& out, const Vec3f& p)
{
    out = DiagonalNormal(p.x, p.z, kNormalStep, 4.0f * kNormalStep, [&](float x, float z) {
        return source.ComputeTerrainAltitude({x, 0.0f, z}, AGW_Altitude::kModeBare);
    });
}

void AltitudeCache::TerrainNormalRadius(Vec3f& out, const Vec3f& p, float radius, uint32_t mode)
{
    out = EightSampleNormal(p.x, p.z, radius,
                            [&](float x, float z) { return source.ComputeTerrainAltitude({x, 0.0f, z}, mode); });
}

void AltitudeCache::NeighbourHeights(const Vec3f& p, float radius, float& xPlus, float& zMinus, float& zPlus,
                                     float& xMinus)
{
    if (radius > kLatticeRadius) {
        xMinus = HeightAt(p.x - radius, p.z);
        xPlus = HeightAt(p.x + radius, p.z);
        zMinus = HeightAt(p.x, p.z - radius);
        zPlus = HeightAt(p.x, p.z + radius);
        return;
    }
    const AltitudeKey key = QuantizeAltitudePoint({p.x, 0.0f, p.z});
    xMinus = GetHeight({key.x - 1, 0, key.z, 1});
    xPlus = GetHeight({key.x + 1, 0, key.z, 1});
    zMinus = GetHeight({key.x, 0, key.z - 1, 1});
    zPlus = GetHeight({key.x, 0, key.z + 1, 1});
}

void AltitudeCache::ComputeCachedTerrainNormal(const Vec3f& p, Vec3f& out, float radius)
{
    float xPlus = 0.0f, zMinus = 0.0f, zPlus = 0.0f, xMinus = 0.0f;
    NeighbourHeights(p, radius, xPlus, zMinus, zPlus, xMinus);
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
    const Vec3f sum = Unit(Vec3f::Cross(a - p, b - p)) + Unit(Vec3f::Cross(b - p, c - p)) +
                      Unit(Vec3f::Cross(c - p, a - p));
    out = Unit(sum);
}

float AltitudeCache::CoarseHeightAtCell(int32_t a, int32_t b)
{
    LatticeHeightEntry& entry = coarseHeights[LatticeIndex(a, b)];
    if (entry.a != a || entry.b != b) {
        entry.a = a;
        entry.b = b;
        entry.height = source.ComputeTerrainAltitude(
            {float(a) * kCoarseHeightSpacing, 0.0f, float(b) * kCoarseHeightSpacing}, AGW_Altitude::kModeBare);
    }
    return entry.height;
}

float AltitudeCache::LatticeBlendedHeight(float x, float z)
{
    const float u = x / kCoarseHeightSpacing;
    const float v = z / kCoarseHeightSpacing;
    const int32_t a = FloorToGridIndex(u);
    const int32_t b = FloorToGridIndex(v);
    const float fx = u - float(a);
    const float fz = v - float(b);
    return (CoarseHeightAtCell(a, b) * (1.0f - fx) + CoarseHeightAtCell(a + 1, b) * fx) * (1.0f - fz) +
           (CoarseHeightAtCell(a, b + 1) * (1.0f - fx) + CoarseHeightAtCell(a + 1, b + 1) * fx) * fz;
}

float AltitudeCache::CoarseLatticeHeight(const Vec3f& p)
{
    if (!coarseHeights)
        return source.ComputeTerrainAltitude(p, AGW_Altitude::kModeBare);
    return LatticeBlendedHeight(p.x, p.z);
}

Vec3f AltitudeCache::DirectCoarseNormal(float x, float z)
{
    return DiagonalNormal(x, z, kCoarseNormalSpacing, 4.0f * kCoarseNormalSpacing,
                          [&](float hx, float hz) { return CoarseLatticeHeight({hx, 0.0f, hz}); });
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
        TerrainNormalTriangles({x, BilinearCachedHeight({x, 0.0f, z}), z}, entry.normal);
    }
    return entry.normal;
}

void AltitudeCache::FineLatticeNormal(Vec3f& out, const Vec3f& p)
{
    if (!fineNormals) {
        TerrainNormalTriangles({p.x, BilinearCachedHeight(p), p.z}, out);
        return;
    }
    const float u = p.x * kFineNormalScale;
    const float v = p.z * kFineNormalScale;
    const int32_t a = FloorToGridIndex(u);
    const int32_t b = FloorToGridIndex(v);
    out = Blend(FineNormalAtCell(a, b), FineNormalAtCell(a + 1, b), FineNormalAtCell(a, b + 1),
                FineNormalAtCell(a + 1, b + 1), u - float(a), v - float(b));
}
