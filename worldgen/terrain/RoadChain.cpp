/*
 * Follows a road through its junctions and turns the roads found into one smooth, measured line.
 * ExtendChain fills the entry list by asking JunctionContinuation at each ring, DecodeChainPoints
 * turns the entries into points, SmoothChainLine reshapes them and ChainArcLengths measures the
 * result, in that order. They all work on one RoadChain, whose first and last must keep marking
 * the current road's ends, so a step that adds or removes points also moves these indices.
 */
#include "worldgen/terrain/RoadChain.h"

#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/SmoothPolyline.h"
#include "worldgen/roads/StockRoads.h"

#include <cmath>

namespace {

// Rings are seen through their first 16 roads.
constexpr int32_t kChainRingRoads = 16;
// Start value of the search for the least dot product; its negative serves as the dot product when
// only two roads qualify.
constexpr float kNoOpposite = 100000.0f;
// Simplification never drops a point whose successor lies this near the last kept point.
constexpr float kSimplifyNear = 10.0f;
// Spans under 10 units are dropped outright, so in the first pass the allowed distance is 1 unit
// for every span still tested. The second pass is stricter on short spans: 0.25 units at a span of
// 10, rising to 1 at 40.
constexpr float kFirstSimplify = 0.1f;
constexpr float kSecondSimplify = 0.025f;
constexpr float kChainSmoothMove = 2.0f;
// A piece gets one inserted point per 20 units.
constexpr float kDensifyRate = 0.05f;

// Packs the road number into the low 24 bits and sets bit 24 for a road that runs with the chain:
// road 5 gives 0x1000005 forwards and 0x5 reversed. ReversedAt relies on the top byte being zero
// for reversed roads.
uint32_t ChainEntry(int32_t road, bool reversed)
{
    return (static_cast<uint32_t>(road) & RoadChain::kRoadMask) | (reversed ? 0u : 1u << 24);
}

// Distance to the endless line through a and b, not to the segment between them; when a and b
// coincide it is the distance to a.
float PointLineDistance(const Vec2f& p, const Vec2f& a, const Vec2f& b)
{
    const Vec2f ab = b - a;
    const float length = ab.Length();
    if (length <= 1e-6f)
        return (p - a).Length();
    return std::fabs(Vec2f::Cross(ab, p - a)) / length;
}

float RoadLength(const StockRoads& roads, int32_t road)
{
    return roads.GetPolylineLength(road, roads.Road(road).Count(), 0);
}

// The road continuing the front road through the ring at its free end, and the end of it there.
bool NextInChain(const StockRoads& roads, int32_t front, int32_t freeEnd, int32_t& next, int32_t& nextEnd)
{
    const JunctionPair pair = JunctionContinuation(roads, front, freeEnd);
    if (!pair.Found())
        return false;
    // The pair is chosen for the whole ring and may join two other roads, in which case the chain
    // ends here. It also ends when both sides of the pair are the front road itself.
    if (pair.roadA == front && pair.roadB != front) {
        next = pair.roadB;
        nextEnd = pair.endB;
        return true;
    }
    if (pair.roadB == front && pair.roadA != front) {
        next = pair.roadA;
        nextEnd = pair.endA;
        return true;
    }
    return false;
}

} // namespace

int32_t SimplifyChainLine(RoadChain& chain, float tolerance)
{
    // The first and last points are kept unconditionally, so the joins with the neighbouring roads
    // hold; with fewer than three points there is nothing to drop.
    if (chain.last - chain.first < 2)
        return 0;
    std::vector<Vec2f> kept;
    kept.reserve(static_cast<size_t>(chain.last - chain.first + 1));
    int32_t k = chain.first;
    kept.push_back(chain.points[k]);
    for (int32_t candidate = chain.first + 1; candidate < chain.last; ++candidate) {
        // Each candidate is judged against the last kept point and its own direct successor. The
        // chain's points stay unchanged during this loop, since the kept ones are gathered in a
        // separate list.
        const Vec2f& keptPoint = chain.points[k];
        const Vec2f& after = chain.points[candidate + 1];
        const float span = (after - keptPoint).Length();
        const bool drop = span < kSimplifyNear ||
                          PointLineDistance(chain.points[candidate], keptPoint, after) <= std::min(1.0f, tolerance * span);
        if (!drop) {
            kept.push_back(chain.points[candidate]);
            k = candidate;
        }
    }
    kept.push_back(chain.points[chain.last]);
    const int32_t dropped = (chain.last - chain.first + 1) - static_cast<int32_t>(kept.size());
    if (dropped == 0)
        return 0;
    const int32_t total = chain.points.Size();
    for (int32_t i = 0; i < static_cast<int32_t>(kept.size()); ++i)
        chain.points[chain.first + i] = kept[static_cast<size_t>(i)];
    // The points of the roads after the current one close the gap. Those before it do not move, so
    // first stays valid and only last changes.
    for (int32_t i = chain.last + 1; i < total; ++i)
        chain.points[i - dropped] = chain.points[i];
    chain.points.Resize(total - dropped);
    chain.last -= dropped;
    return dropped;
}

namespace {

// Inserts evenly spaced points over the whole chain, neighbours included. A piece of 50 units gets
// two points, at one and two thirds; a piece shorter than 20 gets none.
void Densify(RoadChain& chain)
{
    std::vector<Vec2f> out;
    const int32_t total = chain.points.Size();
    int32_t newFirst = chain.first;
    int32_t newLast = chain.last;
    for (int32_t i = 0; i < total; ++i) {
        // The new index is taken before the point is pushed, so first and last go on naming the
        // same points after the insertions.
        if (i == chain.first)
            newFirst = static_cast<int32_t>(out.size());
        if (i == chain.last)
            newLast = static_cast<int32_t>(out.size());
        out.push_back(chain.points[i]);
        if (i + 1 == total)
            break;
        const Vec2f a = chain.points[i];
        const Vec2f b = chain.points[i + 1];
        const int32_t n = static_cast<int32_t>(std::floor(kDensifyRate * (b - a).Length()));
        for (int32_t j = 1; j <= n; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(n + 1);
            out.push_back(a + (b - a) * t);
        }
    }
    chain.points.Resize(static_cast<int32_t>(out.size()));
    for (int32_t i = 0; i < static_cast<int32_t>(out.size()); ++i)
        chain.points[i] = out[static_cast<size_t>(i)];
    chain.first = newFirst;
    chain.last = newLast;
}

} // namespace

// A full chain ignores the road. ExtendChain adds at most 20 roads each way, so a chain started
// from one road holds at most 41 of the 256 entries.
void RoadChain::Append(int32_t road, bool reversed)
{
    if (count >= kMaxEntries)
        return;
    entries[static_cast<size_t>(count++)] = ChainEntry(road, reversed);
}

void RoadChain::AppendCurrent(int32_t road)
{
    // Checked here as well as in Append, so that a full chain does not leave current pointing past
    // the last entry.
    if (count >= kMaxEntries)
        return;
    current = count;
    Append(road, false);
}

void RoadChain::Prepend(int32_t road, bool reversed)
{
    if (count >= kMaxEntries)
        return;
    // Runs from the top down, so that no entry is overwritten before it has moved.
    for (int32_t i = count; i > 0; --i)
        entries[static_cast<size_t>(i)] = entries[static_cast<size_t>(i - 1)];
    entries[0] = ChainEntry(road, reversed);
    ++count;
    ++current;
}

// Finds the highest priority in one pass and gathers the roads that have it in a second. The
// result belongs to the ring as a whole and need not contain road itself.
JunctionPair JunctionContinuation(const StockRoads& roads, int32_t road, int32_t end)
{
    int32_t ringRoads[StockRoads::kMaxRingEnds];
    int32_t ringEnds[StockRoads::kMaxRingEnds];
    const int32_t n = std::min(roads.ListRingEnds(road, end, ringRoads, ringEnds), kChainRingRoads);
    float best = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        const RoadRecord& record = roads.Road(ringRoads[i]);
        const RoadTypeParams* params = GetRoadType(record.Type());
        if (params == nullptr || params->realSurface == 0 || record.HasFlags(roadflags::kPointsAsTheyAre))
            continue;
        best = std::max(best, params->junctionPriority);
    }
    JunctionPair pair;
    if (best <= 0.0f)
        return pair;
    int32_t kept[kChainRingRoads];
    int32_t keptCount = 0;
    for (int32_t i = 0; i < n; ++i) {
        const RoadRecord& record = roads.Road(ringRoads[i]);
        const RoadTypeParams* params = GetRoadType(record.Type());
        // Exact comparison works because best is a copy of one of these same values.
        if (params != nullptr && params->realSurface != 0 && !record.HasFlags(roadflags::kPointsAsTheyAre) &&
            params->junctionPriority == best)
            kept[keptCount++] = i;
    }
    if (keptCount < 2)
        return pair;
    float leastDot = kNoOpposite;
    for (int32_t a = 0; a < keptCount; ++a) {
        for (int32_t b = a + 1; b < keptCount; ++b) {
            const int32_t ia = kept[a];
            const int32_t ib = kept[b];
            // With just two roads left the directions are not consulted: they continue each other
            // however sharp the turn. With three or more, the smallest dot product wins, and a tie
            // keeps the pair found first.
            const float dot = keptCount == 2 ? -kNoOpposite
                                             : Vec2f::Dot(roads.GetEndDirection(ringRoads[ia], ringEnds[ia]),
                                                          roads.GetEndDirection(ringRoads[ib], ringEnds[ib]));
            if (dot < leastDot) {
                leastDot = dot;
                pair = {ringRoads[ia], ringEnds[ia], ringRoads[ib], ringEnds[ib]};
            }
        }
    }
    return pair;
}

// Expects the built road to be the only entry. The length is tested before a road is added, so the
// last one may overshoot: with maxLength 100 and roads of 60, two are added each way; with 0,
// none.
void ExtendChain(RoadChain& chain, float maxLength)
{
    const StockRoads& roads = *chain.roads;
    const int32_t built = chain.RoadAt(chain.current);
    // Backwards from the built road's start.
    int32_t front = built;
    int32_t freeEnd = 0;
    float added = 0.0f;
    for (int32_t n = 0; n < RoadChain::kMaxRoadsEachWay && added < maxLength; ++n) {
        int32_t next = -1;
        int32_t nextEnd = 0;
        if (!NextInChain(roads, front, freeEnd, next, nextEnd) || next == built)
            break;
        // Going backwards, a road should touch the front road with its end; one that touches it
        // with its start runs against the chain. The walk then goes on from its other end.
        chain.Prepend(next, nextEnd == 0);
        freeEnd = nextEnd == 1 ? 0 : 1;
        front = next;
        added += RoadLength(roads, next);
    }
    // Forwards from its end.
    int32_t back = built;
    freeEnd = 1;
    added = 0.0f;
    for (int32_t n = 0; n < RoadChain::kMaxRoadsEachWay && added < maxLength; ++n) {
        int32_t next = -1;
        int32_t nextEnd = 0;
        if (!NextInChain(roads, back, freeEnd, next, nextEnd) || next == built)
            break;
        // Forwards the test is the other way round: a road met at its end is the reversed one.
        chain.Append(next, nextEnd == 1);
        freeEnd = nextEnd == 0 ? 1 : 0;
        back = next;
        added += RoadLength(roads, next);
    }
}

void DecodeChainPoints(RoadChain& chain)
{
    const StockRoads& roads = *chain.roads;
    chain.points.Resize(0);
    std::vector<Vec2f> roadPoints;
    for (int32_t i = 0; i < chain.count; ++i) {
        const int32_t road = chain.RoadAt(i);
        const int32_t n = roads.Road(road).Count();
        roadPoints.resize(static_cast<size_t>(n));
        roads.DecodeRoadPolyline(road, 0, n, chain.ReversedAt(i), roadPoints.data());
        // The current road's first point is the junction point its predecessor has already pushed.
        // After a road of 4 points, a current road of 3 pushes two more and gets first 3 and last
        // 5.
        if (i == chain.current)
            chain.first = chain.points.Size() == 0 ? 0 : chain.points.Size() - 1;
        // Each road but the first starts on the junction point its predecessor ended on.
        const int32_t from = i == 0 ? 0 : 1;
        for (int32_t k = from; k < n; ++k)
            chain.points.Push(roadPoints[static_cast<size_t>(k)]);
        if (i == chain.current)
            chain.last = chain.first + n - 1;
    }
}

// Densifying gives the smoothing enough points to bend long pieces, and the final pass thins out
// the current road again. The smoothing runs in place over the whole chain and cannot change the
// number of points, so first and last survive it.
void SmoothChainLine(RoadChain& chain)
{
    SimplifyChainLine(chain, kFirstSimplify);
    Densify(chain);
    SmoothPolyline(chain.points.Data(), chain.points.Size(), kChainSmoothMove);
    SimplifyChainLine(chain, kSecondSimplify);
}

// With points at arcs 0, 10, 25 and 45, first 1 and last 2, startArc is 10, endArc 25, pieceLength
// 15 and totalLength 45.
void ChainArcLengths(RoadChain& chain)
{
    float arc = 0.0f;
    chain.startArc = 0.0f;
    chain.endArc = 0.0f;
    for (int32_t i = 0; i < chain.points.Size(); ++i) {
        if (i > 0)
            arc += (chain.points[i] - chain.points[i - 1]).Length();
        if (i == chain.first)
            chain.startArc = arc;
        if (i == chain.last)
            chain.endArc = arc;
    }
    chain.totalLength = arc;
    chain.pieceLength = chain.endArc - chain.startArc;
}

float JunctionRadiusAt(const StockRoads& roads, int32_t road, int32_t end)
{
    int32_t ringRoads[StockRoads::kMaxRingEnds];
    int32_t ringEnds[StockRoads::kMaxRingEnds];
    const int32_t n = std::min(roads.ListRingEnds(road, end, ringRoads, ringEnds), kChainRingRoads);
    float radius = 0.0f;
    // Every road with a known type counts here, including those JunctionContinuation passes over;
    // without one the radius is 0.
    for (int32_t i = 0; i < n; ++i)
        if (const RoadTypeParams* params = GetRoadType(roads.Road(ringRoads[i]).Type()))
            radius = std::max(radius, params->junctionRadius);
    return radius;
}
