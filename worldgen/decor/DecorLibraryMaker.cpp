/*
 * Connects the DecorMaker interface to this library's concrete structure, sky and mesh rule
 * functions, with callers reaching it through DecorMaker::current once InstallDecorMaker has run.
 */
#include "worldgen/decor/DecorLibraryMaker.h"

#include "worldgen/decor/MeshInstances.h"
#include "worldgen/decor/MeshRules.h"
#include "worldgen/decor/SkyDome.h"
#include "worldgen/decor/cA_ContainerDecorStructure.h"

std::unique_ptr<cA_BaseDecorStructure> DecorLibraryMaker::MakeStructure()
{
    return std::make_unique<cA_ContainerDecorStructure>();
}

std::unique_ptr<GenContextSky> DecorLibraryMaker::MakeSky(GenWorldContext& context)
{
    return std::make_unique<SkyDome>(context);
}

// The leading :: picks the free function; without it the name would resolve to this method and
// recurse without end.
void DecorLibraryMaker::LoadMeshRules()
{
    ::LoadMeshRules();
}

void DecorLibraryMaker::FreeMeshRules()
{
    ::FreeMeshRules();
}

void DecorLibraryMaker::AllocMeshCells(GenWorldContext& context)
{
    ::AllocMeshCells(context);
}

NameKey_Z DecorLibraryMaker::MeshNameKey(uint16_t meshId) const
{
    return GetMeshNameKey(meshId);
}

void InstallDecorMaker(bool (*detail)())
{
    // Constructed on the first call and then reused, so the address in DecorMaker::current stays
    // the same when a later call assigns another detail reader.
    static DecorLibraryMaker maker;
    maker = DecorLibraryMaker(detail);
    DecorMaker::current = &maker;
}
