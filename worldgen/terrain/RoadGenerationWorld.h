#pragma once

#include "worldgen/roads/RoadSample.h"

#include <memory>

class BuilderRoads;
class DecorObjectParameters;
class FractalMachine;
class StockLakes;
class StockRoads;

/// What road generation reads of the world it fills: the road store, the lakes, the terrain
/// sampler of the road search and three fields at a point (the base field's altitude and the two
/// generation fields that set a region's road density and cost noise). The fields are functions
/// so that a test can hand in a world of its own. The samplers are called by one thread at a
/// time unless the world forks them: each further worker of the generation then calls a fork of
/// its own. The store is shared (see StockRoads for its lock).
struct RoadGenerationWorld {
    using Field = float (*)(void* data, float x, float z);
    /// Fills copy (this world as it is) with samplers and field data that no other thread calls,
    /// and that answer as this world's own do (the road workers share the samples they take),
    /// and answers the owner of that data.
    using SamplerFork = std::shared_ptr<void> (*)(const RoadGenerationWorld& world, RoadGenerationWorld& copy);

    StockRoads* roads = nullptr;
    const StockLakes* lakes = nullptr;
    RoadSampleFunction sample;
    Field altitude = nullptr;
    Field fieldA = nullptr;
    Field fieldB = nullptr;
    void* fieldData = nullptr;
    /// Null when the samplers keep no scratch state: any number of threads may call them at once.
    SamplerFork forkSamplers = nullptr;

    float Altitude(float x, float z) const { return altitude != nullptr ? altitude(fieldData, x, z) : 0.0f; }
    float FieldA(float x, float z) const { return fieldA != nullptr ? fieldA(fieldData, x, z) : 0.0f; }
    float FieldB(float x, float z) const { return fieldB != nullptr ? fieldB(fieldData, x, z) : 0.0f; }
};

/// The fields of a loaded world: the base fractal field and the decor parameter block's
/// generation fields (GenCell::EvalFieldA and EvalFieldB).
struct RoadGenerationFields {
    FractalMachine* baseField = nullptr;
    DecorObjectParameters* parameters = nullptr;
};

/// A world view over fields, the road store and the lakes (null for none). Every query writes a
/// machine's patch cache: a fork evaluates copies of the three machines.
RoadGenerationWorld MakeRoadGenerationWorld(RoadGenerationFields& fields, StockRoads& roads, const StockLakes* lakes);
