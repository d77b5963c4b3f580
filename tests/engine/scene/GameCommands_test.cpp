/*
 * Runs the game and player commands as a level script would and inspects the games they create.
 * SetGame or SetMonoGame has to come first, since adding a player or activating needs an existing
 * game for that world. Activating then connects the game's world and camera to a viewport.
 */
#include "engine/scene/GameCommands.h"

#include "tests/engine/scene/GameFixture.h"
#include "tests/support/TestConsole.h"

namespace {

class GameCommandsTest : public GameFixture {
protected:
    GameCommandsTest()
    {
        RegisterGameManagerCommands(*console);
        RegisterGamePlayerCommands(*console);
        MakeNode("ROOT");
        world = &LoadWorld("TRACK", "ROOT");
    }
    // Destroys the manager while the console, its global slot and the base fixture's world still
    // exist; left to member order, it would outlive the slot.
    ~GameCommandsTest() override { games.reset(); }

    std::unique_ptr<GameManager_Z> games = std::make_unique<GameManager_Z>();
    ScopedSlot<GameManager_Z> gamesSlot{gData.gameManager, games.get()};
    TestConsole console;
    World_Z* world = nullptr;
};

TEST_F(GameCommandsTest, CheckTheirWordsWorldAndCounts)
{
    struct Case { const char* line; bool answer; };
    // The cases share one manager and depend on their order: ActivateGame TRACK fails before
    // SetGame and succeeds after it. With two players set, player 3 is refused and player 2
    // accepted.
    const Case cases[] = {
        {"SetGame TRACK 5", false},
        {"SetGame TRACK 0", false},
        {"SetGame NOWHERE 1", false},
        {"SetGame TRACK", false},
        {"ActivateGame TRACK", false},
        {"AddGamePlayer TRACK 1 LodAgent_Z", false},
        {"SetGame TRACK 2", true},
        {"AddGamePlayer TRACK 3 LodAgent_Z", false},
        {"AddGamePlayer TRACK 2", false},
        {"AddGamePlayer TRACK 2 LodAgent_Z", true},
        {"ActivateGame TRACK extra", false},
        {"ActivateGame TRACK", true},
        {"DeactivateGame TRACK", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(console.Run(c.line), c.answer);
    }
    EXPECT_EQ(games->GetGameCount(), 1);
    // Commands number players from 1 and GetPlayer from 0, so player 2 is found at index 1.
    EXPECT_NE(Get<LodAgent_Z>(games->GetGame(0)->GetPlayer(1)), nullptr);
}

TEST_F(GameCommandsTest, ALevelMakesAMonoGameAddsAPlayerAndShowsIt)
{
    ASSERT_TRUE(console.Run("SetMonoGame TRACK 2"));
    ASSERT_TRUE(console.Run("AddGamePlayer TRACK 1 LodAgent_Z 3"));
    ASSERT_TRUE(console.Run("ActivateGame TRACK"));
    const Game_Z* game = games->GetGame(0);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetWorld(), world->GetHandle());
    EXPECT_EQ(game->GetViewCount(), 1);
    EXPECT_EQ(game->GetFirstView(), 0);
    EXPECT_EQ(Get<LodAgent_Z>(game->GetPlayer(0))->GetPlayerOption(), 2);
    // The viewport is filled by ActivateGame, so this fails if the game is only set up.
    EXPECT_EQ(renderer.GetViewport(0).world, world->GetHandle());
    EXPECT_EQ(renderer.GetViewport(0).camera, game->GetViewNode(0));
}

} // namespace
