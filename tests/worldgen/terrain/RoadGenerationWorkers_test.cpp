// The region pass on one worker and on two: the second worker cuts regions ahead of their turn
// while the driver stores the roads in order, so that both build the same network. Also run under
// ThreadSanitizer by worldgen_terrain_thread_tests.

#include "platform/os/PosixThread.h"
#include "worldgen/roads/RoadJobQueue.h"
#include "worldgen/roads/RoadPieces.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/RoadGeneration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

float WorkersTestHills(float x, float z)
{
    return 300.0f * std::sin(x * 0.0011f) * std::cos(z * 0.0008f);
}

float WorkersTestAltitude(void*, float x, float z)
{
    return WorkersTestHills(x, z);
}

float WorkersTestMiddleField(void*, float, float)
{
    return 0.5f;
}

void WorkersTestSample(void*, float x, float z, RoadSample& out)
{
    out = {x, WorkersTestHills(x, z), z, 1.0f};
}

/// What the region pass left: the store and the pass's counts.
struct RegionPassResult {
    StockRoads roads;
    int32_t regionRoads = 0;
    int32_t regionsWithoutRoad = 0;
    int32_t deepestSplit = 0;
};

/// The region pass over a square ring of half-side h (the first region's 14 command roads) on
/// hilly ground, with workerCount workers.
void RunRegionPass(float h, int32_t workerCount, RegionPassResult& result)
{
    RoadGenerationWorld world;
    world.roads = &result.roads;
    world.sample = {&WorkersTestSample, nullptr};
    world.altitude = &WorkersTestAltitude;
    world.fieldA = &WorkersTestMiddleField;
    world.fieldB = &WorkersTestMiddleField;
    const Vec2f corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    std::vector<int32_t> list(RoadGeneration::kCommandRoadCount, -1);
    int32_t k = 0;
    for (int32_t side = 0; side < 4; ++side) {
        const int32_t parts = side < 2 ? 4 : 3;
        for (int32_t p = 0; p < parts; ++p) {
            std::vector<Vec2f> points;
            for (int32_t i = 0; i <= 20; ++i) {
                const float t = (static_cast<float>(p) + static_cast<float>(i) / 20.0f) / static_cast<float>(parts);
                points.push_back(corners[side] + (corners[(side + 1) % 4] - corners[side]) * t);
            }
            list[static_cast<size_t>(RoadGeneration::kFirstRingCommands[k++])] =
                AddRoadInPieces(result.roads, points.data(), static_cast<int32_t>(points.size()), 12);
        }
    }
    RoadGeneration generation(world);
    generation.SetCommandList(list);
    RoadJobQueue queue;
    generation.Begin(queue, workerCount);
    generation.GenerateRegionRoads(queue);
    generation.End(queue);
    result.regionRoads = generation.RegionRoads();
    result.regionsWithoutRoad = generation.RegionsWithoutRoad();
    result.deepestSplit = generation.DeepestSplit();
}

class RoadGenerationWorkers : public ::testing::Test {
protected:
    PlatformThreadStarter previous = nullptr;
    void SetUp() override
    {
        previous = SetPlatformThreadStarter(&PosixThread::StartForEngine);
        const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        SetUpRoadTypes(colour, colour, colour);
    }
    void TearDown() override { SetPlatformThreadStarter(previous); }
};

} // namespace

TEST_F(RoadGenerationWorkers, TwoWorkersBuildTheRegionRoadsOfOneRoadByRoad)
{
    RegionPassResult one;
    RegionPassResult two;
    RunRegionPass(1000.0f, 1, one);
    RunRegionPass(1000.0f, 2, two);
    // Enough regions that the second worker runs ahead of the head many times.
    EXPECT_GT(one.regionRoads, 10) << one.regionsWithoutRoad;
    EXPECT_EQ(two.regionRoads, one.regionRoads);
    EXPECT_EQ(two.regionsWithoutRoad, one.regionsWithoutRoad);
    EXPECT_EQ(two.deepestSplit, one.deepestSplit);
    ASSERT_EQ(two.roads.GetNbItems(), one.roads.GetNbItems());
    for (int32_t road = 0; road < one.roads.GetNbItems(); ++road) {
        SCOPED_TRACE(road);
        ASSERT_EQ(two.roads.Road(road).Type(), one.roads.Road(road).Type());
        ASSERT_EQ(two.roads.Road(road).Count(), one.roads.Road(road).Count());
        for (int32_t i = 0; i < one.roads.Road(road).Count(); ++i) {
            const QuarterPoint a = one.roads.GetQuarterPoint(road, i);
            const QuarterPoint b = two.roads.GetQuarterPoint(road, i);
            ASSERT_TRUE(a.x == b.x && a.z == b.z) << i;
        }
    }
    EXPECT_TRUE(two.roads.PackedPoints() == one.roads.PackedPoints());
}
