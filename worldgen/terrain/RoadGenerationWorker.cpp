#include "worldgen/terrain/RoadGenerationWorker.h"

#include "worldgen/roads/BuilderRoads.h"

#include <utility>

RoadGenerationWorker::RoadGenerationWorker(const RoadGenerationWorld& shared, bool ownSamplers,
                                           const BuilderRoads* noiseFrom, std::shared_ptr<RoadSampleMemo> keptSamples)
    : builder(std::make_unique<BuilderRoads>(noiseFrom)), world(shared)
{
    builder->Bind(shared.roads, shared.lakes);
    if (ownSamplers && shared.forkSamplers != nullptr)
        samplerData = shared.forkSamplers(shared, world);
    // The world's terrain does not change while its roads are built, and a fork of its samplers
    // answers as they do: a cell corner's height is sampled about once per generation, however
    // many searches of however many workers come to it.
    builder->KeepSamplesOf(world.sample, std::move(keptSamples));
}

RoadGenerationWorker::~RoadGenerationWorker() = default;
