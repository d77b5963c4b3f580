// A race's frame for its racers' cursors: 33 cursors on one chain (a road course of three gates),
// each moved to its racer's point and asked for the 100 points of the course ahead, as the AI
// drivers do every frame.

#include "game/ai/IAPathBlockManager.h"
#include "game/ai/PATH_ATV_MANAGER.h"
#include "game/gps/GPSMgr_G.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kCursors = 33;

void BM_MoveCursorThenPathAheadFor33Cursors(benchmark::State& state)
{
    const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    SetUpRoadTypes(colour, colour, colour);
    StockRoads store;
    std::vector<Vec2f> points;
    // The road follows z = 0.0004 x (x - 500) through 37 points: 0 at x = 0 and 500, -25 at 250,
    // and 56 at both ends.
    for (float x = -200.0f; x <= 700.0f; x += 25.0f)
        points.push_back({x, 0.04f * x * (x - 500.0f) * 0.01f});
    int32_t count = static_cast<int32_t>(points.size());
    store.AddRoad(points.data(), count, 11);
    store.BuildGrid(true);
    store.LinkJunctions();
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(&store);
    GPSMgr_G gps;
    gps.RegisterCosts(*graph, nullptr);
    PATH_ATV_MANAGER grid;
    IAPathBlockManager manager;
    manager.SetServices({&store, graph.get(), &gps, &grid});
    std::vector<std::unique_ptr<PathCursor>> cursors;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < kCursors; ++i) {
        auto& cursor = *cursors.emplace_back(std::make_unique<PathCursor>());
        cursor.options.straightGaps = 1;
        // Road points lie 25 apart from x = -200, so these gates fall on point indices 8, 20 and
        // 32. Changing the sampling above means changing this index formula too.
        for (float x : {0.0f, 300.0f, 600.0f})
            cursor.gates.Add(PathGate::Make(store.GetPoint(0, static_cast<int32_t>((x + 200.0f) / 25.0f)), {1.0f, 0.0f},
                                            20.0f, x == 0.0f ? 60.0f : 1.0f));
        ids.push_back(manager.AddCursor(cursor));
    }
    Vec2f ahead[100];
    float widths[100][2];
    float x = 0.0f;
    for (auto _ : state) {
        for (int32_t i = 0; i < kCursors; ++i) {
            const float racerX = x - static_cast<float>(i) * 3.0f;
            // The road's own curve, shifted by 2 in z. With x = 300 and i = 10, racerX is 270 and
            // z is -24.84 + 2 = -22.84.
            const Vec2f racer{racerX, 0.04f * racerX * (racerX - 500.0f) * 0.01f + 2.0f};
            manager.MoveCursor(ids[static_cast<size_t>(i)], racer, 1.0f);
            benchmark::DoNotOptimize(
                manager.GetPathAhead(ids[static_cast<size_t>(i)], 200.0f, 10.0f, ahead, widths, 100, false));
        }
        // x climbs to 601 and then drops to 0, so the cursors must also cope with a jump back. The
        // last one trails by 96 and restarts at -96, still inside the road that begins at -200.
        x = x > 600.0f ? 0.0f : x + 1.0f;
    }
    state.SetItemsProcessed(state.iterations() * kCursors);
    // The cursors are declared after manager and so destroyed before it; their ids are removed
    // while they still exist.
    for (int32_t id : ids)
        manager.RemoveCursor(id);
}
BENCHMARK(BM_MoveCursorThenPathAheadFor33Cursors)->Unit(benchmark::kMicrosecond);

} // namespace
