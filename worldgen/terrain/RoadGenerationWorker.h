#pragma once

#include "worldgen/terrain/RoadGenerationWorld.h"

#include <memory>

class BuilderRoads;
class RoadSampleMemo;

/// What one thread of road generation works with: a builder of its own bound to the world's roads
/// and lakes, and the world as that thread reads it (samplers of its own when the world forks
/// them). Owned by RoadGeneration from Begin to End; the queue hands it to every job that thread
/// runs.
struct RoadGenerationWorker {
    /// ownSamplers: the world's samplers are forked for this worker (when the world forks them)
    /// rather than shared. noiseFrom: another worker's builder, whose cost-noise table the new
    /// builder shares rather than builds (null: it builds its own). keptSamples: where the
    /// builder keeps the terrain samples its searches take, shared by the workers of one
    /// generation (null: a memo of its own).
    RoadGenerationWorker(const RoadGenerationWorld& shared, bool ownSamplers, const BuilderRoads* noiseFrom = nullptr,
                         std::shared_ptr<RoadSampleMemo> keptSamples = nullptr);
    ~RoadGenerationWorker();
    RoadGenerationWorker(const RoadGenerationWorker&) = delete;
    RoadGenerationWorker& operator=(const RoadGenerationWorker&) = delete;

    std::unique_ptr<BuilderRoads> builder;
    RoadGenerationWorld world;
    /// The owner of the forked samplers' data, null when they are shared.
    std::shared_ptr<void> samplerData;
};
