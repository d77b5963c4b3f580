#include "worldgen/terrain/RoadGeneration.h"

#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadBuilders.h"
#include "worldgen/roads/RoadEdgeCosts.h"
#include "worldgen/roads/StockLakes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/RoadGenerationWorker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <mutex>
#include <vector>

namespace {

constexpr uint8_t kTrailPathType = 6;
constexpr float kTrailMaxSlope = 0.35f;
constexpr float kTrailJoinDistanceSq = 1.0f;

struct BorderVariant {
    Vec2f influence[2];
    Vec2f strip[4][2];
    Vec2f start;
    Vec2f end;
};

// The four world edges: the road runs inside a strip along its edge, drawn to the edge.
const BorderVariant kBorderVariants[4] = {
    {{{-65500, -65500}, {65500, -65500}},
     {{{-65500, -65500}, {65500, -65500}}, {{-65500, -65500}, {-65500, -25000}}, {{65500, -25000}, {65500, -65500}},
      {{-65500, -25000}, {65500, -25000}}},
     {-55000, -55000}, {65500, -65500}},
    {{{-65500, -65500}, {-65500, 65500}},
     {{{-65000, -65000}, {-65000, 65000}}, {{-65000, -65000}, {-25000, -65000}}, {{-25000, 65000}, {-65000, 65000}},
      {{-25000, -65000}, {-25000, 65000}}},
     {-55000, -55000}, {-64500, 64500}},
    {{{-65500, 65500}, {65500, 65500}},
     {{{65500, 65500}, {-65500, 65500}}, {{65500, 65500}, {65500, 25000}}, {{-65500, 25000}, {-65500, 65500}},
      {{65500, 25000}, {-65500, 25000}}},
     {-64500, 64500}, {59490, 59750}},
    {{{65500, -65500}, {65500, 65500}},
     {{{65500, -65500}, {65500, 65500}}, {{65500, -65500}, {25000, -65500}}, {{25000, 65500}, {65500, 65500}},
      {{25000, -65500}, {25000, 65500}}},
     {65500, -65500}, {59490, 59750}},
};

// Strips are drawn in just inside the road store's reach, and the ends to a cell inside them.
constexpr float kBorderReach = 64990.0f;
constexpr float kBorderEndReach = 64950.0f;

float ClampToStore(float v)
{
    return std::fmax(-kBorderReach, std::fmin(kBorderReach, v));
}

float ClampEnd(float v)
{
    return std::fmax(-kBorderEndReach, std::fmin(kBorderEndReach, v));
}

/// The side of the cells a TrailEndIndex sorts road ends into: two ends within the join distance
/// lie in the same cell or in neighbouring ones.
constexpr float kTrailEndCell = 4.0f;

/// Every road's two ends, by the road's place in the store when the index is made, sorted by cell:
/// a path's test for another road's end within the join distance reads the ends in the 3 x 3 cells
/// about its own, not every road's.
class TrailEndIndex {
public:
    explicit TrailEndIndex(const StockRoads& roads)
        : ends(2 * static_cast<size_t>(roads.GetNbItems())), live(static_cast<size_t>(roads.GetNbItems()), 0)
    {
        for (int32_t road = 0; road < roads.GetNbItems(); ++road) {
            if (roads.Road(road).Count() < 1)
                continue;
            live[static_cast<size_t>(road)] = 1;
            for (int32_t end = 0; end < 2; ++end) {
                const Vec2f p = roads.GetEndPoint(road, end);
                ends[2 * static_cast<size_t>(road) + static_cast<size_t>(end)] = p;
                byCell.emplace_back(CellKey(CellOf(p.x), CellOf(p.y)), road);
            }
        }
        std::sort(byCell.begin(), byCell.end());
    }

    /// Whether another road with points, not removed, has an end within the join distance of
    /// one of road's ends.
    bool Joined(int32_t road) const
    {
        for (int32_t end = 0; end < 2; ++end) {
            const Vec2f p = ends[2 * static_cast<size_t>(road) + static_cast<size_t>(end)];
            for (int32_t dz = -1; dz <= 1; ++dz) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int64_t key = CellKey(CellOf(p.x) + dx, CellOf(p.y) + dz);
                    auto at = std::lower_bound(byCell.begin(), byCell.end(), std::make_pair(key, INT32_MIN));
                    for (; at != byCell.end() && at->first == key; ++at) {
                        if (at->second != road && live[static_cast<size_t>(at->second)] != 0 && Meets(road, at->second))
                            return true;
                    }
                }
            }
        }
        return false;
    }

    void Remove(int32_t road) { live[static_cast<size_t>(road)] = 0; }

private:
    static int32_t CellOf(float v) { return static_cast<int32_t>(std::floor(v / kTrailEndCell)); }
    static int64_t CellKey(int32_t x, int32_t z)
    {
        return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(z));
    }

    /// Whether an end of road and an end of other lie within the join distance.
    bool Meets(int32_t road, int32_t other) const
    {
        for (int32_t a = 0; a < 2; ++a) {
            const Vec2f p = ends[2 * static_cast<size_t>(road) + static_cast<size_t>(a)];
            for (int32_t b = 0; b < 2; ++b) {
                const Vec2f q = ends[2 * static_cast<size_t>(other) + static_cast<size_t>(b)];
                const float dx = p.x - q.x;
                const float dz = p.y - q.y;
                if (dx * dx + dz * dz <= kTrailJoinDistanceSq)
                    return true;
            }
        }
        return false;
    }

    std::vector<Vec2f> ends;
    std::vector<uint8_t> live;
    std::vector<std::pair<int64_t, int32_t>> byCell;
};

/// The road along one world edge, built with the builder's own noise: a border road follows no
/// region, so it takes no noise setting from the job its builder ran before.
int32_t BuildBorderRoadWith(BuilderRoads& builder, const RoadSampleFunction& sample, int32_t side)
{
    const BorderVariant& v = kBorderVariants[side];
    builder.influenceCount = 0;
    builder.AddInfluence(v.influence[0].x, v.influence[0].y, v.influence[1].x, v.influence[1].y, 2000.0f, 60000.0f);
    builder.ClearMarks();
    for (const auto& line : v.strip)
        builder.BlockLine(ClampToStore(line[0].x), ClampToStore(line[0].y), ClampToStore(line[1].x),
                          ClampToStore(line[1].y));
    builder.noiseScale = BuilderRoads::kDefaultNoiseScale;
    builder.noiseAmplitude = BuilderRoads::kDefaultNoiseAmplitude;
    const int32_t road = BuildRoadBetweenPoints(builder, 12, sample, &EdgeCostPath, -1, -1, ClampEnd(v.start.x),
                                                ClampEnd(v.start.y), ClampEnd(v.end.x), ClampEnd(v.end.y));
    builder.influenceCount = 0;
    builder.ClearMarks();
    return road;
}

} // namespace

void RunBorderJob(void* workerParameter, void* userData)
{
    auto& worker = *static_cast<RoadGenerationWorker*>(workerParameter);
    auto& border = *static_cast<BorderJob*>(userData);
    const BuilderRoadsStoreScope store(*worker.builder, &border.roads);
    border.road = BuildBorderRoadWith(*worker.builder, worker.world.sample, border.side);
}

bool RoadGeneration::InLake(const RoadGenerationWorld& sampling, const Vec2f& p)
{
    return sampling.lakes != nullptr && sampling.lakes->IsPointInLake(p.x, sampling.Altitude(p.x, p.y), p.y);
}

bool RoadGeneration::Walkable(const RoadGenerationWorld& sampling, const Vec2f& from, const Vec2f& to)
{
    if (InLake(sampling, to))
        return false;
    const float dx = to.x - from.x;
    const float dz = to.y - from.y;
    const float climb = std::fabs(sampling.Altitude(to.x, to.y) - sampling.Altitude(from.x, from.y));
    return climb <= kTrailMaxSlope * std::sqrt(dx * dx + dz * dz);
}

bool RoadGeneration::ConvertHiddenTrail(const RoadGenerationWorld& sampling, int32_t road, int32_t& kept)
{
    StockRoads& roads = *world.roads;
    roads.Road(road).SetType(kTrailPathType);
    const int32_t n = roads.Road(road).Count();
    kept = 1;
    // The start stretch: from point 0 while each next point can be walked to.
    int32_t s = InLake(sampling, roads.GetPoint(road, 0)) ? -1 : 0;
    while (s >= 0 && s + 1 < n && Walkable(sampling, roads.GetPoint(road, s), roads.GetPoint(road, s + 1)))
        ++s;
    if (s == n - 1)
        return true;
    int32_t e = InLake(sampling, roads.GetPoint(road, n - 1)) ? n : n - 1;
    while (e < n && e - 1 >= 0 && Walkable(sampling, roads.GetPoint(road, e), roads.GetPoint(road, e - 1)))
        --e;
    if (e <= 0)
        return true;
    // The end stretch, when it holds two points or more, is split off and kept.
    int32_t endRoads = 0;
    if (e < n - 1 && roads.SplitRoad(road, e) >= 0)
        endRoads = 1;
    // The start stretch, when it holds two points or more, is kept; the part between goes.
    if (s >= 1 && roads.SplitRoad(road, s) >= 0) {
        roads.DeleteRoad(road + 1);
        kept = 1 + endRoads;
    } else {
        roads.DeleteRoad(road);
        kept = endRoads;
    }
    return true;
}

void RoadGeneration::ConvertHiddenTrails()
{
    ConvertHiddenTrailsWith(world);
}

void RoadGeneration::RunTrailsJob(void* workerParameter, void* userData)
{
    const auto& worker = *static_cast<RoadGenerationWorker*>(workerParameter);
    static_cast<RoadGeneration*>(userData)->ConvertHiddenTrailsWith(worker.world);
}

void RoadGeneration::ConvertHiddenTrailsWith(const RoadGenerationWorld& sampling)
{
    StockRoads& roads = *world.roads;
    std::lock_guard<std::mutex> guard(roads.Lock());
    for (int32_t road = 0; road < roads.GetNbItems();) {
        int32_t kept = 1;
        if (roads.Road(road).Type() == 0)
            ConvertHiddenTrail(sampling, road, kept);
        road += kept;
    }
    // A path left with neither end on another road's end leads nowhere. The paths are tested in
    // the store's order and a path deleted is no other path's join: the index names the roads by
    // their places before the first deletion.
    TrailEndIndex index(roads);
    std::vector<int32_t> places(static_cast<size_t>(roads.GetNbItems()));
    std::iota(places.begin(), places.end(), 0);
    for (int32_t road = 0; road < roads.GetNbItems();) {
        if (roads.Road(road).Type() != kTrailPathType || roads.Road(road).Count() < 1) {
            ++road;
            continue;
        }
        const int32_t place = places[static_cast<size_t>(road)];
        if (index.Joined(place)) {
            ++road;
            continue;
        }
        index.Remove(place);
        places.erase(places.begin() + road);
        roads.DeleteRoad(road);
    }
    roads.ComputeBounds();
    roads.BuildGrid(true);
}

int32_t RoadGeneration::BuildBorderRoad(int32_t side)
{
    if (side < 0 || side > 3 || !builder)
        return -1;
    return BuildBorderRoadWith(*builder, world.sample, side);
}

void RoadGeneration::StoreBorderRoads(const std::vector<BorderJob>& borders)
{
    for (const BorderJob& border : borders) {
        if (border.road >= 0)
            StoreBuiltRoad(border.roads, border.road, border.roads.GetNbItems() - 1, "a border road");
    }
}
