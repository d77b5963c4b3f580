#pragma once

#include <cstdint>

/// What the AI makes of a road type: how much a vehicle's road values count on it (1.0 wholly the
/// road values, 0 wholly the off-road ones) and the small ground value that the grid path finder
/// gives a cell near such a road (near 0: roads are cheap to follow).
struct AIRoadTypeEntry {
    float roadMix = 0.0f;
    float pathCost = 0.0f;
};

/// The entry of a road type (0 to 20); an unknown type reads as open ground (mix 0, cost 1).
const AIRoadTypeEntry& AIRoadTypeTable(int32_t type);
