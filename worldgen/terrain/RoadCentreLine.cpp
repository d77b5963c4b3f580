/*
 * Builds one road's centre line within the chain of roads that continue it, and derives parallel
 * lines and junction shoulder widths. BuildRoadCentreLine passes a single chain record through the
 * chain steps, each reading what the one before left there. OffsetChainLine needs a chain whose
 * points, first and last are already set.
 */
#include "worldgen/terrain/RoadCentreLine.h"

#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/RoadChain.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kCentreLineRingRoads = 16;
constexpr float kLeastChord = 0.001f;

// The length is clamped from below, so coincident points give a zero normal instead of a division
// by zero. From (0,0) to (3,4) it gives (-0.8, 0.6).
Vec2f LeftNormal(const Vec2f& from, const Vec2f& to, float leastLength)
{
    const Vec2f d = to - from;
    const float length = std::max(d.Length(), leastLength);
    return Vec2f(-d.y / length, d.x / length);
}

} // namespace

void TrimChainToCurrent(RoadChain& chain)
{
    const int32_t n = chain.last - chain.first + 1;
    if (n <= 0 || chain.first < 0)
        return;
    // Copying upwards in place works because the source index is never below the destination
    // index.
    for (int32_t i = 0; i < n; ++i)
        chain.points[i] = chain.points[chain.first + i];
    chain.points.Resize(n);
    chain.first = 0;
    chain.last = n - 1;
}

void BuildRoadCentreLine(RoadChain& chain, int32_t road, float length)
{
    chain.count = 0;
    chain.current = 0;
    chain.points.Resize(0);
    chain.AppendCurrent(road);
    ExtendChain(chain, length);
    DecodeChainPoints(chain);
    if (!chain.roads->Road(road).HasFlags(roadflags::kPointsAsTheyAre))
        SmoothChainLine(chain);
    // Measured before the trim, because startArc and totalLength count the neighbouring roads'
    // points that the trim removes.
    ChainArcLengths(chain);
    TrimChainToCurrent(chain);
}

void OffsetChainLine(OffsetLine& out, const RoadChain& chain, float distance)
{
    const int32_t n = std::min(chain.points.Size(), OffsetLine::kMaxPoints);
    out.count = n;
    // Points beyond kMaxPoints are cut off, so both indices are pulled back to the last point
    // kept, or to 0 for an empty chain.
    out.first = std::min(chain.first, std::max(n - 1, 0));
    out.last = std::min(chain.last, std::max(n - 1, 0));
    out.firstArc = out.lastArc = out.endArc = 0.0f;
    if (n < 2) {
        if (n == 1)
            out.points[0] = chain.points[0];
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        Vec2f normal;
        if (i == 0)
            normal = LeftNormal(chain.points[0], chain.points[1], 1e-6f);
        else if (i == n - 1)
            normal = LeftNormal(chain.points[n - 2], chain.points[n - 1], 1e-6f);
        else
            normal = LeftNormal(chain.points[i - 1], chain.points[i + 1], kLeastChord);
        out.points[static_cast<size_t>(i)] = chain.points[i] + normal * distance;
    }
    // The arcs are measured between the moved points, so they differ from the chain's own arcs
    // wherever the road bends.
    float arc = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0)
            arc += (out.points[static_cast<size_t>(i)] - out.points[static_cast<size_t>(i - 1)]).Length();
        if (i == out.first)
            out.firstArc = arc;
        if (i == out.last)
            out.lastArc = arc;
    }
    out.endArc = arc;
}

float JunctionShoulder(const StockRoads& roads, int32_t road, int32_t end)
{
    int32_t ringRoads[StockRoads::kMaxRingEnds];
    int32_t ringEnds[StockRoads::kMaxRingEnds];
    const int32_t n = std::min(roads.ListRingEnds(road, end, ringRoads, ringEnds), kCentreLineRingRoads);
    float shoulder = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        if (const RoadTypeParams* params = GetRoadType(roads.Road(ringRoads[i]).Type()))
            shoulder = std::max(shoulder, params->shoulderInnerEdge);
    return shoulder;
}
