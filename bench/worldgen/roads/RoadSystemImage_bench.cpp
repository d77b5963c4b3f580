// RoadTypeAt once per pixel of a 512 x 512 road system picture over a synthetic network: a lattice
// of roads 2000 units apart across the 140,000-unit square, types cycling through the table.

#include "worldgen/roads/RoadSystemImage.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float kImageBenchSpacing = 2000.0f;
constexpr int32_t kImageBenchLines = 64;
constexpr int32_t kImageBenchSize = 512;

void AddImageBenchRoad(StockRoads& roads, Vec2f a, Vec2f b, uint8_t type)
{
    // Points at most 900 units apart, so that each road stays within its packed extent.
    std::vector<Vec2f> points;
    for (int32_t i = 0; i <= 1; ++i)
        points.push_back({a.x + (b.x - a.x) * static_cast<float>(i), a.y + (b.y - a.y) * static_cast<float>(i)});
    int32_t count = static_cast<int32_t>(points.size());
    roads.AddRoad(points.data(), count, type);
}

void BM_RoadTypeAtPerPixel(benchmark::State& state)
{
    const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    SetUpRoadTypes(colour, colour, colour);
    StockRoads roads;
    const float origin = -0.5f * kImageBenchSpacing * kImageBenchLines;
    for (int32_t i = 0; i < kImageBenchLines; ++i) {
        for (int32_t j = 0; j < kImageBenchLines; ++j) {
            const Vec2f p(origin + kImageBenchSpacing * static_cast<float>(i), origin + kImageBenchSpacing * static_cast<float>(j));
            const auto type = static_cast<uint8_t>((i + j) % 19);
            AddImageBenchRoad(roads, p, {p.x + 900.0f, p.y}, type);
            AddImageBenchRoad(roads, p, {p.x, p.y + 900.0f}, type);
        }
    }
    roads.BuildGrid(true);
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        roadimage::DrawRoadSystem(roads, kImageBenchSize, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kImageBenchSize * kImageBenchSize);
}
BENCHMARK(BM_RoadTypeAtPerPixel)->Unit(benchmark::kMillisecond);

} // namespace
