/*
 * Exercises what trigger volumes do to the game: change the level, read a player's speed, play or
 * preload a cut-scene, set a respawn placement, clamp a fall and answer a mover's questions. A
 * test builds a game through the fixture, calls the volume, service or mover directly, then reads
 * the outcome from the level agent, the module, the fade state or the posted console commands.
 * Work that waits for a message or a fade shows up after ReleaseConsoleInterp and RunAgents, so
 * the level-change tests look both before and after time has passed.
 */
#include "game/module/GameVolumeServices.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/LogicAgent_G.h"

#include "engine/kernel/Console_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/VolumeAgents.h"
#include "engine/agents/AgentMoverLink.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "game/vehicles/VehicleClasses.h"
#include "tests/support/LevelAgentFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Kept at file scope because the console command is a plain function that cannot reach the
// fixture's members.
int gVolumeTestPauses = 0;

bool CountVolumeTestPause()
{
    ++gVolumeTestPauses;
    return true;
}

// Defines three levels and two characters and counts pauses, so that entering a volume can be
// followed from its node name to the level that gets launched.
class ChangeLevelFlowTest : public LevelAgentFixture {
protected:
    ChangeLevelFlowTest()
    {
        // The counter outlives the fixture, so without this reset a test would start with the
        // pauses of the one before it.
        gVolumeTestPauses = 0;
        console->RegisterCommand("Pause", &*console, &CountVolumeTestPause);
        // Levels are numbered in the order they are added: MENU is 0, ONE is 1 and TWO is 2. The
        // indices in the tests below depend on this order.
        Define({"AddLevel MENU WMENU 0 0", "AddLevel ONE WONE 0 0", "AddLevel TWO WTWO 0 0", "AddCharacter CAR",
                "AddCharacter BIKER"});
    }

    /// A change-level volume on a node named name with its parameter text, in the game's world.
    ChangeLevelVolumeAgent_G& ChangeVolume(Game_Z& game, const char* name, const char* text)
    {
        const Handle_Z nodeHandle = classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(name));
        auto* node = Get<Node_Z>(nodeHandle);
        Node_Z::AttachTo(nodeHandle, *RootOf(game), false);
        // Name and parameters are both in place before the volume takes the node, because the
        // callers read levelIndex straight after this helper returns, with no update in between.
        SetParams(*node, text);
        Handle_Z agent;
        module->NewAgentByClassName("ChangeLevelVolumeAgent_G", nullptr, agent);
        auto* volume = Get<ChangeLevelVolumeAgent_G>(agent);
        volume->SetNode(nodeHandle);
        volume->AddToWorld(game.GetWorld());
        return *volume;
    }
};

} // namespace

TEST_F(ChangeLevelFlowTest, APlayerEnteringIsTakenToTheLevelWithTheVolumesCharacter)
{
    Game_Z& game = MakeLogicGame("WONE", "GameLogicAgent_G");
    Agent_Z* player = AddPlayer(game, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(player, nullptr);
    // The node is called two in lower case while the level was added as TWO: the match ignores
    // case and gives index 2.
    ChangeLevelVolumeAgent_G& volume = ChangeVolume(game, "two", "CHARACTER BIKER\nSTART_BASE NORTH");
    ASSERT_EQ(volume.levelIndex, 2);
    volume.OnEnter(player->GetHandle());

    EXPECT_EQ(gVolumeTestPauses, 1) << "the game is paused";
    EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kFadingToBlack);
    EXPECT_FLOAT_EQ(front->fadeDuration, 0.3f);
    EXPECT_EQ(level->levelIndex, 2);
    EXPECT_STREQ(level->GetStartCharacter(), "BIKER");
    // The base name is stored with an underscore in front, so NORTH in the parameters comes back
    // as _NORTH.
    EXPECT_STREQ(module->GetStartBase(), "_NORTH");
    EXPECT_EQ(level->startTextFlag, 0);

    ReleaseConsoleInterp();
    // The fade lasts 0.3 seconds. The first step ends at 0.2, inside it, so no level is pending
    // yet; the second ends at 0.4, past it, and the launch has happened.
    RunAgents(0.2f);
    EXPECT_EQ(module->GetPendingLevel().Get(), nullptr) << "message 125 waits for the fade";
    RunAgents(0.2f);
    EXPECT_EQ(module->GetPendingLevel().Get(), module->Levels()[2].Get());
    EXPECT_STREQ(level->GetStartCharacter(), "BIKER") << "the level agent launched it with the volume's character";
}

TEST_F(ChangeLevelFlowTest, WithTheMenuOnlyPlayerZerosVehicleHearsCommandFifteen)
{
    Game_Z& game = MakeLogicGame("WONE", "GameLogicAgent_G");
    Agent_Z* player = AddPlayer(game, {0.0f, 0.0f, 0.0f});
    ChangeLevelVolumeAgent_G& volume = ChangeVolume(game, "TWO", "WITHMENU");
    volume.OnEnter(player->GetHandle());
    // With WITHMENU the volume hands the choice over as a player command, which is read from the
    // logic agent bound to the game. Its second argument carries the index of the level, here 2
    // for TWO.
    const auto* asked = Get<LogicAgent_G>(module->FindAgentByOwner(game.GetHandle()));
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->lastPlayerCommand, GameVolumeServices::kLevelMenuCommand);
    EXPECT_EQ(asked->lastPlayerArguments[1], 2);
    EXPECT_EQ(gVolumeTestPauses, 0);
    EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kNoFade);
    ReleaseConsoleInterp();
    // One second is well past the 0.3 second fade of the direct path, so a launch that was merely
    // delayed would have shown up by now.
    RunAgents(1.0f);
    EXPECT_EQ(module->GetPendingLevel().Get(), nullptr);
}

TEST_F(ChangeLevelFlowTest, ANodeNamedAfterNoLevelDoesNothing)
{
    Game_Z& game = MakeLogicGame("WONE", "GameLogicAgent_G");
    Agent_Z* player = AddPlayer(game, {0.0f, 0.0f, 0.0f});
    ChangeLevelVolumeAgent_G& volume = ChangeVolume(game, "NOWHERE", "");
    // An unknown name gives -1, and OnEnter has to stop on it: the level agent's own index must
    // stay 0 instead of becoming -1.
    EXPECT_EQ(volume.levelIndex, -1);
    volume.OnEnter(player->GetHandle());
    EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kNoFade);
    EXPECT_EQ(level->levelIndex, 0);
}

TEST_F(ChangeLevelFlowTest, AWaitingPlayerIsAsFastAsItsVehiclesMover)
{
    Game_Z& game = MakeLogicGame("WONE", "GameLogicAgent_G");
    auto* player = dynamic_cast<Player_G*>(AddPlayer(game, {0.0f, 0.0f, 0.0f}));
    ASSERT_NE(player, nullptr);
    GameVolumeServices services(*module);
    // A player without a vehicle is reported as standing still, not as an error, so callers can
    // compare the speed without checking first.
    EXPECT_EQ(services.GetPlayerSpeed(player->GetHandle()), 0.0f) << "no vehicle";
    Handle_Z vehicleHandle;
    module->NewAgentByClassName("MVehicle_G", nullptr, vehicleHandle);
    auto* vehicle = Get<MVehicle_G>(vehicleHandle);
    ASSERT_NE(vehicle, nullptr);
    player->vehicle = vehicleHandle;
    // A mover is made when the vehicle has none yet; one it already has is kept.
    if (vehicle->GetMove().Get() == nullptr)
        vehicle->SetMove(classes->NewObjectAutoName("LodMove_Z"));
    auto* move = dynamic_cast<ObjectMove_Z*>(vehicle->GetMove().Get());
    ASSERT_NE(move, nullptr);
    // The speed is the length of the velocity: 3 and 4 give the square root of 9 + 16, which is 5.
    move->velocity = {3.0f, 4.0f, 0.0f};
    EXPECT_FLOAT_EQ(services.GetPlayerSpeed(player->GetHandle()), 5.0f);
}

TEST_F(ChangeLevelFlowTest, AnEventCutScenePlaysUnderItsFatherAndKeepsTheFadeEvenWhenCutScenesAreOff)
{
    Define({"AddRTC ONE RTC/BRIDGE"});
    // The cut-scene is declared for level ONE, so that level has to be current before its name can
    // be found.
    module->SetCurrentLevel(module->Levels()[1]);
    const std::string game = Level(1)->gameName;
    GameVolumeServices services(*module);
    services.PlayEventCutScene("UNKNOWN", nullptr);
    EXPECT_EQ(level->keepFadeAfterCutScene, 0) << "no such cut-scene: nothing changes";
    EXPECT_TRUE(Posted().empty());

    // The name is given in lower case and still finds BRIDGE, which is posted in the declared
    // upper case. The second argument names the dummy the scene is placed under and is posted as a
    // command of its own.
    services.PlayEventCutScene("bridge", "DUMMY");
    EXPECT_EQ(level->keepFadeAfterCutScene, 1);
    EXPECT_EQ(CountPosted("OpenBF RTC/BRIDGE"), 1);
    EXPECT_EQ(CountPosted("SetRtcFatherDummy DUMMY"), 1);
    EXPECT_EQ(CountPosted("PlayRtc " + game + " BRIDGE"), 1);

    ReleaseConsoleInterp();
    // Cleared by hand so that the 1 expected below can come from the second call alone. The fade
    // is kept even though nothing is played.
    level->keepFadeAfterCutScene = 0;
    module->cutScenesOff = 1;
    services.PlayEventCutScene("bridge", "DUMMY");
    EXPECT_TRUE(Posted().empty()) << "switched off: not played";
    EXPECT_EQ(level->keepFadeAfterCutScene, 1);
}

TEST_F(ChangeLevelFlowTest, AVolumesPreloadLoadsTheLevelsCutSceneOnceAndItsUnloadShutsIt)
{
    // The declared path has an extension, yet OpenBF is posted without it, and the cut-scene is
    // known by the last part of the path, BRIDGE.
    Define({"AddRTC ONE RTC\\BRIDGE.TRTC"});
    module->SetCurrentLevel(module->Levels()[1]);
    GameVolumeServices services(*module);
    services.PreloadLevelRtc("UNKNOWN");
    EXPECT_TRUE(module->rtcTable.GetEntries().empty()) << "a name the level does not declare loads nothing";
    services.PreloadLevelRtc("BRIDGE");
    // The repeated preload finds the entry made by the first: the table still holds one entry and
    // the file is opened once.
    services.PreloadLevelRtc("BRIDGE");
    ASSERT_EQ(module->rtcTable.GetEntries().size(), 1u);
    EXPECT_EQ(CountPosted("OpenBF RTC\\BRIDGE"), 1) << "loaded for real, once";
    services.UnloadLevelRtc("BRIDGE");
    // Unloading marks the entry as shut and leaves it in the table, which is why entry 0 can still
    // be read here.
    EXPECT_TRUE(LevelRtcTable::IsLevelRtcShut(module->rtcTable.GetEntries()[0]));
    EXPECT_EQ(CountPosted("ShutRtc " + std::string(Level(1)->gameName) + " BRIDGE"), 1);
}

TEST_F(ChangeLevelFlowTest, ACheckpointIsWhereTheCreatureRespawnsAndAPlayersIsTheLevelsRespawnPoint)
{
    Game_Z& game = MakeLogicGame("WONE", "GameLogicAgent_G");
    auto* player = dynamic_cast<Creatures_G*>(AddPlayer(game, {0.0f, 0.0f, 0.0f}));
    ASSERT_NE(player, nullptr);
    auto* level = Get<LevelAgent_G>(module->GetLevelAgent());
    ASSERT_NE(level, nullptr);
    GameVolumeServices services(*module);

    // Another creature only keeps its own placement.
    Handle_Z other;
    module->NewAgentByClassName("Creatures_G", nullptr, other);
    services.SetRespawnPlacement(other, {7.0f, 8.0f, 9.0f}, Quat());
    EXPECT_FLOAT_EQ(Get<Creatures_G>(other)->respawnPosition.z, 9.0f);
    // The module's respawn point is still at the origin, so the creature's checkpoint did not leak
    // into the level's.
    EXPECT_FLOAT_EQ(module->respawnPoint.Length(), 0.0f);
    EXPECT_EQ(level->snapPending, 0);

    // The same call on a player writes three places: the creature's own placement, the module's
    // respawn point and the level agent's pending snap.
    services.SetRespawnPlacement(player->GetHandle(), {1.0f, 2.0f, 3.0f}, Quat(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(player->respawnPosition.z, 3.0f);
    EXPECT_FLOAT_EQ(player->respawnRotation.y, 1.0f);
    EXPECT_FLOAT_EQ(module->respawnPoint.z, 3.0f) << "the player's checkpoint is the level's respawn point";
    EXPECT_FLOAT_EQ(module->respawnRotation.y, 1.0f);
    EXPECT_EQ(level->snapPending, 1) << "the player's next vehicle relink puts it there";
}

TEST_F(ChangeLevelFlowTest, AFallVolumeClampsAPlayerMoversFall)
{
    Handle_Z moveHandle = classes->NewObjectAutoName("PlayerMove_G");
    auto* move = dynamic_cast<PlayerMove_G*>(moveHandle.Get());
    ASSERT_NE(move, nullptr);
    // Filled with ones so that the clearing below can be seen.
    move->motionVectors[0] = {1.0f, 1.0f, 1.0f};
    // The calls go through the interface that volumes use and the results are read from the mover
    // itself, which shows that both work on the same state.
    CreatureVolumeMover& mover = *move;
    // A fall of -12 is faster than the limit allows, so y comes out as kLowestFallSpeed.
    mover.SetVelocityClamped({2.0f, -12.0f, 0.0f});
    mover.ClearMotionAccumulators();
    EXPECT_FLOAT_EQ(move->velocity.y, CreatureVolumeMover::kLowestFallSpeed);
    EXPECT_EQ(move->motionVectors[0].x, 0.0f);
    // MovementFlags gives a reference, so setting a bit through it changes the mover's own
    // moveFlags.
    mover.MovementFlags() |= CreatureVolumeMover::kFalling;
    EXPECT_NE(move->moveFlags & CreatureVolumeMover::kFalling, 0u);
}

TEST_F(ChangeLevelFlowTest, ThePlayersOwnMoverEndsTheFirstAdaptationOfEveryViewport)
{
    Renderer_Z renderer;
    // The renderer is put in the global slot for the length of the test. The slot is declared
    // after the renderer and so is destroyed first, which keeps the global from pointing at a dead
    // object.
    ScopedSlot<Renderer_Z> slot(gData.renderer, &renderer);
    ASSERT_NE(renderer.GetViewport(5).flags & Viewport_Z::kFlagFirstAdaptation, 0u) << "set at construction";
    // A player made by the game gets its own mover, bound to it; its first update ends the adaptation.
    Game_Z& game = MakeLogicGame("WONE", "GameLogicAgent_G");
    auto* player = dynamic_cast<Player_G*>(AddPlayer(game, {0.0f, 0.0f, 0.0f}));
    ASSERT_NE(player, nullptr);
    auto* move = dynamic_cast<PlayerMove_G*>(player->GetMove().Get());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetOwner(), player->GetHandle());
    EXPECT_NE(player->GetFlags() & MovingAgent_Z::kFlagHasMove, 0u);
    // A single update is enough, and it reaches all the viewports, not just one belonging to the
    // player. The comparison covers the whole flag word, so the other default flags must survive.
    move->Update(0.02f);
    for (int v = 0; v < Renderer_Z::kViewportCount; ++v)
        EXPECT_EQ(renderer.GetViewport(v).flags, Viewport_Z::kDefaultFlags & ~Viewport_Z::kFlagFirstAdaptation) << v;
}

TEST_F(ChangeLevelFlowTest, APlayerAnswersTheMoversEnterAndLeaveQuestionsWith109And110)
{
    Game_Z& game = MakeLogicGame("WONE", "GameLogicAgent_G");
    Agent_Z* player = AddPlayer(game, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(player, nullptr);
    AgentMoverLink link;
    int32_t answer = 0;
    // The second argument tells entering (true) from leaving (false); the answer is written to the
    // third.
    ASSERT_TRUE(link.GetActionSymbol(player->GetHandle(), true, answer));
    EXPECT_EQ(answer, Player_G::kVolumeEnterAnswer);
    ASSERT_TRUE(link.GetActionSymbol(player->GetHandle(), false, answer));
    EXPECT_EQ(answer, Player_G::kVolumeLeaveAnswer);
    Handle_Z creature;
    module->NewAgentByClassName("Creatures_G", nullptr, creature);
    EXPECT_FALSE(link.GetActionSymbol(creature, true, answer)) << "only players answer";
}
