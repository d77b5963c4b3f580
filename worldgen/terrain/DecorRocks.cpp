#include "worldgen/terrain/DecorRocks.h"

#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GridIndex.h"
#include "worldgen/terrain/TerrainShaping.h"

namespace {

constexpr int kRockMachine = 10;
constexpr int kRockShareMachine = 11;
constexpr float kLatticeScale = 0.5f;
constexpr float kLatticeSpacing = 2.0f;

} // namespace

void DecorRocks::SetUp(GenWorldContext& context)
{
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
    share = terrainshaping::Clamp01(g + owner->Parameters().MachineAt(kRockShareMachine).Evaluate(p.x, p.z) +
                                    terrainshaping::Clamp01(rocks) * s);
    return rocks;
}

float DecorRocks::Outcrops(const Vec3f& p, const Vec3f& normal, float& g, float& s,
                           ValueNoise::GroupQuery* alongside)
{
    using terrainshaping::Clamp01;
    DecorObjectParameters& block = owner->Parameters();
    g = block.MachineAt(kRockMachine).Evaluate(p.x, p.z);
    s = Clamp01((0.97f - normal.y) * 20.0f);
    const float t = 3.0f * s + 10.0f * g;
    const bool slopeRocks = t > 0.01f;
    // Generators that a height reads together are asked together (ValueNoise::SamplePair and
    // SampleGroup), with the queries alongside when given.
    float v3 = 0.0f;
    float v9 = 0.0f;
    if (alongside && slopeRocks) {
        ValueNoise::GroupQuery group[4] = {{&r3, p.x, p.z}, {&r9, p.x, p.z}, alongside[0], alongside[1]};
        ValueNoise::SampleGroup(group);
        v3 = group[0].value;
        v9 = group[1].value;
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
    float rocks = 0.0f;
    float c = v3 + g;
    c = c < 1.0f ? c : 1.0f;
    if (c > 0.5f) {
        const float k = Clamp01((c - 0.5f) * 2.0f);
        // r10 counts only where m > 0.5; asked beside r6 it costs little more than r6 alone.
        float v6 = 0.0f;
        float v10 = 0.0f;
        ValueNoise::SamplePair(r6, p.x, p.z, v6, r10, p.x, p.z, v10);
        const float m = g + v6 * k;
        if (m > 0.5f) {
            const float j = Clamp01((m - 0.5f) * 2.0f);
            const float a = Clamp01((v10 - 0.67f) * 3.0f);
            rocks = terrainshaping::EaseOut4(a) * 20.0f * j;
        }
    }
    if (slopeRocks) {
        // t > 0.01 keeps g above -0.3, so w stays above 0.02.
        const float w = 0.75f * g + 0.25f;
        const float v = Clamp01((v9 - (1.0f - w)) / w);
        rocks = rocks + t * terrainshaping::EaseQ(2.0f * v - 1.0f);
    }
    return rocks;
}

float DecorRocks::LatticeValue(int32_t i, int32_t k, float& share)
{
    LatticeEntry& entry = lattice[Slot(i, k)];
    if (entry.keyX != i || entry.keyZ != k) {
        entry.keyX = i;
        entry.keyZ = k;
        const Vec3f point(float(i) * kLatticeSpacing, 0.0f, float(k) * kLatticeSpacing);
        Vec3f normal;
        SampleBaseGroundNormal(point, owner->Altitude().Source(), &normal);
        entry.value = Height(point, normal, entry.share);
    }
    share = entry.share;
    return entry.value;
}

bool DecorRocks::ReadsLattice(const Vec3f& p) const
{
    const Vec3f& focus = owner->Focus();
    const float dx = p.x - focus.x;
    const float dz = p.z - focus.z;
    return lattice && dx * dx + dz * dz <= kCachedReach * kCachedReach;
}

float DecorRocks::Term(const Vec3f& p, const Vec3f& normal, float& share)
{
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
    const float qx = p.x * kLatticeScale;
    const float qz = p.z * kLatticeScale;
    const int32_t i = FloorToGridIndex(qx);
    const int32_t k = FloorToGridIndex(qz);
    const float fx = qx - float(i);
    const float fz = qz - float(k);
    float s00 = 0.0f, s10 = 0.0f, s01 = 0.0f, s11 = 0.0f;
    const float w00 = LatticeValue(i, k, s00);
    const float w10 = LatticeValue(i + 1, k, s10);
    const float w01 = LatticeValue(i, k + 1, s01);
    const float w11 = LatticeValue(i + 1, k + 1, s11);
    share = (s11 * fx + s01 * (1.0f - fx)) * fz + (s10 * fx + s00 * (1.0f - fx)) * (1.0f - fz);
    return (w11 * fx + w01 * (1.0f - fx)) * fz + (w10 * fx + w00 * (1.0f - fx)) * (1.0f - fz);
}
