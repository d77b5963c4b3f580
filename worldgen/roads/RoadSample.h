#pragma once

#include <cstdint>

/// One terrain sample as the road search sees it: world x, height and z, and the weight that
/// scales the cost of entering it (1 from the sample function, then raised or lowered by the
/// builder's influence segments and cost noise).
struct RoadSample {
    float x = 0.0f;
    float height = 0.0f;
    float z = 0.0f;
    float weight = 1.0f;
};

/// Where a road builder reads the terrain: fills out with x, the terrain height at (x, z), z and
/// weight 1. The road library never reaches the terrain itself; the terrain hands one of these
/// in (SampleTerrainForRoad). data is the function's own, passed back untouched.
struct RoadSampleFunction {
    void (*function)(void* data, float x, float z, RoadSample& out) = nullptr;
    void* data = nullptr;

    void operator()(float x, float z, RoadSample& out) const { function(data, x, z, out); }
};

/// The cost of one grid step from the sample left to the sample entered, given the cosine of the
/// turn against the previous step (1 straight on): 0 or more, or negative when the step is refused.
using RoadCostFunction = float (*)(const RoadSample& from, const RoadSample& to, float turn);
