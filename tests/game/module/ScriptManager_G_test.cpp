/*
 * Checks the game program from start-up to close and the game module frame by frame.
 * GameProgramTest installs the game's hooks with a timer that steps by itself, then lets a test
 * start the engine directly or run the whole of MainProgram on the sample scripts. GameModuleTest
 * builds on ModuleFixture and calls the module's Update with chosen frame times, so its expected
 * clocks and cooldowns are plain sums. The program tests share the global gData, which TearDown
 * puts back because it outlives each test.
 */
#include "game/level/ScriptManager_G.h"
#include "game/module/GameStartup.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/FrameClock.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ScriptInputManager_Z.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/EngineStartup.h"
#include "engine/main/MainProgram.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Not set back by TearDown, so the readings go on rising from one test to the next instead of
// jumping back to zero.
double gNow = 0.0;

// Each reading is one sixtieth of a second after the previous one.
double SteppingTimer(int request)
{
    // Other requests answer 0 and leave gNow alone; a reading of the elapsed time is what moves
    // the clock, so a run does not depend on the speed of the machine.
    if (request != FrameClock::kTimerElapsed)
        return 0.0;
    gNow += 1.0 / 60.0;
    return gNow;
}

// The sample data root of the repository, next to the tests folder. The loader scripts that the
// start-up script sources read big files through the stream thread, which this test does not run
// (their own tests do): here they are empty.
bool ReadSampleScript(const char* name, std::string& text)
{
    const std::string script = name;
    // Reported as read, with no text: the start-up script can source these names without a
    // failure. Names are compared exactly, upper and lower case included.
    if (script == "BigFiles.tsc" || script == "Fonts.tsc" || script == "GuiFonts.tsc" || script == "Game.tsc") {
        text.clear();
        return true;
    }
    // Binary mode keeps the line ends as they are stored, so the script reader gets the same bytes
    // on each platform.
    std::ifstream file(TestDataDir() + "/../../data/" + name, std::ios::binary);
    if (!file)
        return false;
    // Replaces whatever the caller's string held. The line break in front of the command added
    // below keeps it on a line of its own even when the file does not end with one.
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The start-up script ends with the display mode's script, and only the headless one leaves the
    // game; the platform's "SourceByDisplay" is not in this program, so the script ends here as the
    // tests' data copies end it.
    if (script == "User.tsc")
        text += "\neXit\n";
    return true;
}

// The engine is not running when a test begins: SetUp installs the hooks, and the test itself
// calls InitEngine or MainProgram.
class GameProgramTest : public ::testing::Test {
protected:
    TestConsole console;

    void SetUp() override
    {
        gData.ParseCommandLine("-I");
        EngineHooks hooks;
        // The timer goes into the same local table that InstallGameHooks receives, so a single
        // SetEngineHooks call hands over the timer and the game's hooks together.
        hooks.queryTimer = &SteppingTimer;
        InstallGameHooks(hooks);
        SetEngineHooks(hooks);
    }

    void TearDown() override
    {
        // Closed while the hooks and the script reader are still installed.
        // StartUpCreatesTheGameModuleAndTheScriptInputManager has already closed the engine at
        // this point, so a second close must do no harm.
        CloseEngine();
        ConsoleInterp_Z::SetScriptReader(nullptr);
        SetEngineHooks(EngineHooks{});
        gData.ParseCommandLine("");
        // A leftover exit request or the script's time factor of 1.25 would otherwise carry over
        // into the next test that runs the engine.
        gData.exitRequest = 0;
        gData.timeFactor = 1.0f;
        gData.framesPerUpdate = 0.0f;
        gData.buildFlags = 0;
        gData.buildFlagsSet = 0;
    }
};

} // namespace

// The base value is 0x6C000 + 0x1800 = 0x6D800, which an empty text and a bare prefix give as
// well. Capital letters add to it and small ones do not: with D alone the result is 0x6F800. The
// parts are summed, not combined bit by bit: P, B and L add 0x181 + 0x1000 + 0x800, which carries
// over the 0x1800 already there and makes 0x6F181.
TEST(GameProgram, BuildFlagsFollowTheLettersOfTheFlagText)
{
    struct Case {
        const char* text;
        uint32_t flags;
    };
    const Case cases[] = {
        {"PATCH_FLAGS_p_D_b_l", 0x6C000u + 0x1800u + 0x2000u},
        {"PATCH_FLAGS_P_d_B_L", 0x6C000u + 0x1800u + 0x181u + 0x1000u + 0x800u},
        {"PATCH_FLAGS_", 0x6C000u + 0x1800u},
        {"", 0x6C000u + 0x1800u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BuildFlagsFromText(c.text), c.flags);
    }
}

TEST_F(GameProgramTest, StartUpCreatesTheGameModuleAndTheScriptInputManager)
{
    InitEngine();
    ASSERT_NE(gData.scriptManager, nullptr);
    ASSERT_NE(gData.scriptInputManager, nullptr);
    // The game's accessor and the engine's global must name the same object, not two modules.
    EXPECT_EQ(GameModule(), static_cast<ABC_ScriptManager*>(gData.scriptManager));
    EXPECT_EQ(gData.buildFlagsSet, 1u);
    EXPECT_EQ(gData.buildFlags & FrameClock::kBuildFlag50Hz, 0u);
    // Closed here and not left to TearDown, because the two pointers have to be null as soon as
    // the close returns.
    CloseEngine();
    EXPECT_EQ(gData.scriptManager, nullptr);
    EXPECT_EQ(gData.scriptInputManager, nullptr);
}

TEST_F(GameProgramTest, TheSampleStartUpScriptRunsItsCommandsAndEndsTheProgram)
{
    ConsoleInterp_Z::SetScriptReader(&ReadSampleScript);
    // The counter is not reset by the fixture, so the frames of this run are counted as a
    // difference.
    const uint32_t framesBefore = gData.frameCounter;
    EXPECT_TRUE(MainProgram());
    EXPECT_EQ(gData.exitRequest, 1);
    EXPECT_FLOAT_EQ(gData.timeFactor, 1.25f) << "set by the nested script from its second parameter";
    EXPECT_FLOAT_EQ(gData.framesPerUpdate, 0.0f);
    EXPECT_GE(gData.frameCounter - framesBefore, 7u) << "the nested script runs one line per frame";
    // The script has to seed the shared generator with 42, and nothing may draw from it after
    // that: the next RandomF must equal the first number of a fresh generator with that seed. One
    // additional draw during the run or the close would fail here.
    ShuffleRandom expected;
    expected.Seed(42);
    EXPECT_EQ(RandomF(), expected.Next());
    EXPECT_EQ(gData.renderer, nullptr);
    EXPECT_EQ(gData.scriptManager, nullptr);
}

#include "engine/scene/Manipulator_Z.h"
#include "game/career/PaddleChecker_G.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/ModuleClasses.h"
#include "tests/support/ModuleFixture.h"

namespace {

class GameModuleTest : public ModuleFixture {
protected:
    // A slot whose handle does not lead to a Manipulator_Z counts as not active, so a false result
    // alone does not prove that the manager exists.
    bool IsActive(GameManagerSlot slot)
    {
        const auto* manager = Get<Manipulator_Z>(module->GetGameManager(slot));
        return manager != nullptr && manager->IsActive();
    }
};

TEST_F(GameModuleTest, InitCreatesTheLevelAgentAndTheGameManagersInOrder)
{
    EXPECT_NE(Get<LevelAgent_G>(module->GetLevelAgent()), nullptr);
    // The comparison below is strict, so the first manager's index must already be above 0 and no
    // two slots can share an index.
    uint32_t previousIndex = 0;
    for (int32_t i = 0; i < kGameManagerCount; ++i) {
        const auto slot = static_cast<GameManagerSlot>(i);
        const char* className = GameManagerClassName(slot);
        SCOPED_TRACE(className);
        const Handle_Z handle = module->GetGameManager(slot);
        const HandleManager_Z::Entry* entry = classes->FindEntry(handle);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(classes->GetClass(entry->classIndex)->name, className);
        EXPECT_GT(handle.Index(), previousIndex) << "made in slot order";
        previousIndex = handle.Index();
        // Compared in both directions: these two must carry the key of their class name, and the
        // other slots must not.
        const bool named = slot == GameManagerSlot::LoadingDraw || slot == GameManagerSlot::PermanentDraw;
        EXPECT_EQ(entry->nameKey == NameKeyOf(className), named) << "only two are named by their class";
        const bool started = slot == GameManagerSlot::MemoryCard || slot == GameManagerSlot::PaddleChecker ||
                             slot == GameManagerSlot::Fade || slot == GameManagerSlot::Music;
        EXPECT_EQ(IsActive(slot), started);
    }
    // The accessor and the slot have different static types, so the addresses are compared as
    // untyped pointers.
    EXPECT_EQ(static_cast<void*>(module->GetPaddleChecker()),
              static_cast<void*>(Get<PaddleChecker_G>(module->GetGameManager(GameManagerSlot::PaddleChecker))));
}

TEST_F(GameModuleTest, InitEntersTheBoneNamesAndResetsTheOptions)
{
    // Two lists are entered one after the other. SPINE at 50 directly follows the first 50 names,
    // and LINK4 at 50 + 28 - 1 = 77 is the last; likewise BALLON at 6 + 7 - 1 = 12 ends the part
    // names.
    EXPECT_EQ(animations.BoneNames().GetCount(), 50u + 28u);
    EXPECT_EQ(animations.PartNames().GetCount(), 6u + 7u);
    EXPECT_EQ(animations.BoneNames().Find(NameKeyOf("SPINE")), 50);
    EXPECT_EQ(animations.BoneNames().Find(NameKeyOf("LINK4")), 77);
    EXPECT_EQ(animations.PartNames().Find(NameKeyOf("BALLON")), 12);
    EXPECT_EQ(module->GetGameMgr().screenOffsetX, 0) << "the construction offset (16, 0) is undone";
    EXPECT_FLOAT_EQ(sound.GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound.GetFxVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound.GetDialogVolume(), 0.5f);
    EXPECT_FLOAT_EQ(module->GetPendingLoadValue(), -1.0f);
}

TEST_F(GameModuleTest, WhilePausedPlayTimeAndGameClockStandStillButTheRestRuns)
{
    Game_Z& game = MakeGame("TRACK");
    auto* group = Get<DialogGroup_G>(classes->NewObjectAutoName("DialogGroup_G"));
    ASSERT_NE(group, nullptr);
    group->cooldown = 1.0f;
    module->DialogGroups().Add(group->GetHandle());
    const int32_t flash = module->StartFlashLight(game.GetHandle(), {}, {1.0f, 1.0f, 1.0f}, 10.0f, 4.0f, 0, false);
    auto* level = Get<LevelAgent_G>(module->GetLevelAgent());
    // During the paused frame of 0.25 s the flash light, the dialog cooldown (1 - 0.25 = 0.75) and
    // the level's clock move on, while play time and game clock stay at 0. After Unpause the same
    // step gives 0.25 s of play time and 250 on the game clock, which counts thousandths.
    module->Pause();
    module->Update(0.25f);
    EXPECT_FLOAT_EQ(module->GetGameMgr().playSeconds, 0.0f);
    EXPECT_EQ(module->GetGameClock().Get(), 0u);
    EXPECT_FLOAT_EQ(module->FlashLights()[static_cast<uint32_t>(flash)].elapsed, 0.25f);
    EXPECT_FLOAT_EQ(group->cooldown, 0.75f);
    EXPECT_FLOAT_EQ(level->clock, 0.25f);
    module->Unpause();
    module->Update(0.25f);
    EXPECT_FLOAT_EQ(module->GetGameMgr().playSeconds, 0.25f);
    EXPECT_EQ(module->GetGameClock().Get(), 250u);
    EXPECT_FLOAT_EQ(level->clock, 0.5f);
}

TEST_F(GameModuleTest, ADialogCooldownEndsBelowZeroAndStaysThere)
{
    auto* group = Get<DialogGroup_G>(classes->NewObjectAutoName("DialogGroup_G"));
    ASSERT_NE(group, nullptr);
    group->cooldown = 0.01f;
    module->DialogGroups().Add(group->GetHandle());
    // 0.01 - 0.05 = -0.04: the cooldown is not clamped at zero, and the second update leaves it
    // there because a cooldown that has run out is no longer counted down.
    module->Update(0.05f);
    EXPECT_NEAR(group->cooldown, -0.04f, 1e-6f);
    module->Update(0.05f);
    EXPECT_NEAR(group->cooldown, -0.04f, 1e-6f);
}

TEST_F(GameModuleTest, TheShownFirstGameTakesTheShadingValuesEveryFrame)
{
    Game_Z& game = MakeGame("TRACK");
    // The first value goes to x and the one two places further to z, in each copy of the shading
    // that the world keeps.
    parameters.values[ScriptManager_G::kShadingParameter] = 0.25f;
    parameters.values[ScriptManager_G::kShadingParameter + 2] = 0.75f;
    module->Update(0.1f);
    EXPECT_FLOAT_EQ(GeneratedWorldOf(game)->shading[0].x, 0.0f) << "not while the game is not shown";
    games->ActivateGame(0, -1);
    module->Update(0.1f);
    for (const Vec3f& copy : GeneratedWorldOf(game)->shading) {
        EXPECT_FLOAT_EQ(copy.x, 0.25f);
        EXPECT_FLOAT_EQ(copy.z, 0.75f);
    }
}

TEST_F(GameModuleTest, TheHandleCheckKeepsWhatTheModuleHolds)
{
    classes->CheckHandles();
    for (int32_t i = 0; i < kGameManagerCount; ++i)
        EXPECT_NE(module->GetGameManager(static_cast<GameManagerSlot>(i)).Get(), nullptr) << i;
    EXPECT_NE(module->GetLevelAgent().Get(), nullptr);
}

} // namespace
