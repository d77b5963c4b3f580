// The discovery points' hot paths: the decor placement's clearance question against 2000 points,
// asked once per plant as the decor fills a tile, and the container's frame (Update, then Collect
// into the registry's list) with 500 points around the player.

#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "game/gps/DiscoveryPointVisibleObject.h"
#include "tests/support/ScopedSlot.h"

#include <benchmark/benchmark.h>

namespace {

class BenchServices : public DiscoveryServices {
public:
    GenWorldTerrain_Z* World() override { return &world; }
    bool PlayerPosition(Vec3f& out) override
    {
        out = {0.0f, 0.0f, 0.0f};
        return true;
    }
    bool HasMissionStatus() override { return true; }

    GenWorldTerrain_Z world;
};

/// count points on a square grid of that spacing centred on the origin, kinds 1 to 5 in turn.
void AddPoints(GenWorldTerrain_Z& world, int count, float spacing)
{
    const int side = 50;
    for (int i = 0; i < count; ++i) {
        GenWorldTerrain_Z::PointOfInterest point;
        point.kind = static_cast<uint32_t>(i % 5 + 1);
        point.position = {static_cast<float>(i % side - side / 2) * spacing + 5.0f, 0.0f,
                          static_cast<float>(i / side - side / 2) * spacing + 5.0f};
        world.AddPointOfInterest(point);
    }
}

void BM_IsClearOfPoints2000Points(benchmark::State& state)
{
    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    BenchServices services;
    AddPoints(services.world, 2000, 100.0f);
    DiscoveryPointVisibleObject points;
    points.services = &services;
    points.Rebuild();
    // One decor tile's plants: 1024 places 4 units apart.
    for (auto _ : state) {
        int clear = 0;
        for (int i = 0; i < 1024; ++i)
            clear += points.IsClearOfPoints(static_cast<float>(i % 32) * 4.0f, 0.0f, static_cast<float>(i / 32) * 4.0f,
                                            1.5f);
        benchmark::DoNotOptimize(clear);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_IsClearOfPoints2000Points);

void BM_DiscoveryFrame500Points(benchmark::State& state)
{
    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    BenchServices services;
    // 500 points 20 units apart: all within reach of the player's cells, none within 4 m.
    AddPoints(services.world, 500, 20.0f);
    DiscoveryPointVisibleObject points;
    points.services = &services;
    points.Rebuild();
    VisibleObjectMgr_G registry;
    VisibleObjectMgr_G::VisibleEntryList list;
    for (auto _ : state) {
        list.BeginFrame();
        points.Update(registry, 0.016f);
        points.Collect(list, 10000.0f);
        list.EndFrame(nullptr);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_DiscoveryFrame500Points);

} // namespace
