#include "worldgen/terrain/RoadGenerationWorker.h"

#include "worldgen/roads/BuilderRoads.h"

RoadGenerationWorker::RoadGenerationWorker(const RoadGenerationWorld& shared, bool ownSamplers,
                                           const BuilderRoads* noiseFrom)
    : builder(std::make_unique<BuilderRoads>(noiseFrom)), world(shared)
{
    builder->Bind(shared.roads, shared.lakes);
    if (ownSamplers && shared.forkSamplers != nullptr)
        samplerData = shared.forkSamplers(shared, world);
    // The world's terrain does not change while its roads are built: a cell corner's height is
    // sampled once per worker, however many searches come to it.
    builder->KeepSamplesOf(world.sample);
}

RoadGenerationWorker::~RoadGenerationWorker() = default;
