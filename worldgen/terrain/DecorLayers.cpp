#include "worldgen/terrain/DecorLayers.h"

#include "worldgen/terrain/DecorMaker.h"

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
