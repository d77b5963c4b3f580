/*
 * Counts calls made on the decor layers and passes the mesh work on to DecorMaker::current,
 * skipping that work when no maker is set. The Reset methods of grass and mesh hide a non-virtual
 * base Reset, so a call through a CountedDecorLayer reference would only count.
 */
#include "worldgen/terrain/DecorLayers.h"

#include "worldgen/terrain/DecorMaker.h"
#include "worldgen/terrain/GenWorldContext.h"

void CountedDecorLayer::Reset()
{
    ++counts.resets;
}

void CountedDecorLayer::Update(const Vec3f&)
{
    ++counts.updates;
}

void CountedDecorLayer::PlaceAround(float, float, bool force)
{
    ++counts.places;
    counts.lastForce = force;
}

void DecorGrass::Reset()
{
    CountedDecorLayer::Reset();
    ResetGrassCache();
}

void DecorGrass::ResetGrassCache()
{
    if (Context() == nullptr || !Context()->CacheSwitch())
        return;
    if (!cache)
        cache = std::make_unique<GrassCacheEntry[]>(kCacheEntries);
    for (int i = 0; i < kCacheEntries; ++i) {
        cache[size_t(i)] = GrassCacheEntry{};
        // Set after the zeroing, because a key of 0, 0 could be that of a real point.
        cache[size_t(i)].key[0] = cache[size_t(i)].key[1] = GrassCacheEntry::kEmptyKey;
    }
}

void DecorMesh::ReloadRules()
{
    ++ruleReloads;
    if (DecorMaker::current != nullptr)
        DecorMaker::current->LoadMeshRules();
}

void DecorMesh::FreeRules()
{
    if (DecorMaker::current != nullptr)
        DecorMaker::current->FreeMeshRules();
}

void DecorMesh::Reset()
{
    CountedDecorLayer::Reset();
    if (DecorMaker::current != nullptr && Context() != nullptr)
        DecorMaker::current->AllocMeshCells(*Context());
}

NameKey_Z DecorMaker::MeshNameKey(uint16_t) const
{
    return NameKeyOf(" ");
}
