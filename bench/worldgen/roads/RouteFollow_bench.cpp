// Following a 5 km route frame by frame as an AI driver does: each frame projects the driver's
// position on the route near its cursor and samples eight points ahead. The route runs over 50
// roads of 100 units, each of ten points with a gentle wave, joined end to end.

#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kFollowRoads = 50;
constexpr int32_t kFollowPointsPerRoad = 10;
constexpr float kFollowFrameStep = 0.5f;   // 30 units a second at 60 frames a second

std::unique_ptr<StockRoads> MakeLongRoad()
{
    auto store = std::make_unique<StockRoads>();
    for (int32_t r = 0; r < kFollowRoads; ++r) {
        std::vector<Vec2f> points;
        for (int32_t k = 0; k < kFollowPointsPerRoad; ++k) {
            const float along = float(r) * 100.0f + float(k) * 100.0f / float(kFollowPointsPerRoad - 1);
            points.push_back({along, 20.0f * std::sin(along * 0.01f)});
        }
        int32_t count = kFollowPointsPerRoad;
        store->AddRoad(points.data(), count, 5);
    }
    store->BuildGrid(true);
    store->LinkJunctions();
    return store;
}

void BM_FollowRouteFrameByFrame(benchmark::State& state)
{
    auto store = MakeLongRoad();
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(store.get());
    RoadRoute route;
    if (!graph->FindRoute(route, graph->DefaultCostFunction(), {1.0f, 0.0f}, {4999.0f, 20.0f * std::sin(49.99f)})) {
        state.SkipWithError("no route");
        return;
    }
    // The driver's positions, one a frame, along the route and a little off it.
    std::vector<Vec2f> frames(12000);
    std::vector<float> steps(frames.size(), kFollowFrameStep);
    const int32_t frameCount = graph->SampleRoute(graph->BeginRouteCursor(route), steps.data(), frames.data(),
                                                  static_cast<int32_t>(frames.size()));
    for (int32_t f = 0; f < frameCount; ++f)
        frames[size_t(f)].y += 1.5f * std::sin(float(f) * 0.05f);
    const float ahead[8] = {5, 10, 10, 10, 20, 20, 20, 20};
    Vec2f samples[8];
    for (auto _ : state) {
        RouteCursor cursor = graph->BeginRouteCursor(route);
        for (int32_t f = 0; f < frameCount; ++f) {
            graph->ProjectOnRouteNear(cursor, frames[size_t(f)], 2, 4);
            benchmark::DoNotOptimize(graph->SampleRoute(cursor, ahead, samples, 8));
        }
        benchmark::DoNotOptimize(cursor.position);
    }
    state.SetItemsProcessed(state.iterations() * frameCount);
}
BENCHMARK(BM_FollowRouteFrameByFrame)->Unit(benchmark::kMillisecond);

} // namespace
