#include "game/gps/RaceGateGrid.h"

#include "game/items/MissionInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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
