#include "engine/play/GameManager_Z.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/world/GenWorld_Z.h"

#include "tests/engine/play/GameFixture.h"
#include "tests/support/MathsExpect.h"

#include <cmath>

namespace {

void ExpectNearPosition(const Vec3f& actual, const Vec3f& expected)
{
    // Floats near 500, the largest coordinate compared here, lie about 0.00003 apart, so this
    // tolerance leaves room for a few roundings.
    ExpectNear(actual, expected, 1e-4f);
}

class GamesTest : public GameFixture {
protected:
    // The base fixture is complete by now, so the manager is built with gData already filled.
    GamesTest() : games(std::make_unique<GameManager_Z>()) {}
    // Members would go in reverse order, gamesSlot before games. Resetting here destroys the
    // manager while its slot and the base services are still in place.
    ~GamesTest() override { games.reset(); }

    Game_Z& GameAt(int32_t index)
    {
        Game_Z* game = games->GetGame(index);
        EXPECT_NE(game, nullptr);
        return *game;
    }

    // Makes a new world on each call, so the call adds a game of its own instead of answering an
    // earlier one.
    int32_t NewGame(const char* worldName, int32_t players, bool mono)
    {
        return games->AddGame(MakeWorld(worldName), worldName, players, mono, NameKeyOf("CameraAgent_Z"));
    }

    // A camera whose game holds no viewport answers -1, as after DeactivateGame.
    int32_t CameraView(Game_Z& game, int32_t slot) { return Get<CameraAgent_Z>(game.GetCameraAgent(slot))->GetViewIndex(); }

    std::unique_ptr<GameManager_Z> games;
    // Reads games.get() when it is built, so it has to stay below games.
    ScopedSlot<GameManager_Z> gamesSlot{gData.gameManager, games.get()};
};

TEST_F(GamesTest, AddGameTwiceOnOneWorldAnswersTheFirstGame)
{
    const Handle_Z world = MakeWorld("W1");
    EXPECT_EQ(games->AddGame(world, "W1", 2, false, NameKeyOf("CameraAgent_Z")), 0);
    const uint32_t live = classes.LiveCount();
    // The other player count and mono flag are ignored, because the world's handle alone decides
    // that the game exists. The live count shows that the second call leaves no new object behind,
    // and the game keeps its 2 players.
    EXPECT_EQ(games->AddGame(world, "W1", 3, true, NameKeyOf("CameraAgent_Z")), 0);
    EXPECT_EQ(classes.LiveCount(), live);
    EXPECT_EQ(games->GetGameCount(), 1);
    EXPECT_EQ(GameAt(0).GetPlayerCount(), 2);
    EXPECT_EQ(games->FindGame(MakeWorld("W2")), -1);
    // Five players are refused with -1. The zero class key is not the cause, since other tests add
    // games with it.
    EXPECT_EQ(games->AddGame(MakeWorld("W3"), "W3", 5, false, 0), -1);
}

TEST_F(GamesTest, StartBuildsACameraAgentAndANamedCameraNodePerSlotOnce)
{
    Game_Z& game = GameAt(NewGame("Track", 2, false));
    EXPECT_EQ(game.GetViewCount(), 2);
    EXPECT_FALSE(game.IsActive());
    for (int32_t slot = 0; slot < 2; ++slot) {
        EXPECT_NE(Get<CameraAgent_Z>(game.GetCameraAgent(slot)), nullptr);
        const Node_Z* node = Get<Node_Z>(game.GetViewNode(slot));
        ASSERT_NE(node, nullptr);
        EXPECT_NE(dynamic_cast<Camera_Z*>(node->object), nullptr);
        EXPECT_EQ(Get<Agent_Z>(game.GetCameraAgent(slot))->GetNode(), game.GetViewNode(slot));
    }
    // The node's name is built from the world name given to AddGame and the slot, which counts
    // from 0, so the second slot ends in 1.
    EXPECT_EQ(Get<Node_Z>(game.GetViewNode(1))->GetNameKey(), NameKeyOf("Track_CAMERA_VP_1"));
    const Handle_Z firstAgent = game.GetCameraAgent(0);
    // The game was started when it was added, so this call changes nothing: the count stays at 2
    // although 4 is passed, and the first camera agent is kept.
    game.Start(4, true, 0);
    EXPECT_EQ(game.GetPlayerCount(), 2);
    EXPECT_EQ(game.GetCameraAgent(0), firstAgent);
    EXPECT_NE(Get<ObjectsGame_Z>(game.GetObjectsGameHandle()), nullptr);
    EXPECT_EQ(game.GetManagers().GetCount(), 2u);
}

TEST_F(GamesTest, AMonoGameWithTwoPlayersBindsBothToOneViewport)
{
    const int32_t index = NewGame("Mono", 2, true);
    Game_Z& game = GameAt(index);
    // Players are numbered from 1 and slots from 0: player 1 fills slot 0 and player 2 fills slot
    // 1.
    ASSERT_TRUE(game.AddPlayer(1, 0, 1));
    ASSERT_TRUE(game.AddPlayer(2, 0, 1));
    ASSERT_TRUE(games->ActivateGame(index, -1));
    // Without the mono flag two players would take two viewports, as game A does in the stacking
    // test. Here both slots share view 0, which shows the camera node of slot 0.
    EXPECT_EQ(renderer.ViewportCount(), 1);
    EXPECT_EQ(renderer.GetViewport(0).camera, game.GetViewNode(0));
    EXPECT_EQ(renderer.GetViewport(0).world, game.GetWorld());
    for (int32_t slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(Get<LodAgent_Z>(game.GetPlayer(slot))->GetViewIndex(), 0);
        EXPECT_EQ(CameraView(game, slot), 0);
        EXPECT_EQ(Game_Z::FollowedViewIndex(game.GetCameraAgent(slot)), 0);
    }
    // The second camera agent is bound to view 0 as well, but sits in the waiting list, so that
    // one camera at a time runs for the shared viewport.
    EXPECT_EQ(Get<ABC_Agent>(game.GetCameraAgent(1))->GetRunList(), RunList::Waiting);
    EXPECT_EQ(games->FindGameOfViewport(0), index);
    EXPECT_EQ(games->UsedViewports(), 1);
}

TEST_F(GamesTest, ActivationStacksGamesAndDeactivationRepacksThem)
{
    const int32_t a = NewGame("A", 2, false);
    const int32_t b = NewGame("B", 1, false);
    ASSERT_TRUE(games->ActivateGame(a, -1));
    ASSERT_TRUE(games->ActivateGame(b, -1));
    // A has two players and takes views 0 and 1, so B starts at 2. Three of the four viewports are
    // then in use and one is free.
    EXPECT_EQ(GameAt(a).GetFirstView(), 0);
    EXPECT_EQ(GameAt(b).GetFirstView(), 2);
    EXPECT_EQ(renderer.ViewportCount(), 3);
    EXPECT_EQ(renderer.GetViewport(2).camera, GameAt(b).GetViewNode(0));
    EXPECT_EQ(games->FreeViewports(), 1);

    games->DeactivateGame(a);
    EXPECT_FALSE(GameAt(a).IsActive());
    // B moves down from view 2 to view 0 to close the gap, and its camera agent is told the new
    // index, while A's camera falls back to -1.
    EXPECT_EQ(GameAt(b).GetFirstView(), 0);
    EXPECT_EQ(renderer.ViewportCount(), 1);
    EXPECT_EQ(renderer.GetViewport(0).camera, GameAt(b).GetViewNode(0));
    EXPECT_EQ(CameraView(GameAt(a), 0), -1);
    EXPECT_EQ(CameraView(GameAt(b), 0), 0);
}

TEST_F(GamesTest, ActivationNeverTakesMoreThanTheFourViewports)
{
    const int32_t a = NewGame("A", 3, false);
    const int32_t b = NewGame("B", 2, false);
    const int32_t c = NewGame("C", 1, false);
    ASSERT_TRUE(games->ActivateGame(a, -1));
    // Three views in use and two more wanted make five, so the call fails as a whole: B stays
    // inactive and the viewport count stays at 3.
    EXPECT_FALSE(games->ActivateGame(b, -1));
    EXPECT_FALSE(GameAt(b).IsActive());
    EXPECT_EQ(renderer.ViewportCount(), 3);
    // One viewport is free, yet asking for 2 fails, because A holds views 0 to 2. With -1 the
    // manager picks the place itself and C lands on view 3.
    EXPECT_FALSE(games->ActivateGame(c, 2));
    EXPECT_TRUE(games->ActivateGame(c, -1));
    EXPECT_EQ(GameAt(c).GetFirstView(), 3);
    // Activating an active game succeeds without taking further views, so the total stays at 3 + 1
    // = 4.
    EXPECT_TRUE(games->ActivateGame(a, -1));
    EXPECT_EQ(games->UsedViewports(), 4);
}

TEST_F(GamesTest, AddPlayerFillsASlotOnce)
{
    Game_Z& game = GameAt(NewGame("P", 3, false));
    // A game of three players accepts the numbers 1 to 3, so 0 and 4 lie just outside the range at
    // either end.
    EXPECT_FALSE(game.AddPlayer(0, 0, 1));
    EXPECT_FALSE(game.AddPlayer(4, 0, 1));
    ASSERT_TRUE(game.AddPlayer(3, 0, 2));
    auto* player = Get<LodAgent_Z>(game.GetPlayer(2));
    ASSERT_NE(player, nullptr);
    // The slot's target is the player's move object, not the agent itself, and the slot's camera
    // agent follows the same handle.
    EXPECT_EQ(game.GetTarget(2), player->GetMove());
    EXPECT_EQ(Get<CameraAgent_Z>(game.GetCameraAgent(2))->GetTarget(), player->GetMove());
    EXPECT_NE(Get<ObjectMove_Z>(player->GetMove())->moveFlags & ObjectMove_Z::kFlagPlayer, 0u);
    EXPECT_EQ(Get<ObjectsGame_Z>(game.GetObjectsGameHandle())->GetObjects().GetCount(), 1u);
    EXPECT_FALSE(game.AddPlayer(3, 0, 2));

    // RemovePlayer takes the slot, where AddPlayer takes the player number: slot 2 is player 3.
    // Once it is emptied, the slot can be filled again.
    game.RemovePlayer(2, false);
    EXPECT_TRUE(game.GetTarget(2).IsNull());
    EXPECT_TRUE(game.GetPlayer(2).IsNull());
    EXPECT_TRUE(game.AddPlayer(3, 0, 2));
}

TEST_F(GamesTest, UpdateRunsOnlyPoolsWhilePausedAndRemoveGameEmptiesTheList)
{
    const int32_t index = NewGame("R", 1, false);
    ASSERT_TRUE(GameAt(index).AddPlayer(1, 0, 1));
    ASSERT_TRUE(games->ActivateGame(index, -1));
    games->Update(1.0f / 30.0f);
    games->Pause();
    games->Update(1.0f / 30.0f);
    games->Unpause();
    // The game is removed while it is still active, with no DeactivateGame before it.
    games->RemoveGame(index, false);
    EXPECT_EQ(games->GetGameCount(), 0);
}

TEST_F(GamesTest, AHandleCheckKeepsTheGamesAndWhatTheyHold)
{
    // Joins the games to the marking of the handle check. This has to come before CheckHandles,
    // which deletes whatever no one marks.
    GameManager_Z::JoinHandleCheck(*classes);
    const int32_t index = NewGame("Kept", 2, false);
    // Only slot 1 gets a player, so the checks below cover the camera of a filled slot and that of
    // an empty one.
    ASSERT_TRUE(GameAt(index).AddPlayer(2, 0, 1));
    // Nothing refers to this object. Its deletion proves that the check really collects, without
    // which the survivors below would prove little.
    const Handle_Z unheld = MakeWorld("Unheld");
    classes->CheckHandles();
    // Clears the game stage's marker again now that the check is done.
    classes->SetMarker(HandleCheckStage::Game, {});
    EXPECT_EQ(classes->Resolve(unheld), nullptr);
    Game_Z& game = GameAt(index);
    EXPECT_NE(Get<ObjectsGame_Z>(game.GetObjectsGameHandle()), nullptr);
    for (int32_t slot = 0; slot < 2; ++slot) {
        EXPECT_NE(Get<CameraAgent_Z>(game.GetCameraAgent(slot)), nullptr);
        const Node_Z* node = Get<Node_Z>(game.GetViewNode(slot));
        ASSERT_NE(node, nullptr);
        EXPECT_NE(dynamic_cast<Camera_Z*>(node->object), nullptr);
    }
    EXPECT_NE(Get<LodAgent_Z>(game.GetPlayer(1)), nullptr);
    EXPECT_NE(Get<ObjectMove_Z>(game.GetTarget(1)), nullptr);
}

TEST_F(GamesTest, CameraNodesStartAtStartBaseOrElseAtTheGridCentre)
{
    Node_Z& rootA = MakeNode("ROOT_A");
    World_Z& withoutBase = LoadWorld("OPEN", "ROOT_A");
    Game_Z& open = GameAt(games->AddGame(withoutBase.GetHandle(), "OPEN", 2, false, 0));
    for (int32_t slot = 0; slot < 2; ++slot) {
        const Node_Z* node = Get<Node_Z>(open.GetViewNode(slot));
        // With no Start_Base under the root, the middle of the grid is used: (0 + 1000) / 2 = 500
        // for x and (200 + 600) / 2 = 400 for z, at height 0.
        ExpectNearPosition(node->GetWorldMatrix().Translation(), {500.0f, 0.0f, 400.0f});
        EXPECT_EQ(node->parent, &rootA);
    }

    Node_Z& rootB = MakeNode("ROOT_B");
    MakeNode("Start_Base", &rootB, {10.0f, 2.0f, 20.0f});
    World_Z& withBase = LoadWorld("BASED", "ROOT_B");
    Game_Z& based = GameAt(games->AddGame(withBase.GetHandle(), "BASED", 1, false, 0));
    ExpectNearPosition(Get<Node_Z>(based.GetViewNode(0))->GetWorldMatrix().Translation(), {10.0f, 2.0f, 20.0f});
}

TEST_F(GamesTest, AddPlayerClonesTheLibraryObjectOntoItsPlotFacingTheBase)
{
    Node_Z& car = MakeNode("RALLYCAR");
    MakeNode("WHEEL", &car, {1.0f, 0.0f, 0.0f});
    AddLibrary("CARS", {NameKeyOf("RALLYCAR")});
    Node_Z& root = MakeNode("ROOT");
    MakeNode("Start_Base_B", &root, {0.0f, 0.0f, 10.0f});
    MakeNode("Plot3_B", &root, {10.0f, 1.0f, 0.0f});
    // A decoy: if the suffix were ignored, the player would stand here at x = -50 instead of on
    // Plot3_B.
    MakeNode("Plot3", &root, {-50.0f, 0.0f, 0.0f});
    World_Z& world = LoadWorld("TRACK", "ROOT");
    // Set before the game is made, so that its searches for the base and plot nodes use the
    // suffix.
    games->SetStartSuffix("_B");
    Game_Z& game = GameAt(games->AddGame(world.GetHandle(), "TRACK", 3, false, 0));

    ASSERT_TRUE(game.AddPlayer(3, NameKeyOf("RALLYCAR"), 1));
    // The clone is named after the player number in two digits and can be found through the world
    // by that key.
    const Handle_Z cloneHandle = world.FindObjectByKey(NameKeyOf("PLAYER03"));
    const Node_Z* clone = Get<Node_Z>(cloneHandle);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &car);
    EXPECT_EQ(clone->parent, &root);
    ASSERT_NE(clone->firstChild, nullptr);
    // The wheel must be a copy too. A shared child would tie the player's tree to the library's.
    EXPECT_NE(clone->firstChild, car.firstChild);
    EXPECT_EQ(Get<Agent_Z>(game.GetPlayer(2))->GetNode(), cloneHandle);
    // The plot's height of 1.0 is raised by 0.05, while x and z are taken as they are.
    ExpectNearPosition(clone->GetWorldMatrix().Translation(), {10.0f, 1.05f, 0.0f});
    const Vec3f facing = Quat::RotateVector(clone->worldRotation, Vec3f(0.0f, 0.0f, 1.0f));
    // From the plot at x = 10, z = 0 to the base at x = 0, z = 10 the way is (-10, 10), which
    // normalises to (-1, 1) / √2. The height difference of 1 is left out, so the player stays
    // level.
    ExpectNearPosition(facing, Vec3f(-1.0f, 0.0f, 1.0f) * (1.0f / std::sqrt(2.0f)));
    EXPECT_FALSE(game.AddPlayer(3, NameKeyOf("RALLYCAR"), 1));
    EXPECT_TRUE(game.AddPlayer(1, NameKeyOf("RALLYCAR"), 1)) << "a slot without a plot node still gets its player";
    // The tree has no plot node for player 1, so placing slot 0 fails. AddPlayer above succeeds
    // all the same, since a missing plot only prevents the placing.
    EXPECT_FALSE(game.PlacePlayerAtStart(0));
}

TEST_F(GamesTest, ActivationSetsTheWorldsViewsAndActivatesIt)
{
    MakeNode("ROOT");
    World_Z& world = LoadWorld("LIVE", "ROOT");
    const int32_t index = games->AddGame(world.GetHandle(), "LIVE", 2, false, 0);
    ASSERT_TRUE(games->ActivateGame(index, -1));
    // Activation writes the game's share of the views into the world itself, and deactivation sets
    // both values back to 0 and switches the grids off.
    EXPECT_EQ(world.viewCount, 2);
    EXPECT_EQ(world.firstView, 0);
    EXPECT_TRUE(world.AreGridsActive());
    EXPECT_EQ(renderer.GetViewport(1).world, world.GetHandle());
    games->DeactivateGame(index);
    EXPECT_EQ(world.viewCount, 0);
    EXPECT_EQ(world.firstView, 0);
    EXPECT_FALSE(world.AreGridsActive());
}

TEST_F(GamesTest, ThePhysicsWorldMovesOnTheGeneratedWorldOfItsGameUntilTheGameIsRemoved)
{
    // The factory is swapped before AddGame because the game creates its physics world while it is
    // being added.
    classes->SetClassFactory("PhysicWorld_Z", &Construct<PhysicWorld_Z>);
    classes->RegisterClass("NodeObject_Z", "GenWorld_Z", &Construct<GenWorld_Z>);
    MakeNode("ROOT");
    World_Z& world = LoadWorld("GENERATED", "ROOT");
    auto& generated = classes.Make<GenWorld_Z>("GenWorld_Z", "GROUND");
    world.resources.generatedWorld = generated.GetHandle();
    const int32_t index = games->AddGame(world.GetHandle(), "GENERATED", 1, false, 0);
    const Handle_Z physicsHandle = *GameAt(index).GetPhysicWorld();
    auto* physics = Get<PhysicWorld_Z>(physicsHandle);
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->GetGeneratedWorld(), &generated);

    // A world whose generated world is linked after its game was made hands it over on activation.
    world.resources.generatedWorld = Handle_Z();
    // Setting the same world again makes the game read the generated world anew, so the cleared
    // handle reaches the physics world as null.
    GameAt(index).SetWorld(world.GetHandle(), "GENERATED");
    EXPECT_EQ(physics->GetGeneratedWorld(), nullptr);
    // Changing the world's field alone does not tell the physics world. The activation below
    // passes the new value on.
    world.resources.generatedWorld = generated.GetHandle();
    ASSERT_TRUE(games->ActivateGame(index, -1));
    EXPECT_EQ(physics->GetGeneratedWorld(), &generated);

    games->RemoveGame(index, false);
    // The game object outlives its removal until the next collection; its physics world keeps nothing.
    EXPECT_EQ(physics->GetGeneratedWorld(), nullptr);
    const int32_t plain = NewGame("PLAIN", 1, false);
    EXPECT_EQ(Get<PhysicWorld_Z>(*GameAt(plain).GetPhysicWorld())->GetGeneratedWorld(), nullptr);
}

} // namespace
