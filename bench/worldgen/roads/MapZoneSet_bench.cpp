// FindZoneAtPoint over 200 zones: a 20 x 10 grid of square zones of 500 units sharing their
// corners, asked at points spread over the whole grid.

#include "worldgen/roads/MapZoneSet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kZoneColumns = 20;
constexpr int kZoneRows = 10;
constexpr float kZoneSide = 500.0f;

MapZoneSet GridOfZones()
{
    MapZoneSet set;
    // There is one more corner than zones each way, 21 by 11, added row by row. The corner
    // function below relies on this order: corner (0, 1) is point 21.
    for (int r = 0; r <= kZoneRows; ++r) {
        for (int c = 0; c <= kZoneColumns; ++c)
            set.AddPoint(float(c) * kZoneSide, float(r) * kZoneSide);
    }
    const auto corner = [](int c, int r) { return r * (kZoneColumns + 1) + c; };
    for (int r = 0; r < kZoneRows; ++r) {
        for (int c = 0; c < kZoneColumns; ++c) {
            // Taken before the four edges are added, so the zone can name them as first to first +
            // 3. They run head to tail around the square. Neighbours share corners but not edges:
            // a side between two zones is stored twice, once in each direction.
            const int32_t first = static_cast<int32_t>(set.Edges().size());
            set.AddEdge(corner(c, r), corner(c + 1, r));
            set.AddEdge(corner(c + 1, r), corner(c + 1, r + 1));
            set.AddEdge(corner(c + 1, r + 1), corner(c, r + 1));
            set.AddEdge(corner(c, r + 1), corner(c, r));
            char name[MapZoneSet::kNameBytes];
            std::snprintf(name, sizeof name, "ZONE%d", r * kZoneColumns + c);
            set.AddZone(name, {first, first + 1, first + 2, first + 3});
        }
    }
    set.BuildOutlines();
    return set;
}

void BM_FindZoneAtPoint200(benchmark::State& state)
{
    const MapZoneSet set = GridOfZones();
    // The fixed seed gives every run the same 512 points, stored flat as x, z pairs.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(0.0f, kZoneColumns * kZoneSide);
    std::uniform_real_distribution<float> z(0.0f, kZoneRows * kZoneSide);
    std::vector<float> points;
    for (int i = 0; i < 512; ++i) {
        points.push_back(x(random));
        points.push_back(z(random));
    }
    for (auto _ : state) {
        // Summing the answers makes every query's result count, so none can be optimised away.
        int32_t sum = 0;
        for (size_t i = 0; i < points.size(); i += 2)
            sum += set.FindZoneAtPoint(points[i], points[i + 1]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(points.size() / 2));
}
BENCHMARK(BM_FindZoneAtPoint200);

} // namespace
