#pragma once

#include <cstdint>

class AGW_TerraRoad;
class StockRoads;

/// A whole-store tidy pass over the road form's store, offered for tools; nothing in the game
/// runs it. Removes roads whose two ends join the same other road, smooths and thins every road
/// whose points are not used as they are, merges the ends of each junction ring onto one point
/// and rebuilds bounds, grid and rings. Returns the number of points the thinning removed (0
/// without a store). The caller holds the store's lock when other threads may look.
int32_t CleanUpRoadNetwork(AGW_TerraRoad& form);
/// Moves every end in the ring at road's end onto the mean of their end points (in quarter
/// units) when the ring holds more than one end.
void MergeRingEnds(StockRoads& roads, int32_t road, int32_t end);
