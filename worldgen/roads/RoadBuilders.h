#pragma once

#include "engine/maths/Vec2f.h"
#include "worldgen/roads/RoadSample.h"

#include <cstdint>

class BuilderRoads;

// The single-road builders: each finds a path with the builder's least-cost search, relaxes and
// shapes it (RoadShaping.h) and adds it to the builder's road store under the store's lock. They
// answer the new road's index, or -1 when there is no path or the store refuses the shaped road.
// A road longer than one record holds is stored as consecutive records. Each call works in two
// buffers of BuilderRoads::kPathCapacity points of its own. Stored roads are read without the
// lock. The builder's thread only.

/// A road from (x0, z0) to (x1, z1); startDir and endDir fix its first and last grid steps
/// (direction codes, -1 free). A highway (type 18) is smoothed before it is thinned.
int32_t BuildRoadBetweenPoints(BuilderRoads& builder, uint8_t type, const RoadSampleFunction& sample,
                               RoadCostFunction cost, int32_t startDir, int32_t endDir, float x0, float z0, float x1,
                               float z1);

/// A road through count points, one free search per consecutive pair; any failed leg fails all.
int32_t BuildRoadThroughPoints(BuilderRoads& builder, const Vec2f* points, int32_t count, uint8_t type,
                               const RoadSampleFunction& sample, RoadCostFunction cost);

/// A road from the free point (x, z) to point pointIndex of a stored road, cut where it meets
/// that road; pointIndex becomes the road point it joins.
int32_t ConnectPointToRoad(BuilderRoads& builder, float x, float z, int32_t road, int32_t& pointIndex, uint8_t type,
                           const RoadSampleFunction& sample, RoadCostFunction cost);

/// A road as the store holds it: records first .. last, each starting on the point the one before
/// ends on (last = first for a road of one record). Its point indices run over all its records,
/// each joining point counted once.
struct RoadRecordSpan {
    int32_t first = -1;
    int32_t last = -1;
};

/// A road between point pointA of road A and point pointB of road B, cut where it really leaves
/// A and first meets B; the points become the road points it joins. Nothing is added when the
/// cut road is two points less than sqrt(50) apart, or lies wholly on the two roads it joins.
int32_t ConnectRoads(BuilderRoads& builder, int32_t roadA, int32_t& pointA, int32_t roadB, int32_t& pointB,
                     uint8_t type, const RoadSampleFunction& sample, RoadCostFunction cost);

/// The same between two roads of several records each, the points counted over all their
/// records: the search may leave A and reach B on any of their records, so the new road is cut
/// where it meets any of them.
int32_t ConnectRoadSpans(BuilderRoads& builder, RoadRecordSpan roadA, int32_t& pointA, RoadRecordSpan roadB,
                         int32_t& pointB, uint8_t type, const RoadSampleFunction& sample, RoadCostFunction cost);

/// Where the path, walked from index from towards index to, first meets the stored road (any of
/// its records): the index of the far end of the segment that reaches it (to when only the last
/// segment extended by 100 units, or the road within 2000 units of the path's end, does); the
/// junction position (a road point when one lies within 5 units) and its road point, counted over
/// the span's records. -1 when the road is nowhere near.
int32_t TrimToRoad(int32_t from, int32_t to, RoadRecordSpan road, const BuilderRoads& builder, const Vec2f* points,
                   int32_t& roadPoint, Vec2f& position);
