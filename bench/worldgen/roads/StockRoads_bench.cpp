// A synthetic network of 100,000 roads: a lattice of streets 50 units apart, each street a
// three-point road bent a little at its middle, so every crossing is a junction of four ends.
// FindNearestRoad within 50 units on scattered points, beside Boost.Geometry's R-tree nearest
// query over the same segments; and the two rebuilds after loading, BuildGrid and LinkJunctions.

#include "worldgen/roads/StockRoads.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// Builds one repeatable street network from fixed seeds and times searches and rebuilds on it. The
// two search benchmarks share a single network and a single list of query points, both made on
// first use before the timed loop and only read afterwards, so they put the same questions to the
// same geometry in the same order. The two rebuild benchmarks each make a store of their own,
// because they change it on every iteration.
constexpr int32_t kRoads = 100000;
constexpr int32_t kSide = 225;   // 2 x 224 x 225 streets, of which the first 100,000 are taken
constexpr float kSpacing = 50.0f;
// Minus half the lattice's extent of 224 steps of 50 units, so the lattice runs from -5600 to 5600
// on both axes.
constexpr float kOrigin = -5600.0f;
constexpr int kQueries = 4096;

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BoostPoint = bg::model::d2::point_xy<float>;
using BoostSegment = bg::model::segment<BoostPoint>;
using BoostEntry = std::pair<BoostSegment, int32_t>;

// Streets that meet at a crossing take their ends from the same i and j, so the coordinates are
// exactly equal there and the ends coincide.
Vec2f LatticePoint(int32_t i, int32_t j)
{
    return {kOrigin + kSpacing * static_cast<float>(i), kOrigin + kSpacing * static_cast<float>(j)};
}

std::unique_ptr<StockRoads> MakeNetwork()
{
    auto store = std::make_unique<StockRoads>();
    std::minstd_rand bend(7);
    std::uniform_real_distribution<float> offset(-4.0f, 4.0f);
    // All three loops test the count, so the network stops at exactly 100,000 roads. A full row
    // adds 224 + 225 = 449 of them, so rows 0 to 221 give 99,678 and the last 322 fill row 222 up
    // to i = 160.
    for (int32_t j = 0; j < kSide && store->GetNbItems() < kRoads; ++j) {
        for (int32_t i = 0; i < kSide && store->GetNbItems() < kRoads; ++i) {
            for (int32_t across = 0; across < 2 && store->GetNbItems() < kRoads; ++across) {
                const int32_t i1 = across ? i : i + 1;
                const int32_t j1 = across ? j + 1 : j;
                if (i1 >= kSide || j1 >= kSide)
                    continue;
                const Vec2f a = LatticePoint(i, j);
                const Vec2f b = LatticePoint(i1, j1);
                const Vec2f middle = (a + b) * 0.5f + Vec2f(offset(bend), offset(bend));
                Vec2f points[3] = {a, middle, b};
                int32_t count = 3;
                // The value cycles through 0 to 20 along i + j, with 13 in place of 14: i + j = 35
                // leaves 14 and passes 13.
                store->AddRoad(points, count, static_cast<uint8_t>((i + j) % 21 == 14 ? 13 : (i + j) % 21));
            }
        }
    }
    return store;
}

const StockRoads& Network()
{
    static const std::unique_ptr<StockRoads> store = [] {
        auto built = MakeNetwork();
        built->BuildGrid(true);
        built->LinkJunctions();
        return built;
    }();
    return *store;
}

const std::vector<Vec2f>& QueryPoints()
{
    static const std::vector<Vec2f> points = [] {
        std::minstd_rand random(11);
        std::uniform_real_distribution<float> coordinate(kOrigin, kOrigin + kSpacing * (kSide - 1));
        std::vector<Vec2f> p;
        for (int i = 0; i < kQueries; ++i)
            p.emplace_back(coordinate(random), coordinate(random));
        return p;
    }();
    return points;
}

void FindNearestRoad(benchmark::State& state)
{
    const StockRoads& store = Network();
    const std::vector<Vec2f>& points = QueryPoints();
    size_t k = 0;
    for (auto _ : state) {
        RoadPosition at;
        benchmark::DoNotOptimize(store.FindNearestRoad(points[k], at, 50.0f));
        benchmark::DoNotOptimize(at);
        k = (k + 1) % points.size();
    }
}
BENCHMARK(FindNearestRoad);

void BoostRtreeNearestSegment(benchmark::State& state)
{
    const StockRoads& store = Network();
    static const bgi::rtree<BoostEntry, bgi::quadratic<16>> tree = [&store] {
        std::vector<BoostEntry> segments;
        for (int32_t road = 0; road < store.GetNbItems(); ++road) {
            // A road of three points gives two segments, so the tree holds 200,000 entries, each
            // with the index of its road.
            for (int32_t s = 0; s + 1 < store.Road(road).Count(); ++s) {
                const Vec2f a = store.GetPoint(road, s);
                const Vec2f b = store.GetPoint(road, s + 1);
                segments.emplace_back(BoostSegment({a.x, a.y}, {b.x, b.y}), road);
            }
        }
        return bgi::rtree<BoostEntry, bgi::quadratic<16>>(segments);
    }();
    const std::vector<Vec2f>& points = QueryPoints();
    size_t k = 0;
    for (auto _ : state) {
        BoostEntry nearest;
        // This query has no distance limit, unlike the 50 units given to FindNearestRoad. It asks
        // for one result, so a plain pointer to one entry serves as the output iterator; a larger
        // count would write past it.
        tree.query(bgi::nearest(BoostPoint(points[k].x, points[k].y), 1), &nearest);
        benchmark::DoNotOptimize(nearest);
        k = (k + 1) % points.size();
    }
}
BENCHMARK(BoostRtreeNearestSegment);

void BuildGrid(benchmark::State& state)
{
    const std::unique_ptr<StockRoads> store = MakeNetwork();
    for (auto _ : state)
        benchmark::DoNotOptimize(store->BuildGrid(true));
    state.SetItemsProcessed(state.iterations() * store->GetNbItems());
}
BENCHMARK(BuildGrid)->Unit(benchmark::kMillisecond);

void LinkJunctions(benchmark::State& state)
{
    const std::unique_ptr<StockRoads> store = MakeNetwork();
    // Only the first pass meets unlinked roads; later passes run on a store that the pass before
    // has linked.
    for (auto _ : state)
        store->LinkJunctions();
    state.SetItemsProcessed(state.iterations() * store->GetNbItems());
}
BENCHMARK(LinkJunctions)->Unit(benchmark::kMillisecond);

} // namespace
