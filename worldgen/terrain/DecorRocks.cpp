/*
 * Computes the height that rock outcrops add to the terrain, from four noise generators and two
 * fractal machines. Near the context's focus a query blends four heights cached on a lattice;
 * elsewhere, or without a lattice, it evaluates the point directly. Single points go through
 * Outcrops and rows of points through OutcropRun, and both use OutcropFieldsAt, OutcropCover and
 * OutcropHeight, so the formula has one home. SetUp must come before any query, and ResetCache
 * after it for the lattice to exist.
 */
#include "worldgen/terrain/DecorRocks.h"

#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GridIndex.h"
#include "worldgen/terrain/TerrainShaping.h"

namespace {

constexpr int kRockMachine = 10;
constexpr int kRockShareMachine = 11;
// The inverse of kLatticeSpacing: the two must change together, or the blend would read nodes at
// the wrong places.
constexpr float kLatticeScale = 0.5f;
constexpr float kLatticeSpacing = 2.0f;

} // namespace

void DecorRocks::SetUp(GenWorldContext& context)
{
    // Drops the lattice too, since its heights belong to the old generators; queries are evaluated
    // directly until ResetCache.
    Release();
    owner = &context;
    const uint8_t* table = context.Permutation().data();
    r3.Setup(table, 6, 20000.0f, 95.99233f, 0.3f, 0.3f, 5.0f);
    r6.Setup(table, 4, 2000.0f, 39.44233f, 0.3f, 0.3f, 0.5f);
    r9.Setup(table, 2, 15.0f, 74.17233f, 0.3f, 0.3f, 0.5f);
    r10.Setup(table, 5, 500.0f, 79.44233f, 0.3f, 0.3f, 0.5f);
    // The finest of the four: a camera's ground comes back to its cells row after row.
    r9.HoldFinishedCells();
}

// With the cache switch off, or before SetUp, there is no lattice afterwards and ReadsLattice
// sends every point to the direct path.
void DecorRocks::ResetCache()
{
    lattice.reset();
    if (owner && owner->CacheSwitch())
        lattice = std::make_unique<LatticeEntry[]>(size_t{kLatticeSide} * kLatticeSide);
}

void DecorRocks::Release()
{
    lattice.reset();
    r3.Release();
    r6.Release();
    r9.Release();
    r10.Release();
}

float DecorRocks::Height(const Vec3f& p, const Vec3f& normal, float& share)
{
    float g = 0.0f;
    float s = 0.0f;
    const float rocks = Outcrops(p, normal, g, s);
    // The rocks count towards the share only as far as the ground is steep: with s = 0 the share
    // is g plus the second machine's value, clamped.
    share = terrainshaping::Clamp01(g + owner->Parameters().MachineAt(kRockShareMachine).Evaluate(p.x, p.z) +
                                    terrainshaping::Clamp01(rocks) * s);
    return rocks;
}

DecorRocks::OutcropFields DecorRocks::OutcropFieldsAt(const Vec3f& p, const Vec3f& normal)
{
    using terrainshaping::Clamp01;
    OutcropFields fields;
    fields.g = owner->Parameters().MachineAt(kRockMachine).Evaluate(p.x, p.z);
    // Steepness from the normal's y: 0.97 and above gives 0, 0.95 gives 0.4, 0.92 and below gives
    // 1.
    fields.s = Clamp01((0.97f - normal.y) * 20.0f);
    // On flat ground (s = 0) slope rocks need g above 0.001; on steep ground (s = 1) g may fall to
    // about -0.299.
    fields.t = 3.0f * fields.s + 10.0f * fields.g;
    fields.slopeRocks = fields.t > 0.01f;
    return fields;
}

float DecorRocks::OutcropCover(const OutcropFields& fields, float v3)
{
    // Capped above only; a negative cover is harmless because it is compared with 0.5 before use.
    const float c = v3 + fields.g;
    return c < 1.0f ? c : 1.0f;
}

float DecorRocks::OutcropHeight(const OutcropFields& fields, float c, float v6, float v10, float v9)
{
    using terrainshaping::Clamp01;
    float rocks = 0.0f;
    if (c > 0.5f) {
        // Stretches the upper half of the cover to 0 to 1, so the rocks fade in from the
        // threshold: c = 0.75 gives k = 0.5.
        const float k = Clamp01((c - 0.5f) * 2.0f);
        const float m = fields.g + v6 * k;
        if (m > 0.5f) {
            const float j = Clamp01((m - 0.5f) * 2.0f);
            // v10 adds nothing up to 0.67 and rises to a = 0.99 at v10 = 1.
            const float a = Clamp01((v10 - 0.67f) * 3.0f);
            rocks = terrainshaping::EaseOut4(a) * 20.0f * j;
        }
    }
    if (fields.slopeRocks) {
        // t > 0.01 keeps g above -0.3, so w stays above 0.02.
        const float w = 0.75f * fields.g + 0.25f;
        // Maps the top w of v9's range to 0 to 1. With g = 0, w is 0.25, so v9 = 0.75 gives 0 and
        // 0.875 gives 0.5. A larger g widens the band and brings more rock.
        const float v = Clamp01((v9 - (1.0f - w)) / w);
        rocks = rocks + fields.t * terrainshaping::EaseQ(2.0f * v - 1.0f);
    }
    return rocks;
}

// When alongside is given it must point to two queries; their values are filled in whichever
// branch runs.
float DecorRocks::Outcrops(const Vec3f& p, const Vec3f& normal, float& g, float& s,
                           ValueNoise::GroupQuery* alongside)
{
    const OutcropFields fields = OutcropFieldsAt(p, normal);
    g = fields.g;
    s = fields.s;
    const bool slopeRocks = fields.slopeRocks;
    // Generators that a height reads together are asked together (ValueNoise::SamplePair and
    // SampleGroup), with the queries alongside when given.
    float v3 = 0.0f;
    // Stays 0 when there are no slope rocks, and OutcropHeight does not read it then.
    float v9 = 0.0f;
    if (alongside && slopeRocks) {
        ValueNoise::GroupQuery group[4] = {{&r3, p.x, p.z}, {&r9, p.x, p.z}, alongside[0], alongside[1]};
        ValueNoise::SampleGroup(group);
        v3 = group[0].value;
        v9 = group[1].value;
        // The group holds copies of the caller's queries, so their results have to be copied back.
        alongside[0].value = group[2].value;
        alongside[1].value = group[3].value;
    } else if (alongside) {
        ValueNoise::GroupQuery group[3] = {{&r3, p.x, p.z}, alongside[0], alongside[1]};
        ValueNoise::SampleGroup(group);
        v3 = group[0].value;
        alongside[0].value = group[1].value;
        alongside[1].value = group[2].value;
    } else if (slopeRocks) {
        ValueNoise::SamplePair(r3, p.x, p.z, v3, r9, p.x, p.z, v9);
    } else {
        v3 = r3.Sample(p.x, p.z);
    }
    const float c = OutcropCover(fields, v3);
    // r10 counts only where m > 0.5; asked beside r6 it costs little more than r6 alone.
    float v6 = 0.0f;
    // Both stay 0 for a cover of 0.5 or less, where OutcropHeight skips the part that reads them.
    float v10 = 0.0f;
    if (c > 0.5f)
        ValueNoise::SamplePair(r6, p.x, p.z, v6, r10, p.x, p.z, v10);
    return OutcropHeight(fields, c, v6, v10, v9);
}

void DecorRocks::Terms(const Vec3f* points, const Vec3f* normals, int count, float* rocks)
{
    // A lattice point's height asks the rock generators too: the runs between keep each
    // generator's queries in the order of the points.
    int i = 0;
    while (i < count) {
        if (ReadsLattice(points[i])) {
            float share = 0.0f;
            // The share is computed with the height but has no place in this interface, so it is
            // dropped.
            rocks[i] = LatticeTerm(points[i], share);
            ++i;
            continue;
        }
        // A run ends at a lattice point, at kOutcropRun points or at the end of the row. Two
        // direct points, a lattice point and one more direct point give runs of 2 and 1 with a
        // lattice read between.
        int end = i + 1;
        while (end < count && end - i < kOutcropRun && !ReadsLattice(points[end]))
            ++end;
        OutcropRun(points + i, normals + i, end - i, rocks + i);
        i = end;
    }
}

void DecorRocks::OutcropRun(const Vec3f* points, const Vec3f* normals, int count, float* rocks)
{
    constexpr int kMax = kOutcropRun;
    // Terms already cuts its runs to this length; the limit here ties the count to the size of the
    // arrays below.
    count = count < kMax ? count : kMax;
    OutcropFields fields[kMax];
    float x[kMax] = {};
    float z[kMax] = {};
    float v3[kMax];
    for (int i = 0; i < count; ++i) {
        fields[i] = OutcropFieldsAt(points[i], normals[i]);
        x[i] = points[i].x;
        z[i] = points[i].z;
    }
    r3.SampleLanes(x, z, v3, count);
    // The points that ask r9 (slope rocks) and those that ask r6 and r10 (cover above 0.5).
    int slopeAt[kMax];
    float slopeX[kMax];
    float slopeZ[kMax];
    float slopeValues[kMax];
    // Points that need a generator are packed to the front and their places remembered. If points
    // 1 and 3 have slope rocks, slopeAt holds 1, 3 and the two values later go back to v9[1] and
    // v9[3].
    int slopeCount = 0;
    int coverAt[kMax];
    float coverX[kMax];
    float coverZ[kMax];
    float v6Values[kMax];
    float v10Values[kMax];
    int coverCount = 0;
    float c[kMax];
    for (int i = 0; i < count; ++i) {
        if (fields[i].slopeRocks) {
            slopeAt[slopeCount] = i;
            slopeX[slopeCount] = x[i];
            slopeZ[slopeCount++] = z[i];
        }
        c[i] = OutcropCover(fields[i], v3[i]);
        if (c[i] > 0.5f) {
            coverAt[coverCount] = i;
            coverX[coverCount] = x[i];
            coverZ[coverCount++] = z[i];
        }
    }
    r9.SampleLanes(slopeX, slopeZ, slopeValues, slopeCount);
    r6.SampleLanes(coverX, coverZ, v6Values, coverCount);
    r10.SampleLanes(coverX, coverZ, v10Values, coverCount);
    // Zeros remain for points that did not ask a generator; OutcropHeight does not read those
    // entries.
    float v9[kMax] = {};
    float v6[kMax] = {};
    float v10[kMax] = {};
    for (int s = 0; s < slopeCount; ++s)
        v9[slopeAt[s]] = slopeValues[s];
    for (int s = 0; s < coverCount; ++s) {
        v6[coverAt[s]] = v6Values[s];
        v10[coverAt[s]] = v10Values[s];
    }
    for (int i = 0; i < count; ++i)
        rocks[i] = OutcropHeight(fields[i], c[i], v6[i], v10[i], v9[i]);
}

float DecorRocks::LatticeValue(int32_t i, int32_t k, float& share)
{
    // Different nodes can fall on one slot. The full keys are compared, so such a clash costs a
    // new evaluation and replaces the entry, but does not return another node's height.
    LatticeEntry& entry = lattice[Slot(i, k)];
    if (entry.keyX != i || entry.keyZ != k) {
        entry.keyX = i;
        entry.keyZ = k;
        const Vec3f point(float(i) * kLatticeSpacing, 0.0f, float(k) * kLatticeSpacing);
        Vec3f normal;
        // A node's height uses the base ground's normal at the node, not the normal of the point
        // being asked, so the entry holds for any later caller.
        SampleBaseGroundNormal(point, owner->Altitude().Source(), &normal);
        entry.value = Height(point, normal, entry.share);
    }
    share = entry.share;
    return entry.value;
}

bool DecorRocks::ReadsLattice(const Vec3f& p) const
{
    // The focus is read before the lattice is tested, so even a query without a cache needs the
    // owner that SetUp binds.
    const Vec3f& focus = owner->Focus();
    const float dx = p.x - focus.x;
    const float dz = p.z - focus.z;
    // Horizontal distance only, compared squared to save a root; a point exactly at the reach
    // still reads the lattice.
    return lattice && dx * dx + dz * dz <= kCachedReach * kCachedReach;
}

float DecorRocks::Term(const Vec3f& p, const Vec3f& normal, float& share)
{
    // Within reach the caller's normal is ignored, since the cached nodes carry their own.
    if (!ReadsLattice(p))
        return Height(p, normal, share);
    return LatticeTerm(p, share);
}

float DecorRocks::Term(const Vec3f& p, const Vec3f& normal)
{
    float share = 0.0f;
    if (ReadsLattice(p))
        return LatticeTerm(p, share);
    // The share's rock field is a fractal evaluation of its own: a height that keeps no share
    // skips it.
    float g = 0.0f;
    float s = 0.0f;
    return Outcrops(p, normal, g, s);
}

float DecorRocks::Term(const Vec3f& p, const Vec3f& normal, ValueNoise::GroupQuery (&alongside)[2])
{
    float share = 0.0f;
    if (ReadsLattice(p)) {
        // The lattice answers the height without the caller's two queries, so they are sampled
        // here to keep the promise that both values are filled.
        ValueNoise::SamplePair(*alongside[0].noise, alongside[0].x, alongside[0].z, alongside[0].value,
                               *alongside[1].noise, alongside[1].x, alongside[1].z, alongside[1].value);
        return LatticeTerm(p, share);
    }
    float g = 0.0f;
    float s = 0.0f;
    return Outcrops(p, normal, g, s, alongside);
}

float DecorRocks::LatticeTerm(const Vec3f& p, float& share)
{
    // Position in node units: p.x = 5 gives qx = 2.5, so i = 2 and fx = 0.5, halfway between the
    // nodes at x = 4 and x = 6.
    const float qx = p.x * kLatticeScale;
    const float qz = p.z * kLatticeScale;
    const int32_t i = FloorToGridIndex(qx);
    const int32_t k = FloorToGridIndex(qz);
    const float fx = qx - float(i);
    const float fz = qz - float(k);
    float s00 = 0.0f, s10 = 0.0f, s01 = 0.0f, s11 = 0.0f;
    // Heights and shares come back as plain copies, so a later node that takes over an earlier
    // one's slot does not disturb the blend.
    const float w00 = LatticeValue(i, k, s00);
    const float w10 = LatticeValue(i + 1, k, s10);
    const float w01 = LatticeValue(i, k + 1, s01);
    const float w11 = LatticeValue(i + 1, k + 1, s11);
    // Blends along x first, then along z. Share and height use the same weights, so at a node (fx
    // = fz = 0) both equal the stored values.
    share = (s11 * fx + s01 * (1.0f - fx)) * fz + (s10 * fx + s00 * (1.0f - fx)) * (1.0f - fz);
    return (w11 * fx + w01 * (1.0f - fx)) * fz + (w10 * fx + w00 * (1.0f - fx)) * (1.0f - fz);
}
