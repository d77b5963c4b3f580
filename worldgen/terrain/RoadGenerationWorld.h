#pragma once

#include "worldgen/roads/RoadSample.h"

class BuilderRoads;
class DecorObjectParameters;
class FractalMachine;
class StockLakes;
class StockRoads;

/// What road generation reads of the world it fills: the road store, the lakes, the terrain
/// sampler of the road search and three fields at a point (the base field's altitude and the two
/// generation fields that set a region's road density and cost noise). The fields are functions
/// so that a test can hand in a world of its own. All of it is used by the generation's worker
/// thread only, except the store, which the driver touches while no job runs.
struct RoadGenerationWorld {
    using Field = float (*)(void* data, float x, float z);

    StockRoads* roads = nullptr;
    const StockLakes* lakes = nullptr;
    RoadSampleFunction sample;
    Field altitude = nullptr;
    Field fieldA = nullptr;
    Field fieldB = nullptr;
    void* fieldData = nullptr;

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

/// A world view over fields, the road store and the lakes (null for none).
RoadGenerationWorld MakeRoadGenerationWorld(RoadGenerationFields& fields, StockRoads& roads, const StockLakes* lakes);
