/*
 * Tidies a finished road store in place. Roads that double another are deleted first and the
 * store's index rebuilt, so the later steps work on current places and links. Each remaining road
 * is then smoothed together with the roads it runs on into, thinned to the points that carry its
 * shape and written back on its own. Since that can part ends that met, the ends sharing a ring
 * are afterwards drawn to their mean, and the index is rebuilt once more.
 */
#include "worldgen/terrain/RoadNetworkCleanUp.h"

#include "engine/maths/Vec2f.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/SmoothPolyline.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/RoadChain.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Written over a road's type as a deletion mark, so a road already of this type would be deleted
// too.
constexpr uint8_t kCleanUpDoomed = 255;
constexpr float kCleanUpChainScale = 100.0f;
constexpr float kCleanUpSmoothMove = 10.0f;
constexpr float kCleanUpSimplify = 0.1f;
constexpr float kCleanUpThinRatio = 0.1f;
constexpr int32_t kCleanUpMaxPoints = 5000;

void RebuildStoreIndex(StockRoads& roads)
{
    roads.ComputeBounds();
    roads.BuildGrid(false);
    roads.LinkJunctions();
}

// Roads both of whose ends join one and the same other road double it: they go.
void RemoveDoubledRoads(StockRoads& roads)
{
    // Marking comes before deleting because links name roads by their place, which a deletion
    // shifts.
    for (int32_t i = 0; i < roads.GetNbItems(); ++i) {
        const RoadRecord& r = roads.Road(i);
        if (r.StartLink() == r.EndLink() && r.StartLink() != i)
            roads.Road(i).SetType(kCleanUpDoomed);
    }
    // From last to first, a deletion moves only places already visited.
    for (int32_t i = roads.GetNbItems() - 1; i >= 0; --i)
        if (roads.Road(i).Type() == kCleanUpDoomed)
            roads.DeleteRoad(i);
    RebuildStoreIndex(roads);
}

// Whether the chord v runs along s: its distance from s's direction is below limit.
bool RunsAlong(const Vec2f& v, const Vec2f& s, float limit)
{
    // Cross over length is the distance of v's tip from the line along s: v (3, 0.2) and s (10, 0)
    // give 2 / 10 = 0.2. An s near zero has no direction, so v's own length is tested.
    const float length = s.Length();
    if (length <= 1e-6f)
        return v.Length() < limit;
    return std::fabs(Vec2f::Cross(v, s)) / length < limit;
}

// The indices of the current road's points that carry its shape.
std::vector<int32_t> ThinCurrentRoad(const RoadChain& chain)
{
    std::vector<int32_t> kept{chain.first};
    const int32_t total = chain.points.Size();
    int32_t p = chain.first;
    // Starting from the chain point before the road, where there is one, lets the neighbour's
    // direction count at the first point.
    int32_t beforeP = chain.first > 0 ? chain.first - 1 : chain.first;
    for (int32_t candidate = chain.first + 1; candidate < chain.last; ++candidate) {
        const int32_t afterP = std::min(p + 1, total - 1);
        const Vec2f v = chain.points[afterP] - chain.points[beforeP];
        const int32_t a = std::min(candidate + 1, total - 1);
        const Vec2f s = (chain.points[a] - chain.points[p]) + v;
        // The tolerance grows with the distance from the last kept point: 0.4 at 4 units, and 1
        // from 10 units on.
        const float limit = std::min(1.0f, kCleanUpThinRatio * (chain.points[candidate] - chain.points[p]).Length());
        if (RunsAlong(v, s, limit))
            continue;
        kept.push_back(candidate);
        beforeP = p;
        p = candidate;
    }
    if (chain.last != chain.first)
        kept.push_back(chain.last);
    return kept;
}

// Returns how many points the road lost, or 0 when its type is unknown or its points were not
// replaced.
int32_t SmoothAndThinRoad(AGW_TerraRoad& form, StockRoads& roads, int32_t road)
{
    const RoadTypeParams* type = GetRoadType(roads.Road(road).Type());
    if (type == nullptr)
        return 0;
    RoadChain chain(form, roads);
    chain.AppendCurrent(road);
    // A core width of 4 with a smoothing factor of 0.5 gives a reach of 200.
    ExtendChain(chain, type->coreWidth * type->smoothingFactor * kCleanUpChainScale);
    DecodeChainPoints(chain);
    SmoothPolyline(chain.points.Data(), chain.points.Size(), kCleanUpSmoothMove);
    while (SimplifyChainLine(chain, kCleanUpSimplify) > 0) {
    }
    ChainArcLengths(chain);
    const std::vector<int32_t> kept = ThinCurrentRoad(chain);
    const int32_t n = std::min(static_cast<int32_t>(kept.size()), kCleanUpMaxPoints);
    std::vector<QuarterPoint> quarter(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const Vec2f& point = chain.points[kept[static_cast<size_t>(i)]];
        quarter[static_cast<size_t>(i)] = {ToQuarterUnits(point.x), ToQuarterUnits(point.y)};
    }
    const int32_t before = roads.Road(road).Count();
    if (n < 2 || !roads.SetRoadPoints(road, quarter.data(), n))
        return 0;
    return std::max(before - n, 0);
}

} // namespace

void MergeRingEnds(StockRoads& roads, int32_t road, int32_t end)
{
    int32_t ringRoads[StockRoads::kMaxRingEnds];
    int32_t ringEnds[StockRoads::kMaxRingEnds];
    const int32_t n = roads.ListRingEnds(road, end, ringRoads, ringEnds);
    if (n <= 1)
        return;
    Vec2f sum;
    for (int32_t i = 0; i < n; ++i)
        sum += roads.GetEndPoint(ringRoads[i], ringEnds[i]);
    const float inverse = 1.0f / static_cast<float>(n);
    // Ends at x 10, 10.5 and 11 all go to 10.5; rounding once gives them the identical stored
    // point.
    const QuarterPoint mean{ToQuarterUnits(sum.x * inverse), ToQuarterUnits(sum.y * inverse)};
    std::vector<QuarterPoint> points;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t r = ringRoads[i];
        const int32_t count = roads.Road(r).Count();
        const int32_t index = ringEnds[i] == 0 ? 0 : count - 1;
        if (roads.GetQuarterPoint(r, index) == mean)
            continue;
        // Copied afresh for each end, so a road with both ends in the ring keeps the first move
        // when the second is written.
        points.resize(static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k)
            points[static_cast<size_t>(k)] = roads.GetQuarterPoint(r, k);
        points[static_cast<size_t>(index)] = mean;
        roads.SetRoadPoints(r, points.data(), count);
    }
}

int32_t CleanUpRoadNetwork(AGW_TerraRoad& form)
{
    if (form.roads == nullptr)
        return 0;
    StockRoads& roads = *form.roads;
    RemoveDoubledRoads(roads);
    int32_t removed = 0;
    // Flagged roads skip the smoothing, but the merge below can still move their ends.
    for (int32_t i = 0; i < roads.GetNbItems(); ++i)
        if (!roads.Road(i).HasFlags(roadflags::kPointsAsTheyAre))
            removed += SmoothAndThinRoad(form, roads, i);
    for (int32_t i = 0; i < roads.GetNbItems(); ++i) {
        MergeRingEnds(roads, i, 0);
        MergeRingEnds(roads, i, 1);
    }
    RebuildStoreIndex(roads);
    return removed;
}
