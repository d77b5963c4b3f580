#pragma once

#include "engine/maths/Vec2f.h"

#include <cstdint>
#include <vector>

class StockRoads;

/// A closed park track in its own frame (x across, z along, centred on the origin) and where it
/// is cut into roads: the pieces run from point 0 to the first split, from each split to the
/// next, and from the last split to the last point. splits ends with -1.
struct ParkOutline {
    std::vector<Vec2f> points;
    std::vector<int32_t> splits;
};

/// The figure track of a width x length park: left straight, top half circle, S-bend with the
/// right straight, bottom half circle (c = width / 8; arcs sampled every 15 degrees).
ParkOutline MakeFigureTrack(float width, float length);

/// The oval of a width x length park: right side, lower half circle, left side, upper half circle.
ParkOutline MakeOvalTrack(float width, float length);

/// Cuts points at splits (entries from a list that ends with -1; an index beyond the last point,
/// or negative, means the last point), thins each piece and adds it to roads as a road of type.
/// The number of roads added.
int32_t AddOutlineRoads(const std::vector<Vec2f>& points, const std::vector<int32_t>& splits, uint8_t type,
                        StockRoads& roads);
