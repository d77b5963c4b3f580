#include "worldgen/terrain/RoadGenerationWorld.h"

#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/FractalMachine.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/SampleTerrainForRoad.h"

namespace {

float LoadedWorldAltitude(void* data, float x, float z)
{
    auto& fields = *static_cast<RoadGenerationFields*>(data);
    return fields.baseField != nullptr ? fields.baseField->Evaluate(x, 0.0f, z, 0.0f) : 0.0f;
}

float LoadedWorldFieldA(void* data, float x, float z)
{
    auto& fields = *static_cast<RoadGenerationFields*>(data);
    return fields.parameters != nullptr ? GenCell::EvalFieldA(x, z, *fields.parameters) : 0.5f;
}

float LoadedWorldFieldB(void* data, float x, float z)
{
    auto& fields = *static_cast<RoadGenerationFields*>(data);
    return fields.parameters != nullptr ? GenCell::EvalFieldB(x, z, *fields.parameters) : 0.5f;
}

} // namespace

RoadGenerationWorld MakeRoadGenerationWorld(RoadGenerationFields& fields, StockRoads& roads, const StockLakes* lakes)
{
    RoadGenerationWorld world;
    world.roads = &roads;
    world.lakes = lakes;
    if (fields.baseField != nullptr)
        world.sample = TerrainRoadSampler(*fields.baseField);
    world.altitude = &LoadedWorldAltitude;
    world.fieldA = &LoadedWorldFieldA;
    world.fieldB = &LoadedWorldFieldB;
    world.fieldData = &fields;
    return world;
}
