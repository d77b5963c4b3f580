#include "worldgen/decor/DecorLibraryMaker.h"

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

void InstallDecorMaker(bool (*detail)())
{
    static DecorLibraryMaker maker;
    maker = DecorLibraryMaker(detail);
    DecorMaker::current = &maker;
}
