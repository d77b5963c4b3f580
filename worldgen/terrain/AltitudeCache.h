#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/AGW_Altitude.h"

#include <cstdint>
#include <memory>

class GenWorldContext;

/// The integer ground coordinates of a height query: floor(v + 0.5) of each component, so the
/// nearest world unit with halves going up. Height queries use (x, 0, z, 1).
struct AltitudeKey {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t w = 0;
};

/// A generation context's terrain heights, cached: a direct-mapped table of heights keyed by
/// integer ground coordinates inside a 2000-unit square window around the context's focus
/// (65,536 entries with the context's cache switch on, 4096 off), plus three coarse lattices of
/// heights and normals (only with the switch on). Points outside the window are computed and
/// never cached, so a far query cannot evict near entries. Embeds the context's AGW_Altitude.
/// One thread: every read may fill an entry.
class AltitudeCache {
public:
    static constexpr int32_t kEmptyKey = 0x8000000;
    static constexpr int32_t kWindowBias = 200000;
    static constexpr float kWindowHalf = 1000.0f;
    static constexpr int kLatticeEntries = 16384;
    static constexpr uint16_t kEmptyCoarseKey = 0x8000;
    static constexpr int32_t kEmptyLatticeKey = INT32_MIN;

    struct HeightEntry {
        int32_t x = kEmptyKey;
        int32_t z = kEmptyKey;
        float height = 0.0f;
    };
    struct CoarseNormalEntry {
        uint16_t a = kEmptyCoarseKey;
        uint16_t b = kEmptyCoarseKey;
        Vec3f normal{0.0f, 1.0f, 0.0f};
    };
    struct FineNormalEntry {
        int32_t a = kEmptyLatticeKey;
        int32_t b = kEmptyLatticeKey;
        Vec3f normal{0.0f, 1.0f, 0.0f};
    };
    struct LatticeHeightEntry {
        int32_t a = kEmptyLatticeKey;
        int32_t b = kEmptyLatticeKey;
        float height = 0.0f;
    };

    /// Makes context the owner of the cache and of its altitude source, and sets the source up.
    void SetOwner(GenWorldContext& context);
    /// The four table allocations, each freeing the old storage and emptying every key: the
    /// altitude table (large or small by the owner's cache switch), then the coarse normals,
    /// fine normals and coarse heights (only with the switch on).
    void SetupLatticeTables();
    void AllocateAltitudeTable();
    void AllocateCoarseNormals();
    void AllocateFineNormals();
    void AllocateCoarseHeights();
    /// Frees the four tables; the source's generators leave the registry.
    void Release();
    /// Whether the tables are allocated (between SetupLatticeTables and Release).
    bool IsSetUp() const { return heights != nullptr; }

    /// The window becomes the 2000-unit square around (fx, fz).
    void MoveWindow(float fx, float fz);
    static AltitudeKey QuantizeAltitudePoint(const Vec3f& p);
    /// The height at a key: from the table inside the window (a miss replaces the slot), computed
    /// without caching outside it.
    float GetHeight(const AltitudeKey& key);
    /// GetHeight of keys[0 .. count) in turn, into out, with the heights that the table lacks
    /// computed as rows (AGW_Altitude::ComputeTerrainAltitudes): the same heights, and the table
    /// ends as the calls one by one would leave it.
    void GetHeights(const AltitudeKey* keys, int count, float* out);
    /// The height at a key with record as the memo of the evaluation (its set bits are read, the
    /// others computed and set): from the table inside the window, where a miss fills the slot with
    /// the height at (x, 0, z); computed at the key without caching outside it.
    float GetHeightWithSample(const AltitudeKey& key, GroundQuery& record);
    /// The same at a float point, snapped first.
    float GetHeightWithSample(const Vec3f& p, GroundQuery& record)
    {
        return GetHeightWithSample(QuantizeAltitudePoint(p), record);
    }
    /// GetHeight at the key of (x, 0, z).
    float HeightAt(float x, float z) { return GetHeight(QuantizeAltitudePoint({x, 0.0f, z})); }
    bool InWindow(const AltitudeKey& key) const;
    /// Whether the table holds key's height (test view).
    bool Holds(const AltitudeKey& key) const;

    // Normals and lattices (AltitudeCache_Normals.cpp). Every normal has unit length.
    /// Eight bilinear cached heights 0.1 apart.
    void TerrainNormalFine(const Vec3f& p, Vec3f& out);
    /// Four diagonal bare heights (mode 3) 0.1 apart.
    void TerrainNormalDiagonal(Vec3f& out, const Vec3f& p);
    /// Eight heights radius apart with the given mode.
    void TerrainNormalRadius(Vec3f& out, const Vec3f& p, float radius, uint32_t mode);
    /// Four cached heights radius away; a radius up to 1.1 takes the key's four lattice
    /// neighbours. Up component 2 radius in both forms.
    void ComputeCachedTerrainNormal(const Vec3f& p, Vec3f& out, float radius);
    void NeighbourHeights(const Vec3f& p, float radius, float& xPlus, float& zMinus, float& zPlus, float& xMinus);
    /// Three triangles around p (p.y is its height) from bilinear cached heights.
    void TerrainNormalTriangles(const Vec3f& p, Vec3f& out);
    float BilinearCachedHeight(const Vec3f& p);
    /// The 30-unit lattice of bare heights, interpolated; without the table the bare height.
    float CoarseLatticeHeight(const Vec3f& p);
    /// The 40-unit and 5-unit lattice normals, interpolated; without the table one lattice
    /// normal computed at p.
    void CoarseLatticeNormal(Vec3f& out, const Vec3f& p);
    void FineLatticeNormal(Vec3f& out, const Vec3f& p);

    static uint32_t LatticeIndex(int32_t a, int32_t b)
    {
        return ((uint32_t(b) << 7) & 0x3fffu) | (uint32_t(a) & 0x7fu);
    }

    AGW_Altitude& Source() { return source; }
    bool HasLatticeTables() const { return coarseHeights != nullptr; }
    uint32_t TableSize() const { return size; }
    /// log2 of the table's z stride (8 large, 6 small).
    int32_t Shift() const { return shift; }
    const CoarseNormalEntry& CoarseNormalAt(uint32_t index) const { return coarseNormals[index]; }
    const FineNormalEntry& FineNormalAt(uint32_t index) const { return fineNormals[index]; }
    const LatticeHeightEntry& CoarseHeightAt(uint32_t index) const { return coarseHeights[index]; }

private:
    /// GetHeights for 1 to AGW_Altitude::kBatchBlock keys.
    void GetHeightsRow(const AltitudeKey* keys, int count, float* out);
    uint32_t Slot(const AltitudeKey& key) const
    {
        return (static_cast<uint32_t>(key.x) + static_cast<uint32_t>(key.z) * stride) & mask;
    }
    bool Large() const;
    Vec3f CoarseNormalAtCell(int32_t a, int32_t b);
    Vec3f FineNormalAtCell(int32_t a, int32_t b);
    /// The coarse heights of cells (a, b), (a + 1, b), (a, b + 1) and (a + 1, b + 1), in that
    /// order, the missing ones computed as one row.
    void CoarseHeightsAround(int32_t a, int32_t b, float (&out)[4]);
    float LatticeBlendedHeight(float x, float z);
    Vec3f DirectCoarseNormal(float x, float z);

    GenWorldContext* owner = nullptr;
    int32_t shift = 6;
    uint32_t stride = 64;
    uint32_t size = 0;
    uint32_t mask = 0;
    // Window bounds biased by kWindowBias; empty until the focus first moves.
    uint32_t minX = 1;
    uint32_t minZ = 1;
    uint32_t maxX = 0;
    uint32_t maxZ = 0;
    AGW_Altitude source;
    std::unique_ptr<HeightEntry[]> heights;
    std::unique_ptr<CoarseNormalEntry[]> coarseNormals;
    std::unique_ptr<FineNormalEntry[]> fineNormals;
    std::unique_ptr<LatticeHeightEntry[]> coarseHeights;
};
