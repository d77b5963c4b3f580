/*
 * Checks what the module sets up when a game is made around a world and what it takes down when
 * that game is removed. Making a game binds the per-world managers, the weather and the enemy
 * generator, and removing it releases flashes, agents and list entries that belong to it. Whatever
 * binding reads, such as the current level, the version parameter or the nodes of the tree,
 * therefore has to be in place before the game is made. Other tests send animation events, load a
 * world reference, show a game and aim the camera by console command. Results are read from the
 * module's slots, the managers' lists and the console's history.
 */
#include "engine/agents/Agent_Z.h"
#include "game/agents/EnemyGenerator_G.h"
#include "game/career/CareerClasses.h"
#include "game/items/ItemMovers.h"
#include "engine/world/Camera_Z.h"
#include "game/commands/GameLog.h"
#include "game/commands/LevelCameraCommands.h"
#include "game/level/ModuleClasses.h"
#include "engine/kernel/GlobalVarMgr_Z.h"
#include "game/weather/SpecialEffectsTank_G.h"
#include "game/weather/WeatherClasses.h"
#include "tests/support/ModuleFixture.h"

#include <algorithm>
#include <string>

namespace {

class WorldBindingTest : public ModuleFixture {
protected:
    /// Whether the log holds text after its first `from` characters.
    bool LogHas(const std::string& text, size_t from = 0)
    {
        // The history can be null, and building a std::string from a null pointer is undefined, so
        // an empty text stands in for it.
        const std::string history = console->History() != nullptr ? console->History() : "";
        return history.find(text, std::min(from, history.size())) != std::string::npos;
    }
    // Taken before an action and handed to LogHas as `from`, so that messages logged earlier don't
    // count.
    size_t LogLength() { return console->History() != nullptr ? std::string(console->History()).size() : 0; }

    Handle_Z MakeAgent()
    {
        Handle_Z agent;
        module->NewAgentByClassName("Agent_Z", nullptr, agent);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which doesn't compile
        // in a function that returns a handle.
        EXPECT_NE(agent.Get(), nullptr);
        return agent;
    }
};

TEST_F(WorldBindingTest, APlayableWorldGetsTheSixteenManagersInOrder)
{
    Game_Z& game = MakeGame("TRACK");
    const auto& managers = game.GetManagers();
    // This position is carried from one slot to the next and never goes back. A manager added to
    // the game before its predecessor is therefore not found, and the search runs to the end of
    // the list, which the check below reports.
    uint32_t at = 0;
    for (int32_t i = 0; i < kWorldManagerCount; ++i) {
        const auto slot = static_cast<WorldManagerSlot>(i);
        SCOPED_TRACE(WorldManagerClassName(slot));
        const Handle_Z handle = module->GetWorldManager(slot);
        const HandleManager_Z::Entry* entry = classes->FindEntry(handle);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(classes->GetClass(entry->classIndex)->name, WorldManagerClassName(slot));
        while (at < managers.GetCount() && managers[at] != handle)
            ++at;
        EXPECT_LT(at, managers.GetCount()) << "added to the game after the previous one";
        // Being in the game's list isn't enough: each manager must also hold the handle of the
        // game it serves.
        EXPECT_EQ(Get<ObjectGame_Z>(handle)->GetGame(), game.GetHandle());
    }
    EXPECT_FALSE(LogHas("Wrong pp001.tsc"));
}

TEST_F(WorldBindingTest, AMenuLevelBindsNoManagerButStillResetsTheOptions)
{
    auto* level = Get<LevelData_G>(classes->NewObjectAutoName("LevelData_G"));
    ASSERT_NE(level, nullptr);
    // Kind 1 marks a menu level. It has to be set, and the level made current, before MakeGame,
    // because the binding takes place inside that call.
    level->kind = 1;
    module->SetCurrentLevel(level->GetHandle());
    // Any value other than 8 will do; it shows that the volume was reset and hadn't simply been 8
    // all along.
    module->GetGameMgr().SetMusicVolume(3);
    MakeGame("MENU");
    for (int32_t i = 0; i < kWorldManagerCount; ++i)
        EXPECT_TRUE(module->GetWorldManager(static_cast<WorldManagerSlot>(i)).IsNull()) << i;
    EXPECT_EQ(module->GetGameMgr().GetMusicVolume(), 8);
}

TEST_F(WorldBindingTest, TheParameterVersionIsCheckedRoundingDown)
{
    struct Case {
        float stored;
        const char* message;
    };
    // 87.95 passes as 88 while 87.85 is reported as 87, so a little is allowed for before rounding
    // down: at least 0.05 and less than 0.15. A newer version, 89, is reported as well as an older
    // one.
    const Case cases[] = {
        {87.95f, nullptr},
        {87.85f, "Wrong pp001.tsc file version... is: 87  should be: 88"},
        {89.0f, "Wrong pp001.tsc file version... is: 89  should be: 88"},
    };
    // The games of earlier rounds stay loaded, so each round uses a name of its own.
    const char* names[] = {"A", "B", "C"};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Without this mark the message of the second round would still be found in the third.
        const size_t from = LogLength();
        // Stored before the game is made, since the version is checked while the world is being
        // bound.
        parameters.values[ScriptManager_G::kVersionParameter] = c.stored;
        MakeGame(names[n++]);
        EXPECT_EQ(LogHas("Wrong pp001.tsc", from), c.message != nullptr);
        if (c.message != nullptr) {
            EXPECT_TRUE(LogHas(c.message, from));
        }
        EXPECT_FALSE(module->GetWorldManager(WorldManagerSlot::Career).IsNull()) << "loading goes on";
    }
}

TEST_F(WorldBindingTest, EndWorldReleasesTheFlashesTheGamesAgentsAndTheManagersLists)
{
    Game_Z& game = MakeGame("TRACK");
    Game_Z& other = MakeGame("OTHER");
    const Handle_Z kept = MakeAgent();
    const Handle_Z first = MakeAgent();
    const Handle_Z second = MakeAgent();
    // The kept agent belongs to the other game, and the two that must go stand side by side behind
    // it. A loop that erases an entry and then steps on would miss the second of them.
    module->BindLogicAgent(kept, other.GetHandle());
    module->BindLogicAgent(first, game.GetHandle());
    module->BindLogicAgent(second, game.GetHandle());
    module->BindLogicAgent(second, game.GetHandle());
    ASSERT_EQ(module->Agents().GetCount(), 3u) << "an agent is tracked once";
    module->StartFlashLight(game.GetHandle(), {}, {1.0f, 1.0f, 1.0f}, 1.0f, 5.0f, 0, false);
    // The flash's node is fetched now because the removal empties the list that leads to it. The
    // node itself outlives the removal, only without a parent, so it can still be read below.
    const auto* flashNode = Get<Node_Z>(module->FlashLights()[0].node);
    auto* effects = Get<SpecialEffectsManager_G>(module->GetGameManager(GameManagerSlot::SpecialEffects));
    auto* conditions = Get<IT_Condition>(module->GetGameManager(GameManagerSlot::Condition));
    effects->AddTank(new SpecialEffectsTank_G);
    effects->AddTank(new SpecialEffectsTank_G);
    // A node carrying this parameter text gives the condition manager one record, so the zero
    // after the removal shows a list that was really emptied.
    Node_Z& switchNode = MakeNode(nullptr);
    SetParams(switchNode, "CONDITION_OBJECT");
    conditions->Scan(switchNode.GetHandle(), false);
    ASSERT_EQ(conditions->Records().GetCount(), 1u);

    // RemoveGame takes a position in the game list, not a handle, hence the look-up.
    games->RemoveGame(games->IndexOfGame(game.GetHandle()), false);
    EXPECT_EQ(module->FlashLights().GetCount(), 0u);
    EXPECT_EQ(flashNode->parent, nullptr) << "the flash's node is detached for the sweep";
    ASSERT_EQ(module->Agents().GetCount(), 1u) << "two neighbouring agents of the game both go";
    EXPECT_EQ(module->Agents()[0].agent, kept);
    EXPECT_EQ(effects->tanks.GetSpare(), 0u) << "the effects' lists are compacted, their effects kept";
    // 2 tanks added by hand plus the 8 of the world that is still loaded.
    EXPECT_EQ(effects->tanks.GetCount(), 2u + 8u) << "the other world's weather keeps its seven tanks and the rain";
    EXPECT_EQ(conditions->Records().GetCount(), 0u);
}

TEST_F(WorldBindingTest, BindingAndUnbindingAWorldTwiceLeavesNoWeatherTankEmitterOrTweakBehind)
{
    // The variable manager must be in its slot before the first world is bound, or "Rain amount"
    // would have nowhere to register.
    GlobalVarMgr_Z tweaks;
    ScopedSlot<GlobalVarMgr_Z> tweakSlot{gData.globalVarMgr, &tweaks};
    auto* effects = Get<SpecialEffectsManager_G>(module->GetGameManager(GameManagerSlot::SpecialEffects));
    ASSERT_NE(effects, nullptr);
    // Measured before any world exists, so each round can be compared with the emitters that were
    // there from the start.
    const uint32_t emitters = effects->emitters.GetCount();
    // The second round shows what the first left behind: tanks that stayed would make 16 instead
    // of 8.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Game_Z& game = MakeGame("TRACK");
        EXPECT_EQ(effects->tanks.GetCount(), 8u) << "the seven tanks and the rain";
        EXPECT_NE(tweaks.Find("Rain amount"), nullptr);
        games->RemoveGame(games->IndexOfGame(game.GetHandle()), false);
        // The tanks are counted after an update, which lets the effects manager finish dropping
        // those of the removed world.
        effects->Update(0.1f);
        EXPECT_EQ(effects->tanks.GetCount(), 0u);
        effects->Update(0.1f);  // a stopped emitter finishes, then goes
        EXPECT_EQ(effects->emitters.GetCount(), emitters);
        EXPECT_EQ(tweaks.Find("Rain amount"), nullptr);
    }
}

TEST_F(WorldBindingTest, AnimationEventsSetViewportFlagsAndFadeTheFrontLayer)
{
    // Split type 2 uses viewports 0 and 1, so viewport 2 must stay unmarked. Event value 1 sets
    // the flag and value 2 clears it again.
    renderer.SetSplitType(2);
    module->OnAnimEvent(ScriptManager_G::kEventSplitFlag, 1, Handle_Z());
    EXPECT_NE(renderer.GetViewport(0).flags & ScriptManager_G::kEventViewportFlag, 0u);
    EXPECT_NE(renderer.GetViewport(1).flags & ScriptManager_G::kEventViewportFlag, 0u);
    EXPECT_EQ(renderer.GetViewport(2).flags & ScriptManager_G::kEventViewportFlag, 0u) << "only the split viewports";
    module->OnAnimEvent(ScriptManager_G::kEventSplitFlag, 2, Handle_Z());
    EXPECT_EQ(renderer.GetViewport(0).flags & ScriptManager_G::kEventViewportFlag, 0u);

    auto* front = Get<FrontGlobalInGameData_G>(classes->NewObjectAutoName("FrontGlobalInGameData_G"));
    ASSERT_NE(front, nullptr);
    // The fade events act on the front layer registered here, so it must be set before they are
    // sent.
    module->SetGlobalLayers(front->GetHandle(), Handle_Z());
    module->OnAnimEvent(ScriptManager_G::kEventFadeFromBlack, 0, Handle_Z());
    EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kFadingFromBlack);
    EXPECT_FLOAT_EQ(front->fadeDuration, 0.5f);
    module->OnAnimEvent(ScriptManager_G::kEventFadeToBlack, 0, Handle_Z());
    EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kFadingToBlack);
}

TEST_F(WorldBindingTest, AWorldReferenceWalksItsWholeTreeAndMarksRoadBlocks)
{
    Game_Z& game = MakeGame("TRACK");
    // More pending first children than a fixed stack of 1,024 would hold.
    Node_Z& root = MakeNode(RootOf(game));
    std::vector<Node_Z*> leaves;
    // Each child brings a leaf of its own, so a walk that puts first children aside while it goes
    // along the siblings has 1,100 of them waiting at once.
    for (int i = 0; i < 1100; ++i) {
        Node_Z& child = MakeNode(&root);
        leaves.push_back(&MakeNode(&child));
        SetParams(*leaves.back(), "IA_BLOCK_ROAD\n");
    }
    Node_Z& plain = MakeNode(&root);
    // The mark is a marker flag: the node flag of the same value is the node's own (its inverse
    // matrix is stale), which every new node carries.
    module->OnWorldRefLoaded(game.GetHandle(), root.GetHandle());
    // ASSERT stops at the first unmarked leaf, where EXPECT could print 1,100 failures.
    for (const Node_Z* leaf : leaves)
        ASSERT_NE(leaf->markerFlags & ScriptManager_G::kRoadBlockedFlag, 0u);
    EXPECT_EQ(plain.markerFlags & ScriptManager_G::kRoadBlockedFlag, 0u);
}

TEST_F(WorldBindingTest, ShowingAGameStartsItsManagers)
{
    Game_Z& game = MakeGame("TRACK");
    games->ActivateGame(games->IndexOfGame(game.GetHandle()), -1);
    for (GameManagerSlot slot : {GameManagerSlot::TextGameDraw, GameManagerSlot::SpecialEffects,
                                 GameManagerSlot::ActionHelper, GameManagerSlot::Condition, GameManagerSlot::LiquidFlow,
                                 GameManagerSlot::Mission, GameManagerSlot::InGameFX, GameManagerSlot::FakeShadows})
        EXPECT_TRUE(Get<Manipulator_Z>(module->GetGameManager(slot))->IsActive()) << static_cast<int>(slot);
    // Showing the game must leave the mission status manager tied to that same game.
    EXPECT_EQ(Get<ObjectGame_Z>(module->GetWorldManager(WorldManagerSlot::MissionStatus))->GetGame(), game.GetHandle());
}

} // namespace

namespace {

TEST_F(WorldBindingTest, APlayableWorldGetsAnEnemyGeneratorFilledFromItsTree)
{
    // The world is loaded and given its nodes before AddGame, because the generator reads the tree
    // while the game is being added. A den added afterwards would not be in its list.
    World_Z& world = LoadWorld("WILDS", "WILDS_ROOT");
    Node_Z& den = MakeNode(world.GetRoot());
    // The den makes one spawn point even with NB 2, and the plain node next to it makes none, so
    // the count below is 1.
    SetParams(den, "GEN_NMY LIB_WOLF\nNB 2\n");
    MakeNode(world.GetRoot());
    const int32_t index = games->AddGame(world.GetHandle(), "WILDS", 1, false, NameKeyOf("CameraAgent_Z"));
    Game_Z& game = *games->GetGame(index);

    auto* generator = Get<EnemyGenerator_G>(module->GetEnemyGenerator());
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->GetGame(), game.GetHandle());
    const auto& managers = game.GetManagers();
    // The last place in the game's list, so the generator was added once the per-world managers
    // were in.
    EXPECT_EQ(managers[managers.GetCount() - 1], module->GetEnemyGenerator()) << "after the per-world managers";
    ASSERT_EQ(generator->GetSpawnPointCount(), 1);
    EXPECT_EQ(generator->GetSpawnPoint(0)->spawnNode, den.GetHandle());
    EXPECT_EQ(generator->GetSpawnPoint(0)->state, SpawnState::Waiting);
    EXPECT_NE(GameLogText(*module).find("spawn points 1\n  spawn 0 key"), std::string::npos);
    EXPECT_NE(GameLogText(*module).find(" waiting\n"), std::string::npos);
}

} // namespace

TEST_F(WorldBindingTest, CameraLookAtPutsTheViewCameraAtTheEyeLookingAtTheTarget)
{
    RegisterLevelCameraCommands(*console);
    EXPECT_FALSE(console.Run("CameraLookAt 1 2 3")) << "no game yet";
    Game_Z& game = MakeGame("TRACK");
    // Refused in turn: five numbers, a word in place of the sixth, a target equal to the eye,
    // which gives no direction to look in, and seven numbers.
    for (const char* bad : {"CameraLookAt 1 2 3 4 5", "CameraLookAt 1 2 3 4 5 x", "CameraLookAt 1 2 3 1 2 3",
                            "CameraLookAt 1 2 3 4 5 6 7"})
        EXPECT_FALSE(console.Run(bad)) << bad;
    EXPECT_TRUE(LogHas(">? CameraLookAt x y z tx ty tz"));
    // Without a generated world there is nothing to build around the camera.
    Get<World_Z>(game.GetWorld())->resources.generatedWorld = Handle_Z();
    // The eye (10, 5, 20) and the target (10, 5, 120) differ only in z, by 100. The view must
    // therefore point along (0, 0, 1), and the far plane must be at least 100 away.
    ASSERT_TRUE(console.Run("CameraLookAt 10 5 20 10 5 120"));
    auto* node = Get<Node_Z>(game.GetViewNode(0));
    ASSERT_NE(node, nullptr);
    const Vec3f eye = node->GetWorldMatrix().Translation();
    EXPECT_FLOAT_EQ(eye.x, 10.0f);
    EXPECT_FLOAT_EQ(eye.y, 5.0f);
    EXPECT_FLOAT_EQ(eye.z, 20.0f);
    // dynamic_cast gives null when the node's object is of another type, so the next check covers
    // a wrong object as well as a missing one.
    auto* camera = dynamic_cast<Camera_Z*>(node->object);
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->GetTargetPoint().z, 120.0f);
    EXPECT_GE(camera->GetFar(), 100.0f) << "the far plane reaches the target";
    // Row 2 of the matrix is the node's forward axis.
    const Vec3f forward = node->GetWorldMatrix().Row(2);
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f) << "the node's update aimed the camera at the target";
}
