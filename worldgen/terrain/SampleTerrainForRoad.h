#pragma once

#include "worldgen/roads/RoadSample.h"

class FractalMachine;

/// The road search's view of the terrain: x, the height of the base fractal field at (x, z) (not
/// the full altitude: no detail, forms or roads), z and weight 1. baseField is the FractalMachine
/// of a generation context's base field; a query writes its patch cache, so the sampler is used
/// by the thread that owns the context.
void SampleTerrainForRoad(void* baseField, float x, float z, RoadSample& out);

/// SampleTerrainForRoad bound to a base field, as the road builders take it.
RoadSampleFunction TerrainRoadSampler(FractalMachine& baseField);
