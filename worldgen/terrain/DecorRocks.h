#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/ValueNoise.h"

#include <cstdint>
#include <memory>

class GenWorldContext;

/// The rock term of the terrain height: outcrops where the rock fields (parameter-block machines
/// 10 and 11) and four value-noise generators of its own allow, more on slopes; it also yields a
/// rocky-ground share in [0, 1]. Within 128 units of the context's focus the term is read from a
/// 2-unit lattice cache of 128 x 128 entries (present only with the context's cache switch on).
/// One per generation context, used by the thread that owns it.
class DecorRocks {
public:
    static constexpr int kLatticeSide = 128;
    static constexpr int32_t kEmptyKey = 8388608;
    static constexpr float kCachedReach = 128.0f;

    struct LatticeEntry {
        int32_t keyX = kEmptyKey;
        int32_t keyZ = kEmptyKey;
        float value = 0.0f;
        float share = 0.0f;
    };

    DecorRocks() = default;
    DecorRocks(const DecorRocks&) = delete;
    DecorRocks& operator=(const DecorRocks&) = delete;

    /// Stores the owner, releases what it held and sets its generators up on the owner's
    /// permutation.
    void SetUp(GenWorldContext& context);
    /// With the cache switch on, a fresh empty lattice cache; otherwise none.
    void ResetCache();
    void Release();

    /// The rock height at p from the base normal (only normal.y is read); share gets the
    /// rocky-ground share.
    float Height(const Vec3f& p, const Vec3f& normal, float& share);
    /// The rock height at lattice point (i, k) (world point (2i, y, 2k)), cached.
    float LatticeValue(int32_t i, int32_t k, float& share);
    /// The rock term: near the focus the bilinear blend of four lattice values (normal unused),
    /// elsewhere Height.
    float Term(const Vec3f& p, const Vec3f& normal, float& share);
    /// The same term without the share.
    float Term(const Vec3f& p, const Vec3f& normal);
    /// The same term without the share, with two other generators' queries (a height's details)
    /// answered beside the rock generators' first ones: their refinements overlap.
    float Term(const Vec3f& p, const Vec3f& normal, ValueNoise::GroupQuery (&alongside)[2]);

    /// The terms without the share at count points, each as Term gives it. The points outside the
    /// lattice cache's reach ask each rock generator for all of them at once
    /// (ValueNoise::SampleLanes), in point order, as they would one by one.
    void Terms(const Vec3f* points, const Vec3f* normals, int count, float* rocks);

    bool HasLatticeCache() const { return lattice != nullptr; }
    /// The cache entry that lattice point (i, k) maps to.
    const LatticeEntry& EntryFor(int32_t i, int32_t k) const { return lattice[Slot(i, k)]; }

private:
    /// What the outcrops read before their noise values: the rock field g, the slope weight s and
    /// the slope rocks' weight t, which asks r9 when above 0.01.
    struct OutcropFields {
        float g = 0.0f;
        float s = 0.0f;
        float t = 0.0f;
        bool slopeRocks = false;
    };
    /// The most points an outcrop run takes.
    static constexpr int kOutcropRun = 32;
    OutcropFields OutcropFieldsAt(const Vec3f& p, const Vec3f& normal);
    /// The rock cover c from r3's value: r6 and r10 are asked where it is above 0.5.
    static float OutcropCover(const OutcropFields& fields, float v3);
    /// The outcrops from the fields, the cover and the other generators' values (those not asked
    /// are not read).
    static float OutcropHeight(const OutcropFields& fields, float c, float v6, float v10, float v9);
    /// Terms for a run of up to kOutcropRun points outside the lattice cache's reach. A run asks each
    /// generator for the points that need it at once: the more of them, the fuller its lanes.
    void OutcropRun(const Vec3f* points, const Vec3f* normals, int count, float* rocks);
    /// The outcrops alone; g gets the rock field and s the slope weight that the share reads.
    /// Queries alongside (two, or none when null) are answered beside r3 and r9.
    float Outcrops(const Vec3f& p, const Vec3f& normal, float& g, float& s,
                   ValueNoise::GroupQuery* alongside = nullptr);
    /// Whether p lies within the lattice cache's reach of the focus (false without a cache).
    bool ReadsLattice(const Vec3f& p) const;
    /// The blend of the four lattice values around p.
    float LatticeTerm(const Vec3f& p, float& share);
    static size_t Slot(int32_t i, int32_t k)
    {
        return size_t(k & (kLatticeSide - 1)) * kLatticeSide + size_t(i & (kLatticeSide - 1));
    }

    GenWorldContext* owner = nullptr;
    // The four generators the rock height samples (of the rock set, only these reach the terrain).
    ValueNoise r3;
    ValueNoise r6;
    ValueNoise r9;
    ValueNoise r10;
    std::unique_ptr<LatticeEntry[]> lattice;
};
