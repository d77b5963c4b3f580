#include "game/module/ScriptManager_G.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/FrameClock.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ScriptInputManager_Z.h"
#include "engine/kernel/ShuffleRandom.h"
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

double gNow = 0.0;

// Each reading is one sixtieth of a second after the previous one.
double SteppingTimer(int request)
{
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
    if (script == "BigFiles.tsc" || script == "Fonts.tsc" || script == "SampleGame.tsc") {
        text.clear();
        return true;
    }
    std::ifstream file(TestDataDir() + "/../../data/" + name, std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

class GameProgramTest : public ::testing::Test {
protected:
    TestConsole console;

    void SetUp() override
    {
        gData.ParseCommandLine("-I");
        EngineHooks hooks;
        hooks.queryTimer = &SteppingTimer;
        InstallGameHooks(hooks);
        SetEngineHooks(hooks);
    }

    void TearDown() override
    {
        CloseEngine();
        ConsoleInterp_Z::SetScriptReader(nullptr);
        SetEngineHooks(EngineHooks{});
        gData.ParseCommandLine("");
        gData.exitRequest = 0;
        gData.timeFactor = 1.0f;
        gData.framesPerUpdate = 0.0f;
        gData.buildFlags = 0;
        gData.buildFlagsSet = 0;
    }
};

} // namespace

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
    EXPECT_EQ(GameModule(), static_cast<ABC_ScriptManager*>(gData.scriptManager));
    EXPECT_EQ(gData.buildFlagsSet, 1u);
    EXPECT_EQ(gData.buildFlags & FrameClock::kBuildFlag50Hz, 0u);
    CloseEngine();
    EXPECT_EQ(gData.scriptManager, nullptr);
    EXPECT_EQ(gData.scriptInputManager, nullptr);
}

TEST_F(GameProgramTest, TheSampleStartUpScriptRunsItsCommandsAndEndsTheProgram)
{
    ConsoleInterp_Z::SetScriptReader(&ReadSampleScript);
    const uint32_t framesBefore = gData.frameCounter;
    EXPECT_TRUE(MainProgram());
    EXPECT_EQ(gData.exitRequest, 1);
    EXPECT_FLOAT_EQ(gData.timeFactor, 1.25f) << "set by the nested script from its second parameter";
    EXPECT_FLOAT_EQ(gData.framesPerUpdate, 0.0f);
    EXPECT_GE(gData.frameCounter - framesBefore, 7u) << "the nested script runs one line per frame";
    ShuffleRandom expected;
    expected.Seed(42);
    EXPECT_EQ(RandomF(), expected.Next());
    EXPECT_EQ(gData.renderer, nullptr);
    EXPECT_EQ(gData.scriptManager, nullptr);
}
