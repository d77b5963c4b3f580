/*
 * Serves terrain heights from a table indexed by integer x and z, and asks the altitude source
 * when there is no table or the key lies outside the window. SetOwner has to come before the
 * allocations, because the owner's switch picks their sizes. Moving the window changes only its
 * bounds: entries stay in place and, as each carries its full x and z, remain valid when the
 * window returns. The single, row and record lookups share one table and one slot formula.
 */
#include "worldgen/terrain/AltitudeCache.h"

#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GridIndex.h"

namespace {

// Biased window bound of a world coordinate (the bias keeps every bound positive).
uint32_t WindowBound(float v) { return static_cast<uint32_t>(FloorToGridIndex(v)); }

} // namespace

void AltitudeCache::SetOwner(GenWorldContext& context)
{
    owner = &context;
    source.Setup(context);
}

// Without an owner this is false, which gives the small table and no lattices.
bool AltitudeCache::Large() const { return owner && owner->CacheSwitch(); }

void AltitudeCache::SetupLatticeTables()
{
    AllocateAltitudeTable();
    AllocateCoarseNormals();
    AllocateFineNormals();
    AllocateCoarseHeights();
}

void AltitudeCache::AllocateAltitudeTable()
{
    // These values belong together: stride is 1 << shift and size is stride squared. Size must
    // stay a power of two for size - 1 to work as the index mask.
    shift = Large() ? 8 : 6;
    stride = Large() ? 256u : 64u;
    size = Large() ? 65536u : 4096u;
    mask = size - 1u;
    heights = std::make_unique<HeightEntry[]>(size);
}

void AltitudeCache::AllocateCoarseNormals()
{
    // With the switch off the pointer stays null, which the lattice readers test to choose direct
    // computation.
    coarseNormals.reset();
    if (Large())
        coarseNormals = std::make_unique<CoarseNormalEntry[]>(kLatticeEntries);
}

void AltitudeCache::AllocateFineNormals()
{
    fineNormals.reset();
    if (Large())
        fineNormals = std::make_unique<FineNormalEntry[]>(kLatticeEntries);
}

void AltitudeCache::AllocateCoarseHeights()
{
    coarseHeights.reset();
    if (Large())
        coarseHeights = std::make_unique<LatticeHeightEntry[]>(kLatticeEntries);
}

void AltitudeCache::Release()
{
    heights.reset();
    coarseNormals.reset();
    fineNormals.reset();
    coarseHeights.reset();
    size = 0;
    source.Release();
}

void AltitudeCache::MoveWindow(float fx, float fz)
{
    const float bias = static_cast<float>(kWindowBias);
    const float x0 = fx - kWindowHalf;
    const float z0 = fz - kWindowHalf;
    // For a focus at 0 the bounds are 199000 and 201001, so keys from -1000 to 1001 are inside.
    minX = WindowBound(x0 + bias);
    minZ = WindowBound(z0 + bias);
    maxX = WindowBound(x0 + 2.0f * kWindowHalf + bias) + 1u;
    maxZ = WindowBound(z0 + 2.0f * kWindowHalf + bias) + 1u;
}

AltitudeKey AltitudeCache::QuantizeAltitudePoint(const Vec3f& p)
{
    return {FloorToGridIndex(p.x + 0.5f), FloorToGridIndex(p.y + 0.5f), FloorToGridIndex(p.z + 0.5f), 1};
}

bool AltitudeCache::InWindow(const AltitudeKey& key) const
{
    // A coordinate below -200000 wraps to a huge unsigned value and fails the upper bound, so no
    // signed test is needed.
    const uint32_t x = static_cast<uint32_t>(key.x) + uint32_t{kWindowBias};
    const uint32_t z = static_cast<uint32_t>(key.z) + uint32_t{kWindowBias};
    return x >= minX && x <= maxX && z >= minZ && z <= maxZ;
}

bool AltitudeCache::Holds(const AltitudeKey& key) const
{
    if (!heights || !InWindow(key))
        return false;
    // Different keys can share a slot: with stride 64, (64, 0) and (0, 1) both map to 64. Both
    // coordinates must therefore match.
    const HeightEntry& entry = heights[(static_cast<uint32_t>(key.x) + static_cast<uint32_t>(key.z) * stride) & mask];
    return entry.x == key.x && entry.z == key.z;
}

float AltitudeCache::GetHeight(const AltitudeKey& key)
{
    const Vec3f point(static_cast<float>(key.x), static_cast<float>(key.y), static_cast<float>(key.z));
    if (!heights || !InWindow(key))
        return source.ComputeTerrainAltitude(point, 0);
    HeightEntry& entry = heights[Slot(key)];
    // y takes no part in the match, so a hit returns the height stored for this x and z whatever y
    // the key has.
    if (entry.x == key.x && entry.z == key.z)
        return entry.height;
    entry.x = key.x;
    entry.z = key.z;
    entry.height = source.ComputeTerrainAltitude(point, 0);
    return entry.height;
}

void AltitudeCache::GetHeights(const AltitudeKey* keys, int count, float* out)
{
    // Each block writes its misses back before the next one starts, so later blocks find them as
    // single calls would.
    for (int start = 0; start < count; start += AGW_Altitude::kBatchBlock) {
        const int n = count - start < AGW_Altitude::kBatchBlock ? count - start : AGW_Altitude::kBatchBlock;
        GetHeightsRow(keys + start, n, out + start);
    }
}

void AltitudeCache::GetHeightsRow(const AltitudeKey* keys, int count, float* out)
{
    Vec3f missing[AGW_Altitude::kBatchBlock];
    int missingKey[AGW_Altitude::kBatchBlock];
    uint32_t missingSlot[AGW_Altitude::kBatchBlock];
    int missingCount = 0;
    for (int i = 0; i < count; ++i) {
        const AltitudeKey& key = keys[i];
        const bool cached = heights && InWindow(key);
        if (cached) {
            const uint32_t slot = Slot(key);
            // One by one, an earlier key of the row that misses would fill this slot first.
            bool refilled = false;
            for (int m = 0; m < missingCount; ++m)
                refilled = refilled || missingSlot[m] == slot;
            // Suppose slot 64 holds (0, 1) and the row asks for (64, 0), then (0, 1). The first
            // key misses and claims the slot, so the second must count as a miss too, although the
            // old entry is still there to read.
            const HeightEntry& entry = heights[slot];
            if (!refilled && entry.x == key.x && entry.z == key.z) {
                out[i] = entry.height;
                continue;
            }
            missingSlot[missingCount] = slot;
        } else {
            // No slot has this number, so it marks a height that is returned but not stored.
            missingSlot[missingCount] = UINT32_MAX;
        }
        missing[missingCount] = Vec3f(static_cast<float>(key.x), 0.0f, static_cast<float>(key.z));
        missingKey[missingCount] = i;
        ++missingCount;
    }
    float computed[AGW_Altitude::kBatchBlock];
    source.ComputeTerrainAltitudes(missing, missingCount, computed, 0);
    // Written back in row order, so when several misses share a slot the last one stays, as with
    // single calls.
    for (int m = 0; m < missingCount; ++m) {
        out[missingKey[m]] = computed[m];
        if (missingSlot[m] != UINT32_MAX) {
            HeightEntry& entry = heights[missingSlot[m]];
            entry.x = keys[missingKey[m]].x;
            entry.z = keys[missingKey[m]].z;
            entry.height = computed[m];
        }
    }
}

float AltitudeCache::GetHeightWithSample(const AltitudeKey& key, GroundQuery& record)
{
    if (!heights || !InWindow(key)) {
        const Vec3f point(static_cast<float>(key.x), static_cast<float>(key.y), static_cast<float>(key.z));
        return source.ComputeTerrainAltitudeQuery(point, record);
    }
    HeightEntry& entry = heights[(static_cast<uint32_t>(key.x) + static_cast<uint32_t>(key.z) * stride) & mask];
    // A hit leaves record untouched, so callers cannot count on its bits being set afterwards.
    if (entry.x == key.x && entry.z == key.z)
        return entry.height;
    entry.x = key.x;
    entry.z = key.z;
    entry.height = source.ComputeTerrainAltitudeQuery(Vec3f(static_cast<float>(key.x), 0.0f, static_cast<float>(key.z)),
                                                      record);
    return entry.height;
}
