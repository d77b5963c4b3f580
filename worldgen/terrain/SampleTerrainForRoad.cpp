/*
 * Gives the road search its height samples through a plain function pointer; the field travels as
 * an untyped pointer and must outlive the sampler.
 */
#include "worldgen/terrain/SampleTerrainForRoad.h"

#include "worldgen/terrain/FractalMachine.h"

void SampleTerrainForRoad(void* baseField, float x, float z, RoadSample& out)
{
    out.x = x;
    out.height = static_cast<FractalMachine*>(baseField)->Evaluate(x, z);
    out.z = z;
    out.weight = 1.0f;
}

RoadSampleFunction TerrainRoadSampler(FractalMachine& baseField)
{
    return {&SampleTerrainForRoad, &baseField};
}
