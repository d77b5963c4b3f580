#include "game/module/GameDecorPlacement.h"

#include "tests/game/module/LevelAgentFixture.h"
#include "tests/support/ScopedSlot.h"
#include "worldgen/terrain/BlockerBoxes.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <gtest/gtest.h>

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
    const float rows[3][4] = {{1, 0, 0, 50}, {0, 1, 0, 0}, {0, 0, 1, 50}};
    std::copy(&rows[0][0], &rows[0][0] + 12, &box.rows[0][0]);
    box.halfExtents[0] = box.halfExtents[1] = box.halfExtents[2] = 4.0f;
    box.radius = 7.0f;
    BlockerBoxes::Instance().SetBoxes({box});
    BlockerBoxes::Instance().BuildGrid();
    EXPECT_FALSE(GameDecorPlacement(56.0f, 0.0f, 50.0f, 5.0f));
    EXPECT_TRUE(GameDecorPlacement(60.0f, 0.0f, 50.0f, 5.0f));
    BlockerBoxes::Instance().Clear();
}

TEST_F(GameDecorPlacementTest, ContextsMadeWhileTheModuleRunsTakeItsPredicate)
{
    InstallGameDecorPlacement(true);
    const GenWorldContext installed;
    InstallGameDecorPlacement(false);
    const GenWorldContext bare;
    EXPECT_EQ(installed.placementPredicate, &GameDecorPlacement);
    EXPECT_EQ(bare.placementPredicate, nullptr);
}
