#include "worldgen/terrain/RoadGenerationWorker.h"

#include "worldgen/roads/BuilderRoads.h"

RoadGenerationWorker::RoadGenerationWorker(const RoadGenerationWorld& shared, bool ownSamplers,
                                           const BuilderRoads* noiseFrom)
    : builder(std::make_unique<BuilderRoads>(noiseFrom)), world(shared)
{
    builder->Bind(shared.roads, shared.lakes);
    if (ownSamplers && shared.forkSamplers != nullptr)
        samplerData = shared.forkSamplers(shared, world);
}

RoadGenerationWorker::~RoadGenerationWorker() = default;
