#pragma once

#include "engine/maths/Vec2f.h"

#include <cstdint>

class StockRoads;

/// Adds a polyline as one road, or, when it holds more points than a road record (4095) or its
/// points spread wider than a record's box can pack (1022 units on an axis), as consecutive roads
/// that each fit, every piece starting on the last point of the one before, so that they join end
/// to end once the rings are linked. A segment too long for one record gets evenly spaced points
/// on it. Returns the first piece's index (the others follow it), or -1 with nothing added when
/// the store refuses a piece (logged). The caller holds the store's lock when other threads may look.
int32_t AddRoadInPieces(StockRoads& store, const Vec2f* points, int32_t count, uint8_t type);
