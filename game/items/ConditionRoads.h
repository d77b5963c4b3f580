#pragma once

#include "engine/maths/Vec2f.h"

class Node_Z;
class StockRoads;

/// The roads that road-blocking condition objects close: the nearest road within 100 units of
/// the point gets the closed flag (which the GPS costs as forbidden), or loses it and both
/// one-way flags when opened. Returns the road, -1 when none is near. Main thread.
int32_t SetRoadClosedNear(StockRoads& roads, const Vec2f& point, bool closed);
/// The same on the road network of the node's generated world, at the node's position.
void SetRoadClosedNear(const Node_Z& node, bool closed);
