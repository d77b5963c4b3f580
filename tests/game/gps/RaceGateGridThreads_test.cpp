#include "game/gps/RaceGateGrid.h"

#include "game/gps/DecorRaceGates.h"
#include "game/gps/DiscoveryPointGrid.h"

#include "game/items/MissionInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// The decor placement asks the gate grid from the generation thread while the race list build
// refills it on the main thread (ThreadSanitizer runs this from an executable of its own).
TEST(RaceGateGridThreads, TheDecorAsksWhileTheRaceListIsRebuilt)
{
    RaceGateGrid gates;
    MissionInfo race;
    race.startPosition = {100, 0, 100};
    race.endPosition = {400, 0, 100};
    race.startRoad = race.endRoad = -1;
    for (int i = 0; i < 8; ++i) {
        race.checkpoints.Add({150.0f + 30.0f * static_cast<float>(i), 0, 100});
        race.checkpointRoads.Add(-1);
    }
    std::atomic<bool> done{false};
    std::thread decor([&] {
        while (!done.load()) {
            gates.IsClear(100, 100, 1);
            EXPECT_TRUE(gates.IsClear(-3000, -3000, 1));
        }
    });
    for (int build = 0; build < 200; ++build) {
        gates.Clear();
        gates.AddMissionGates(0, race, nullptr);
    }
    done.store(true);
    decor.join();
    EXPECT_EQ(gates.Count(), 10);
    EXPECT_FALSE(gates.IsClear(100, 100, 1));
}

// The game module hands the decor a new world's grid and drops the last one while the decor asks:
// a question keeps the grid it took until it has its answer.
TEST(RaceGateGridThreads, TheDecorKeepsTheGridItAsksWhileTheWorldsGridIsReplaced)
{
    MissionInfo race;
    race.startPosition = race.endPosition = {100, 0, 100};
    race.startRoad = race.endRoad = -1;
    DecorRaceGates decor;
    std::atomic<bool> done{false};
    std::thread asker([&] {
        while (!done.load()) {
            decor.IsClear(100, 100, 1);
            EXPECT_TRUE(decor.IsClear(-3000, -3000, 1));
        }
    });
    for (int world = 0; world < 200; ++world) {
        auto grid = std::make_shared<RaceGateGrid>();
        grid->AddMissionGates(0, race, nullptr);
        decor.Publish(std::move(grid));
        if (world % 3 == 0)
            decor.Clear();
    }
    done.store(true);
    asker.join();
    EXPECT_FALSE(decor.IsClear(100, 100, 1)) << "the last world's grid";
    decor.Clear();
    EXPECT_TRUE(decor.IsClear(100, 100, 1)) << "no world, no gates";
}

// The decor placement asks whether a place is clear of the discovery points from the generation
// thread while a rebuild refills the point grid on the main thread.
TEST(DiscoveryPointGridThreads, TheDecorAsksWhileThePointsAreRebuilt)
{
    auto grid = std::make_shared<DiscoveryPointGrid>();
    DecorDiscoveryPoints decor;
    decor.Publish(grid);
    std::vector<DiscoveryPointGrid::Position> points;
    for (int i = 0; i < 64; ++i)
        points.push_back({100.0f + static_cast<float>(i), 100.0f});
    std::atomic<bool> done{false};
    std::thread asker([&] {
        while (!done.load()) {
            decor.IsClear(100, 0, 100, 0);
            EXPECT_TRUE(decor.IsClear(-30000, 0, -30000, 1));
        }
    });
    for (int build = 0; build < 200; ++build)
        grid->Rebuild(points);
    done.store(true);
    asker.join();
    EXPECT_FALSE(decor.IsClear(100, 0, 100, 0));
}
