#pragma once

#include "engine/maths/Vec2f.h"

#include <array>
#include <cstdint>

struct RoadChain;
class StockRoads;

/// A line parallel to a chain's centre line, for the decor's road-side rows.
struct OffsetLine {
    static constexpr int32_t kMaxPoints = 512;
    std::array<Vec2f, kMaxPoints> points{};
    int32_t count = 0;
    /// The current road's first and last point in points.
    int32_t first = 0;
    int32_t last = 0;
    /// Arc lengths along the offset line at first, at last and at its end.
    float firstArc = 0.0f;
    float lastArc = 0.0f;
    float endArc = 0.0f;
};

/// One road's smoothed centre line with its chain context: the chain is extended by up to
/// length through its junctions, decoded, smoothed (unless the road's points are used as they
/// are), measured, and then trimmed to the road's own points. The chain's road list and arc
/// positions stay as the extended chain gave them.
void BuildRoadCentreLine(RoadChain& chain, int32_t road, float length);
/// Keeps only the current road's points (first becomes 0, last the final index).
void TrimChainToCurrent(RoadChain& chain);
/// The chain's points (at most OffsetLine::kMaxPoints) moved distance along the left normal
/// (-dz, dx): the two ends by their piece's normal, the others by the normal of the chord from
/// their previous to their next point, so that corners keep their place between the two sides.
void OffsetChainLine(OffsetLine& out, const RoadChain& chain, float distance);
/// The largest shoulder inner edge among the first 16 roads of the ring at road's end.
float JunctionShoulder(const StockRoads& roads, int32_t road, int32_t end);
