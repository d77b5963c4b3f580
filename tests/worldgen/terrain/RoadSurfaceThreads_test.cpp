// The road surface pool shared by the road forms of both contexts: the generation thread builds,
// mirrors and releases road surfaces while the main thread applies the mirror requests and reads
// the same records. Run under ThreadSanitizer by worldgen_terrain_thread_tests.

#include "tests/worldgen/roads/RoadFixtures.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/terrain/AGW_TerraCache.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr uint8_t kThreadRoadType = 11;

std::unique_ptr<GenWorldContext> StartedRoadContext()
{
    auto context = std::make_unique<GenWorldContext>();
    context->SetSeed(99);
    context->SetDecorEnabled(false);
    context->Start();
    return context;
}

} // namespace

TEST(RoadSurfaceThreads, TheGenerationThreadBuildsAndReleasesWhileTheMainThreadAppliesAndReads)
{
    std::unique_ptr<GenWorldContext> threadContext = StartedRoadContext();
    std::unique_ptr<GenWorldContext> mainContext = StartedRoadContext();
    StockRoads store;
    for (int32_t i = 0; i < 8; ++i) {
        const float z = 100.0f + 40.0f * static_cast<float>(i);
        AddTestRoad(store, {{20.0f, z}, {200.0f, z + 5.0f}, {420.0f, z}}, kThreadRoadType);
    }
    FinishTestStore(store);
    AGW_TerraRoad& threadRoad = threadContext->Road();
    threadRoad.SetBareHeightSource([](float, float) { return 5.0f; });
    threadRoad.roads = &store;
    threadContext->SetMirrorRequests(true);
    AGW_TerraRoad& mainRoad = mainContext->Road();

    std::atomic<bool> done{false};
    std::thread generation([&] {
        for (int32_t round = 0; round < 40; ++round) {
            TileSurfaceIds ids;
            threadRoad.BuildTile(ids, 0, 0, 0);
            ids.ForEach([&](uint16_t id) { threadRoad.ReleaseSurface(id); });
        }
        done = true;
    });
    // Every surface the main thread reads is whole: the generation thread's record as built.
    const float halfWidth = GetRoadType(kThreadRoadType)->halfWidth;
    int32_t torn = 0;
    const cA_RoadSegment* found[AGW_TerraRoad::kMaxSurfacesAt];
    while (!done.load()) {
        ApplyMirrorRequests(*mainContext, threadContext->MirrorQueue());
        const int32_t n = mainRoad.SurfacesAt({200.0f, 0.0f, 180.0f}, found);
        for (int32_t i = 0; i < n; ++i)
            torn += found[i]->type != kThreadRoadType || found[i]->halfWidth != halfWidth || !found[i]->profile ? 1 : 0;
    }
    generation.join();
    ApplyMirrorRequests(*mainContext, threadContext->MirrorQueue());
    EXPECT_EQ(mainRoad.Pool().LiveCount(), 0u) << "every mirrored record was freed by its removal";
    EXPECT_EQ(torn, 0);
}
