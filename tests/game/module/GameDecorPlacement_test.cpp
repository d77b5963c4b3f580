/*
 * Tests the predicate that decides whether generated decor may grow at a point. It needs a current
 * game, and the decor's radius must clear the blocker boxes and the published race gates.
 */
#include "game/module/GameDecorPlacement.h"

#include "game/gps/RaceGateGrid.h"
#include "game/items/MissionInfo.h"
#include "tests/support/LevelAgentFixture.h"
#include "tests/support/ScopedSlot.h"
#include "worldgen/terrain/BlockerBoxes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <gtest/gtest.h>

#include <memory>

class GameDecorPlacementTest : public LevelAgentFixture {};

TEST_F(GameDecorPlacementTest, DecorGrowsOnlyWhileAGameIsCurrentAndOffTheBlockerBoxes)
{
    {
        ScopedSlot<GameManager_Z> noGames{gData.gameManager, nullptr};
        EXPECT_FALSE(GameDecorPlacement(0.0f, 0.0f, 0.0f, 5.0f));
    }
    MakeGame("TRACK");
    EXPECT_TRUE(GameDecorPlacement(0.0f, 0.0f, 0.0f, 5.0f)) << "no race gate, point or pick-up in the way";

    BlockerBox box;
    // Three rows of an identity rotation, with the centre (50, 0, 50) in the fourth column.
    const float rows[3][4] = {{1, 0, 0, 50}, {0, 1, 0, 0}, {0, 0, 1, 50}};
    std::copy(&rows[0][0], &rows[0][0] + 12, &box.rows[0][0]);
    box.halfExtents[0] = box.halfExtents[1] = box.halfExtents[2] = 4.0f;
    box.radius = 7.0f;
    BlockerBoxes::Instance().SetBoxes({box});
    BlockerBoxes::Instance().BuildGrid();
    // At x = 56 the box's side at 54 is 2 away, less than the radius 5; at x = 60 it is 6 away.
    EXPECT_FALSE(GameDecorPlacement(56.0f, 0.0f, 50.0f, 5.0f));
    EXPECT_TRUE(GameDecorPlacement(60.0f, 0.0f, 50.0f, 5.0f));
    BlockerBoxes::Instance().Clear();
}

TEST_F(GameDecorPlacementTest, DecorKeepsOffTheRaceGatesOfTheCurrentWorld)
{
    MakeGame("TRACK");
    MissionInfo race;
    race.startPosition = race.endPosition = {2000, 0, 2000};
    // Road -1 puts both ends off the roads: 2000 + 10 + 5 + 20 = 2035 lies between the two probes
    // below.
    race.startRoad = race.endRoad = -1;
    StockRoads roads;
    auto gates = std::make_shared<RaceGateGrid>();
    gates->AddMissionGates(0, race, &roads);
    module->decorRaceGates.Publish(gates);
    // The start's reach 10, the decor's radius 5 and 20 for a gate off the roads.
    EXPECT_FALSE(GameDecorPlacement(2034.9f, 0.0f, 2000.0f, 5.0f));
    EXPECT_TRUE(GameDecorPlacement(2035.1f, 0.0f, 2000.0f, 5.0f));
    module->decorRaceGates.Clear();
    EXPECT_TRUE(GameDecorPlacement(2000.0f, 0.0f, 2000.0f, 5.0f)) << "the world ended: its gates went with it";
}

TEST_F(GameDecorPlacementTest, ContextsMadeWhileTheModuleRunsTakeItsPredicate)
{
    InstallGameDecorPlacement(true);
    // A context takes the predicate when it is constructed, so this one keeps it after the removal
    // below.
    const GenWorldContext installed;
    InstallGameDecorPlacement(false);
    const GenWorldContext bare;
    EXPECT_EQ(installed.placementPredicate, &GameDecorPlacement);
    EXPECT_EQ(bare.placementPredicate, nullptr);
}
