/*
 * Runs the in-game and menu logic agents inside a small simulated module and checks what they
 * leave in the renderer, the sound, the console queue and the managers. Most tests create a game
 * with a named logic agent, find that agent through the game's handle, then activate the game or
 * post a message. Agents act when they are run, so one or more RunAgents steps stand between the
 * trigger and the checks. Pause menu and bloom calls take effect directly and are checked at once.
 * The module's first-start flag links the menu and pad tests, since both kinds of game clear it.
 */
#include "game/level/GameLogicAgent_G.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "game/career/PaddleChecker_G.h"
#include "game/items/ItemMovers.h"
#include "game/level/FadeManager_G.h"
#include "game/level/MenuLogicAgent_G.h"
#include "game/level/MissionManager_G.h"
#include "game/player/PlayerAgents.h"
#include "tests/support/LevelAgentFixture.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

namespace {

class LogicAgentTest : public LevelAgentFixture {
protected:
    // Finds the agent by the handle of the game that owns it and casts it to the wanted type.
    // Callers that go on to use the pointer check it first where a wrong agent name could leave it
    // null.
    template <class T>
    T* LogicOf(const Game_Z& game)
    {
        return Get<T>(module->FindAgentByOwner(game.GetHandle()));
    }
};

} // namespace

TEST_F(LogicAgentTest, TheFirstActivationStartsTheWorldBehindThePendingLines)
{
    Game_Z& game = MakeLogicGame("TRACK", "GameLogicAgent_G");
    auto* logic = LogicOf<GameLogicAgent_G>(game);
    ASSERT_NE(logic, nullptr);
    auto* missions = Get<MissionManager_G>(module->GetGameManager(GameManagerSlot::Mission));
    auto* conditions = Get<IT_Condition>(module->GetGameManager(GameManagerSlot::Condition));
    auto* fade = Get<FadeManager_G>(module->GetGameManager(GameManagerSlot::Fade));
    // The busy byte and the clock get values that the start has to overwrite, so the zeros checked
    // below cannot be left over from set-up.
    missions->busy = 1;
    level->clock = 7.0f;
    ASSERT_TRUE(level->AddStartLine("LevelStartLine"));
    // Clears what building the game queued. PendingLine is then the first waiting line, and the
    // expected list can show that the start's own lines go behind it.
    ReleaseConsoleInterp();
    module->PostLine("PendingLine");

    Activate(game);
    RunAgents();
    EXPECT_TRUE(logic->IsStarted());
    EXPECT_EQ(module->logicStarted, 1);
    EXPECT_NE(module->pause, 0) << "the start pauses the game";
    EXPECT_FLOAT_EQ(sound.GetMasterLevel(), 0.0f);
    // The level's start line sits between the fade line and the end-of-parsing marker.
    // UnMuteSounds comes last, so the master level is still 0 while these lines wait.
    EXPECT_EQ(Posted(), (std::vector<std::string>{"PendingLine", "STF 1.0", "LevelStartLine", "EndOfParsingTSC",
                                                  "UnMuteSounds"}));
    EXPECT_FLOAT_EQ(fade->countdown, 1.5f);
    EXPECT_FLOAT_EQ(level->clock, 0.0f) << "the level agent's start tasks ran";
    EXPECT_EQ(missions->busy, 0);
    EXPECT_EQ(conditions->lastSkipToEnd, 1) << "the world start restores the state at once";

    // The start runs once per activation: a deactivation resets the agent, the next one starts again.
    RunAgents();
    EXPECT_EQ(CountPosted("STF 1.0"), 1);
    // Deactivation alone is not enough for the check: the agent resets in the RunAgents step that
    // follows.
    games->DeactivateGame(games->IndexOfGame(game.GetHandle()));
    RunAgents();
    EXPECT_FALSE(logic->IsStarted());
}

TEST_F(LogicAgentTest, PlayStartResumesTheGeneratedWorldOrJumpsItToTheCameraOnceOneWasSeen)
{
    // A game whose world generates its terrain; its generation thread never runs for real.
    classes->RegisterClass("GenWorld_Z", "GenWorldTerrainForTest", &Construct<GenWorldTerrain_Z>);
    World_Z& world = LoadWorld("TRACK", "TRACK_ROOT");
    world.resources.generatedWorld = classes->NewObjectAutoName("GenWorldTerrainForTest");
    auto* terrain = Get<GenWorldTerrain_Z>(world.resources.generatedWorld);
    ASSERT_NE(terrain, nullptr);
    // Both contexts are started by hand because no generation thread does it here. The empty
    // pauseSleep keeps a paused context from really sleeping.
    for (GenWorldContext* context : {&terrain->ThreadContext(), &terrain->MainContext()}) {
        context->Start();
        context->pauseSleep = [] {};
    }
    std::vector<uint8_t> startedIn;
    // Records the main context's state at the moment a thread start is asked for, and reports
    // success without starting one. The lambda refers to locals of this test, so it must not be
    // called after the body returns.
    terrain->SetThreadStart([&] {
        startedIn.push_back(terrain->MainContext().generationState);
        return true;
    });
    // Reports the thread as ended at once, so a deactivation that waits for it cannot hang on a
    // thread that was not started.
    terrain->SetThreadWait([] { return Thread_Z::kWaitEnded; });
    const int32_t index = games->AddGame(world.GetHandle(), "TRACK", 1, false, NameKeyOf("CameraAgent_Z"));
    ASSERT_TRUE(console.Run("SetGameLogicAgent TRACK GameLogicAgent_G"));

    // The level flow places its player before the game is activated: the generated world is asked
    // for the ground around it, looking along its level heading, and stays paused.
    module->RequestPausedGeneration(games->GetGame(index)->GetHandle(), {30.0f, 2.0f, 40.0f}, {0.0f, 0.5f, -2.0f});
    EXPECT_EQ(terrain->MainContext().generationState, GenWorldContext::kStatePaused);
    EXPECT_EQ(module->pausedRequests, 1);
    // A known count to measure the resume against: 5 steps done plus 3 more gives the 8 requested
    // below.
    terrain->ThreadContext().decorStepCount = 5;
    Activate(*games->GetGame(index));
    RunAgents();
    EXPECT_EQ(terrain->Kind(), 1);
    // The recorded state proves the order: the thread was started while generation was paused, and
    // only then did the play start switch it to generate.
    EXPECT_EQ(startedIn, std::vector<uint8_t>{GenWorldContext::kStatePaused}) << "activation started it paused";
    EXPECT_EQ(terrain->MainContext().generationState, GenWorldContext::kStateGenerate);
    EXPECT_FLOAT_EQ(terrain->GenerationView().eye.x, 30.0f) << "it resumed around the player";
    EXPECT_FLOAT_EQ(terrain->GenerationView().eye.z, 40.0f);
    EXPECT_NEAR(terrain->GenerationView().direction.z, -1.0f, 1e-5f);
    EXPECT_EQ(terrain->ThreadContext().pendingState, GenWorldContext::kStateGenerate);
    EXPECT_EQ(terrain->ThreadContext().requestedDecorStepCount.load(), 8u) << "resumed for three more decor steps";

    // A drawn frame hands its camera over; the next play start jumps generation to that camera.
    ViewVolume camera;
    Mat4x4 matrix = Mat4x4::Identity();
    // The rotation stays identity, so the camera looks along +z. That is the opposite of the
    // player's heading used above, which makes a stale direction visible in the last check.
    matrix.SetTranslation({60.0f, 5.0f, 80.0f});
    BuildFrustum(camera, matrix, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 1000.0f, -1.0f);
    const float shape[4] = {1.0f, 1.0f, 0.01f, 0.01f};
    // From here on a camera has been seen, so the next play start takes the jump path instead of
    // resuming around the player.
    terrain->HandOverCamera(camera, shape);
    games->DeactivateGame(index);
    RunAgents();
    // Kind falls back to 0 on deactivation, so the second activation has to start the thread again
    // and startedIn grows to two.
    EXPECT_EQ(terrain->Kind(), 0);
    Activate(*games->GetGame(index));
    RunAgents();
    EXPECT_EQ(startedIn.size(), 2u);
    EXPECT_EQ(terrain->MainContext().generationState, GenWorldContext::kStateGenerate);
    EXPECT_FLOAT_EQ(terrain->MainContext().Focus().x, 60.0f) << "the main context jumped to the camera";
    EXPECT_FLOAT_EQ(terrain->GenerationView().eye.z, 80.0f);
    EXPECT_FLOAT_EQ(terrain->GenerationView().direction.z, 1.0f);
    games->DeactivateGame(index);
}

TEST_F(LogicAgentTest, TheFirstMenuStartWaitsAndEntersKindZeroLaterOnesKindOneAtOnce)
{
    // Marks that no front end has started yet, which selects the waiting path and menu kind 0.
    module->firstStart = 1;
    Game_Z& first = MakeLogicGame("MENU", "MenuLogicAgent_G");
    auto* menu = LogicOf<MenuLogicAgent_G>(first);
    ASSERT_NE(menu, nullptr);
    Activate(first);
    RunAgents();
    EXPECT_FALSE(menu->IsStarted()) << "the first start waits 0.01 s";
    // A step of 0.02 s outlasts the 0.01 s wait. The further run lets the agent act on the start
    // once the wait is over.
    RunAgents(0.02f);
    RunAgents();
    ASSERT_TRUE(menu->IsStarted());
    EXPECT_EQ(menu->GetMenuManager()->lastKind, 0);
    EXPECT_EQ(menu->GetMenuManager()->lastMode, 0);
    EXPECT_EQ(module->firstStart, 0);
    EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kFadingFromBlack);
    const auto* view = Get<Node_Z>(first.GetViewNode(0));
    const auto* camera = view != nullptr ? dynamic_cast<const Camera_Z*>(view->object) : nullptr;
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->GetNear(), 0.05f);

    Game_Z& second = MakeLogicGame("MENU2", "MenuLogicAgent_G");
    auto* later = LogicOf<MenuLogicAgent_G>(second);
    ASSERT_NE(later, nullptr);
    // Set to non-zero so that the 0 checked below shows the start cleared it.
    front->menuByte = 1;
    // This game is not activated; the message alone asks for the front end. With the first-start
    // flag already cleared, no elapsed time is needed.
    later->PostMsg(LogicAgent_G::kMsgStartFrontEnd, Handle_Z(), LogicAgent_G::kNoValue);
    RunAgents();
    RunAgents();
    ASSERT_TRUE(later->IsStarted()) << "no wait once the first front end started";
    EXPECT_EQ(later->GetMenuManager()->lastKind, 1);
    EXPECT_EQ(front->menuByte, 0);

    // A started front end ignores a second start.
    const int32_t loads = later->GetMenuManager()->loadCount;
    later->PostMsg(LogicAgent_G::kMsgStartFrontEnd, Handle_Z(), LogicAgent_G::kNoValue);
    RunAgents();
    RunAgents();
    EXPECT_EQ(later->GetMenuManager()->loadCount, loads);
}

TEST_F(LogicAgentTest, PauseMenuMutesByKindAndHandsTheControlsBackOnClose)
{
    Game_Z& game = MakeLogicGame("TRACK", "GameLogicAgent_G");
    auto* player = Get<Player_G>(AddPlayer(game, {0.0f, 0.0f, 0.0f})->GetHandle());
    ASSERT_NE(player, nullptr);
    auto* logic = LogicOf<GameLogicAgent_G>(game);
    renderer.SetSplitType(1);
    // Masks are sets of bits: 11 is 8 + 2 + 1 and 3 is 2 + 1. Kind 8 therefore mutes everything
    // the other two kinds mute, plus the bit worth 8.
    const struct {
        int32_t kind;
        uint32_t mask;
    } cases[] = {{8, 11u}, {3, 3u}, {11, 3u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The flag is raised anew for each kind, because opening the menu clears it and the next
        // pass would otherwise prove nothing.
        renderer.SetViewportFlags(LogicAgent_G::kViewportPauseCleared);
        // Gives the player held controls, so that opening must clear the word and closing must put
        // the same word back.
        player->controlWord = Player_G::kControlHeld;
        EXPECT_TRUE(logic->OpenPauseMenu(0, c.kind, nullptr));
        EXPECT_EQ(sound.GetMuteMask(), c.mask);
        EXPECT_NE(module->pause, 0);
        EXPECT_EQ(renderer.GetViewport(0).flags & LogicAgent_G::kViewportPauseCleared, 0u);
        EXPECT_EQ(logic->pausePlayer, 0);
        EXPECT_EQ(logic->playerControl, 0);
        EXPECT_EQ(player->controlWord, 0u);
        EXPECT_EQ(logic->GetMenuManager()->lastMode, 4);
        EXPECT_EQ(logic->GetMenuManager()->lastKind, c.kind);

        EXPECT_TRUE(logic->ClosePauseMenu());
        EXPECT_EQ(logic->playerControl, 1);
        EXPECT_EQ(player->controlWord, Player_G::kControlHeld);
        // Closing also leaves a count of 5 that blocks input, in addition to returning the
        // controls.
        EXPECT_EQ(player->inputBlockCount, 5);
        EXPECT_EQ(sound.GetMuteMask(), 0u);
        EXPECT_FALSE(logic->GetMenuManager()->IsActive());
        EXPECT_EQ(gData.endPauseRequest, 1);
        // ClosePauseMenu leaves a request to end the pause. It is carried out here, so the next
        // kind opens from a game that is no longer paused.
        EndPause();
    }

    // A cut-scene keeps the control where it put it; the pause still ends.
    logic->OpenPauseMenu(0, 3, nullptr);
    // Set after opening, so it affects only the close: the mission of handing the controls back is
    // skipped, yet the end of the pause is still requested.
    module->playingCutScenes = 1;
    EXPECT_TRUE(logic->ClosePauseMenu());
    EXPECT_EQ(logic->playerControl, 0);
    EXPECT_EQ(player->controlWord, 0u);
    EXPECT_EQ(gData.endPauseRequest, 1);
    module->playingCutScenes = 0;
}

TEST_F(LogicAgentTest, BackToTheMenuActsOnceUntilTheNextReset)
{
    Game_Z& game = MakeLogicGame("TRACK", "GameLogicAgent_G");
    auto* logic = LogicOf<GameLogicAgent_G>(game);
    ReleaseConsoleInterp();
    // Both passes expect a total of 1: the first message queues the line and the second adds
    // nothing. Only the Reset after the loop arms the agent again, which brings the total to 2.
    for (int i = 0; i < 2; ++i) {
        logic->PostMsg(LogicAgent_G::kMsgBackToMenu, Handle_Z(), LogicAgent_G::kNoValue);
        RunAgents();
        RunAgents();
        EXPECT_EQ(CountPosted("UnPauseFade"), 1) << "message " << i;
    }
    logic->Reset();
    logic->PostMsg(LogicAgent_G::kMsgBackToMenu, Handle_Z(), LogicAgent_G::kNoValue);
    RunAgents();
    RunAgents();
    EXPECT_EQ(CountPosted("UnPauseFade"), 2);
}

TEST_F(LogicAgentTest, BloomFollowsTheLevelsBloomMaterial)
{
    auto* bloom = Get<Material_Z>(classes->NewObjectAutoName("Material_Z"));
    systemDatas->BloomMaterial = bloom->GetHandle();
    renderer.SetSplitType(1);
    // The flag starts cleared, so finding it set afterwards is the work of ApplyLevelBloom. With
    // no level material to copy, the shared one gets 0.35 in the checked colour channel and full
    // opacity.
    renderer.ClearViewportFlags(LogicAgent_G::kViewportBloom);
    ApplyLevelBloom();
    EXPECT_NE(renderer.GetViewport(0).flags & LogicAgent_G::kViewportBloom, 0u) << "no BLOOM material: on";
    EXPECT_FLOAT_EQ(bloom->colour[1], 0.35f);
    EXPECT_FLOAT_EQ(bloom->opacity, 1.0f);

    auto* levelBloom = Get<Material_Z>(classes->NewNamedObject(NameKeyOf("Material_Z"), NameKeyOf("BLOOM")));
    levelBloom->colour[0] = 0.8f;
    levelBloom->opacity = 0.0f;
    auto* library = Get<MaterialObj_Z>(classes->NewObjectAutoName("MaterialObj_Z"));
    // A material library can be filled through its loader, so a tiny stream is written that ends
    // with the key of the BLOOM material. That material already exists when LinkHandles turns keys
    // into handles.
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    for (uint32_t word : {1u, 3u, 1u, NameKeyOf("BLOOM")})
        writer.WriteU32(word);
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(library->Load(reader));
    library->LinkHandles();
    // The level's bloom is looked up through the registered libraries, so the material counts only
    // from here on. Its opacity is the intensity: 0 clears the viewport flag, while colour and
    // opacity are still copied.
    systemDatas->materialLibraries.Add(library->GetHandle());
    ApplyLevelBloom();
    EXPECT_EQ(renderer.GetViewport(0).flags & LogicAgent_G::kViewportBloom, 0u) << "intensity 0: off";
    EXPECT_FLOAT_EQ(bloom->colour[0], 0.8f);
    EXPECT_FLOAT_EQ(bloom->opacity, 0.0f);
    // Takes the library out of the shared list again, so that the fixture does not tear down with
    // it registered.
    systemDatas->materialLibraries.Clear();
}

TEST_F(LogicAgentTest, AGameBeforeAnyFrontEndRenumbersThePadsOnce)
{
    PaddleChecker_G* pads = module->GetPaddleChecker();
    ASSERT_NE(pads, nullptr);
    // Puts every pad into a state that the renumbering must change. It is used twice: once to see
    // the pads repaired, once to see them left alone.
    const auto scramble = [&] {
        for (PaddleChecker_G::Pad& pad : pads->pads) {
            pad.number = 7;
            pad.padIndex = 7;
            pad.bound = 1;
        }
    };
    module->firstStart = 1;
    scramble();
    // Creating the logic game is enough; neither an activation nor an agent step is needed. Pad i
    // gets number i and index i, and loses its binding.
    MakeLogicGame("TRACK", "GameLogicAgent_G");
    for (int32_t i = 0; i < PaddleChecker_G::kPadCount; ++i) {
        EXPECT_EQ(pads->pads[i].number, i);
        EXPECT_EQ(pads->pads[i].padIndex, i);
        EXPECT_EQ(pads->pads[i].bound, 0);
    }
    EXPECT_EQ(module->firstStart, 0);
    scramble();
    MakeLogicGame("OTHER", "GameLogicAgent_G");
    EXPECT_EQ(pads->pads[2].number, 7) << "left alone once the flag is clear";
}

TEST_F(LogicAgentTest, ARestartHasTheMissionsCheckedAgainForTheOfflineVolumes)
{
    Game_Z& game = MakeLogicGame("TRACK", "GameLogicAgent_G");
    auto* logic = LogicOf<GameLogicAgent_G>(game);
    auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    ASSERT_NE(missions, nullptr);
    // Read first because creating the game may already have counted checks; only the increase by
    // one matters.
    const int32_t checks = missions->autoStartChecks;
    logic->PostMsg(LogicAgent_G::kMsgRestarted, Handle_Z(), LogicAgent_G::kNoValue);
    RunAgents();
    EXPECT_EQ(missions->autoStartChecks, checks + 1);
}
