// Nearest-road queries run on the main thread and the generation thread at once while a third
// thread sets and clears the surfaces-built bit, as the terrain forms do. Built under
// ThreadSanitizer as an executable of its own.

#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct QueryAnswers {
    std::vector<int32_t> nearest;
    std::vector<int32_t> inside;
    std::vector<int32_t> crossed;
};

/// A grid of crossing streets: every road spans many cells, so the queries meet each road often.
void BuildStreetGrid(StockRoads& store)
{
    for (int32_t k = 0; k < 40; ++k) {
        const float at = 25.0f * static_cast<float>(k);
        std::vector<Vec2f> along = {{0, at}, {500, at + 3}, {975, at}};
        std::vector<Vec2f> across = {{at, 0}, {at + 4, 480}, {at, 975}};
        int32_t count = 3;
        ASSERT_GE(store.AddRoad(along.data(), count, static_cast<uint8_t>(k % 21)), 0);
        count = 3;
        ASSERT_GE(store.AddRoad(across.data(), count, kRoadTypeHighway), 0);
    }
    ASSERT_TRUE(store.BuildGrid(true));
    store.LinkJunctions();
}

QueryAnswers AskEverything(const StockRoads& store)
{
    QueryAnswers answers;
    for (int32_t i = 0; i < 200; ++i) {
        const Vec2f p(static_cast<float>(i * 37 % 1000), static_cast<float>(i * 53 % 1000));
        RoadPosition at;
        store.FindNearestRoad(p, at, 30.0f);
        answers.nearest.push_back(at.road);
        int32_t inside[200];
        answers.inside.push_back(store.RoadsInsideBox(p - Vec2f(300, 300), p + Vec2f(300, 300), inside, 200));
        store.RayCastRoads(p, {1, 0.3f}, 100.0f, at);
        answers.crossed.push_back(at.road);
        Vec2f direction(1, 0);
        Vec2f position = p;
        store.FollowRoad(direction, position);
    }
    return answers;
}

} // namespace

TEST(StockRoadsThreads, QueriesOnTwoThreadsAgreeAndMarkNothingShared)
{
    StockRoads store;
    BuildStreetGrid(store);
    const QueryAnswers expected = AskEverything(store);

    QueryAnswers fromThreads[2];
    std::thread flagger([&store] {
        for (int32_t round = 0; round < 20; ++round) {
            for (int32_t i = 0; i < store.GetNbItems(); ++i) {
                if (round % 2 == 0)
                    store.Road(i).SetFlags(roadflags::kSurfacesBuilt);
                else
                    store.Road(i).ClearFlags(roadflags::kSurfacesBuilt);
            }
        }
    });
    std::thread main([&] { fromThreads[0] = AskEverything(store); });
    std::thread generation([&] { fromThreads[1] = AskEverything(store); });
    main.join();
    generation.join();
    flagger.join();

    for (const QueryAnswers& answers : fromThreads) {
        EXPECT_EQ(answers.nearest, expected.nearest);
        EXPECT_EQ(answers.inside, expected.inside);
        EXPECT_EQ(answers.crossed, expected.crossed);
    }
    for (int32_t i = 0; i < store.GetNbItems(); ++i) {
        EXPECT_FALSE(store.Road(i).HasFlags(roadflags::kVisited)) << i;
        EXPECT_FALSE(store.Road(i).HasFlags(roadflags::kSurfacesBuilt)) << i;
    }
}
