/*
 * Checks how game managers switch the grids of a world through the game they belong to. A test
 * loads a world, adds a game for it, then hands managers to that game; Activate and Deactivate on
 * a manager are expected to reach the world by that link. Without a game, the same calls change
 * the manager's own state and leave the world alone.
 */
#include "engine/play/ObjectGame_Z.h"

#include "tests/engine/play/GameFixture.h"

namespace {

class GameManagersTest : public GameFixture {
protected:
    ObjectGame_Z& MakeManager()
    {
        auto* manager = Get<ObjectGame_Z>(classes->NewObjectAutoName("ObjectGame_Z"));
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
};

TEST_F(GameManagersTest, ActivationFollowsTheWorldOfTheGame)
{
    MakeNode("ROOT");
    World_Z& world = LoadWorld("W", "ROOT");
    GameManager_Z games;
    auto* game = games.GetGame(games.AddGame(world.GetHandle(), "W", 1, false, 0));
    ASSERT_NE(game, nullptr);
    ObjectGame_Z& first = MakeManager();
    ObjectGame_Z& second = MakeManager();
    game->AddManager(first.GetHandle());
    game->AddManager(second.GetHandle());
    game->AddManager(first.GetHandle());
    EXPECT_EQ(game->GetManagers().GetCount(), 4u) << "two of the game's own and the two added once";
    EXPECT_EQ(first.GetGame(), game->GetHandle());

    first.Activate();
    EXPECT_TRUE(world.AreGridsActive());
    second.Activate();
    EXPECT_TRUE(world.AreGridsActive());
    // First is still active here, yet one Deactivate turns the grids off: the last call decides,
    // with no count of active managers.
    second.Deactivate();
    EXPECT_FALSE(world.AreGridsActive());
    first.SetGeneratedWorldVectors({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, 0.0f);
}

TEST_F(GameManagersTest, AManagerWithoutAGameTouchesNoWorld)
{
    MakeNode("ROOT");
    World_Z& world = LoadWorld("W", "ROOT");
    ObjectGame_Z& orphan = MakeManager();
    orphan.Activate();
    EXPECT_TRUE(orphan.IsActive());
    EXPECT_FALSE(world.AreGridsActive());
    EXPECT_TRUE(orphan.GetWorld().IsNull());
    orphan.Deactivate();
}

} // namespace
