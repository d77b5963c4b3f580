/*
 * Connects a loaded world's field machines to the plain function pointers that road generation
 * calls. Each function casts its data pointer back to the struct it is paired with:
 * RoadGenerationFields for the world's own view, ForkedRoadFields for a worker's copy.
 * MakeRoadGenerationWorld sets up the first pairing, and ForkLoadedWorld replaces the functions,
 * the sampler and the data together, because a mixed pair would cast to the wrong type.
 */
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
    // Without parameters the field reads 0.5, not the 0 that RoadGenerationWorld answers when no
    // function is set. The forked functions use the same fallbacks, so a fork agrees with its
    // source.
    return fields.parameters != nullptr ? GenCell::EvalFieldA(x, z, *fields.parameters) : 0.5f;
}

float LoadedWorldFieldB(void* data, float x, float z)
{
    auto& fields = *static_cast<RoadGenerationFields*>(data);
    return fields.parameters != nullptr ? GenCell::EvalFieldB(x, z, *fields.parameters) : 0.5f;
}

/// A thread's own copies of a loaded world's field machines.
struct ForkedRoadFields {
    FractalMachine base;
    FractalMachine fieldA;
    FractalMachine fieldB;
    bool hasBase = false;
    bool hasParameters = false;
};

float ForkedWorldAltitude(void* data, float x, float z)
{
    auto& fields = *static_cast<ForkedRoadFields*>(data);
    return fields.hasBase ? fields.base.Evaluate(x, 0.0f, z, 0.0f) : 0.0f;
}

float ForkedWorldFieldA(void* data, float x, float z)
{
    auto& fields = *static_cast<ForkedRoadFields*>(data);
    return fields.hasParameters ? GenCell::EvalRoadField(fields.fieldA, x, z) : 0.5f;
}

float ForkedWorldFieldB(void* data, float x, float z)
{
    auto& fields = *static_cast<ForkedRoadFields*>(data);
    return fields.hasParameters ? GenCell::EvalRoadField(fields.fieldB, x, z) : 0.5f;
}

std::shared_ptr<void> ForkLoadedWorld(const RoadGenerationWorld& world, RoadGenerationWorld& copy)
{
    const auto& loaded = *static_cast<const RoadGenerationFields*>(world.fieldData);
    auto fork = std::make_shared<ForkedRoadFields>();
    fork->hasBase = loaded.baseField != nullptr;
    fork->hasParameters = loaded.parameters != nullptr;
    if (fork->hasBase)
        fork->base = *loaded.baseField;
    if (fork->hasParameters) {
        fork->fieldA = GenCell::FieldAMachine(*loaded.parameters);
        fork->fieldB = GenCell::FieldBMachine(*loaded.parameters);
    }
    copy.sample = fork->hasBase ? TerrainRoadSampler(fork->base) : RoadSampleFunction{};
    copy.altitude = &ForkedWorldAltitude;
    copy.fieldA = &ForkedWorldFieldA;
    copy.fieldB = &ForkedWorldFieldB;
    copy.fieldData = fork.get();
    // copy.fieldData is a bare pointer into the fork, so the caller must hold this owner for as
    // long as it uses copy; RoadGenerationWorker keeps it in samplerData.
    return fork;
}

} // namespace

// The view keeps pointers to fields, roads and lakes, so all three must outlive it and its forks.
// Without a base field the sampler stays empty and the altitude reads 0.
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
    world.forkSamplers = &ForkLoadedWorld;
    return world;
}
