#include "engine/main/GlobalCommands.h"

#include "engine/kernel/NetManager_Z.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "tests/engine/main/EngineFixture.h"

#include <cmath>

namespace {

class GlobalCommandsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        InitEngine();
        GetFrameClock().StartClock();
    }
};

// Start succeeds without opening anything, so a test can reach the true answer of StartNetwork
// with no real connection.
class StartingNetManager : public NetManager_Z {
public:
    bool Start() override { return true; }
};

// The command is a plain function with no object to hold state, so its run count lives here. It
// outlasts a single test, and a test that reads it must zero it first.
int gRegistrations = 0;

bool CmdRegisterNetManager()
{
    ++gRegistrations;
    gData.netManager = new StartingNetManager();
    return true;
}

} // namespace

TEST_F(GlobalCommandsTest, SetFrameTakesOnlyOneNumberOfZeroOrMore)
{
    struct Case {
        const char* line;
        bool answer;
        float framesPerUpdate;
    };
    // Row order matters: the first line sets 2, and the four refused lines after it must leave
    // that 2 in place. 2.7 is accepted but stored as 2, so the fraction is dropped, and 0 is the
    // lowest value taken.
    const Case cases[] = {
        {"SetFrame 2", true, 2.0f},  {"SetFrame -1", false, 2.0f}, {"SetFrame 3 4", false, 2.0f},
        {"SetFrame x", false, 2.0f}, {"SetFrame", false, 2.0f},    {"SetFrame 2.7", true, 2.0f},
        {"SetFrame 0", true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(console.Run(c.line), c.answer);
        EXPECT_FLOAT_EQ(gData.framesPerUpdate, c.framesPerUpdate);
    }
}

TEST_F(GlobalCommandsTest, SetTimeFactorTakesOnlyValuesBetweenZeroAndFive)
{
    struct Case {
        const char* line;
        bool answer;
        float factor;
    };
    // Both ends of the range are excluded: 4.99 passes while 5 and 0 are refused. The refused
    // lines must keep 4.99, and the closing 0.5 shows that, unlike SetFrame, the fraction is kept.
    const Case cases[] = {
        {"SetTimeFactor 4.99", true, 4.99f}, {"SetTimeFactor 5", false, 4.99f},
        {"SetTimeFactor 0", false, 4.99f},   {"SetTimeFactor -1", false, 4.99f},
        {"SetTimeFactor x", false, 4.99f},   {"SetTimeFactor 1 2", false, 4.99f},
        {"SetTimeFactor 0.5", true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(console.Run(c.line), c.answer);
        EXPECT_FLOAT_EQ(gData.timeFactor, c.factor);
    }
}

TEST_F(GlobalCommandsTest, SetBlockFrameRefusesAWordThatIsNotANumber)
{
    EXPECT_FALSE(console.Run("SetBlockFrame x"));
    // Read before the accepted line below, which switches the mode to 1. This shows that the
    // refused word changed nothing.
    EXPECT_EQ(gData.blockFrameMode, 0);
    EXPECT_TRUE(console.Run("SetBlockFrame 0.5"));
    EXPECT_EQ(gData.blockFrameMode, 1);
    EXPECT_FLOAT_EQ(gData.blockFramePeriod, 0.5f);
}

TEST_F(GlobalCommandsTest, InitRandomSeedTruncatesAndIgnoresTheSign)
{
    struct Case {
        const char* line;
        int32_t seed;
    };
    const Case cases[] = {{"InitRandomSeed 2.9", 2}, {"InitRandomSeed -5", 5}, {"InitRandomSeed 5", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // An assertion rather than an expectation, because the draws below mean nothing if the
        // seed was refused.
        ASSERT_TRUE(console.Run(c.line));
        // A separate generator with the expected seed serves as the reference. Four draws from
        // RandomF must equal its draws exactly, so 2.9 must act as seed 2, and -5 and 5 must give
        // the same sequence.
        ShuffleRandom expected;
        expected.Seed(c.seed);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(RandomF(), expected.Next());
    }
    EXPECT_FALSE(console.Run("InitRandomSeed"));
    EXPECT_FALSE(console.Run("InitRandomSeed x"));
}

TEST_F(GlobalCommandsTest, ASecondStartNetworkAnswersFalseAndStartsNothing)
{
    // Has to run before RegisterNetManager exists, since it checks the answer given when nothing
    // supplies a manager.
    EXPECT_FALSE(console.Run("StartNetwork")) << "no platform command registers a manager";
    console->RegisterCommand("RegisterNetManager", &*console, &CmdRegisterNetManager);
    // Zeroed just before the two runs below. A count of 1 afterwards proves that the first run
    // called the register command and that the refused second one did not call it again.
    gRegistrations = 0;
    EXPECT_TRUE(console.Run("StartNetwork"));
    EXPECT_FALSE(console.Run("StartNetwork"));
    EXPECT_EQ(gRegistrations, 1);
}

TEST_F(GlobalCommandsTest, ExitHoldsTheInterpreterAndAsksForTheEnd)
{
    EXPECT_TRUE(console.Run("eXit"));
    EXPECT_EQ(gData.exitRequest, 1);
    EXPECT_NE(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    // The command leaves the hold flag set, so it is taken off again before the fixture is torn
    // down.
    console->ClearFlags(Console_Z::kFlagEngineHold);
}

TEST_F(GlobalCommandsTest, SmallCommandsGiveTheirAnswers)
{
    EXPECT_TRUE(console.Run("Help"));
    EXPECT_TRUE(console.Run("PrintFreeMem"));
    EXPECT_TRUE(console.Run("AddJoyStick"));
    EXPECT_TRUE(console.Run("MemoryGraphColor 1"));
    EXPECT_FALSE(console.Run("MemoryGraphColor"));
    EXPECT_FALSE(console.Run("SouRCe")) << "no script name";
    EXPECT_TRUE(console.Run("CheckHandles"));
    // The first call leaves a check pending, which is what makes the same line fail when it is
    // repeated directly after.
    EXPECT_TRUE(console.Run("AsynchCheckHandles"));
    EXPECT_FALSE(console.Run("AsynchCheckHandles")) << "one check at a time";
}

namespace {

TEST_F(GlobalCommandsTest, TheStartUpRegistersTheWorldAndGameCommands)
{
    // The names are only looked up, not run, so this part needs no game, player or language to be
    // loaded. A missing one is reported by name and the loop goes on to the rest.
    for (const char* name :
         {"SetGame", "ActivateGame", "DeactivateGame", "RemoveGame", "RemoveWorld", "LoadWorldRef", "LoadWorldRefS",
          "RemoveWorldRefS", "SetMonoGame", "SwitchGameToMono", "SwitchGameToMUlti", "AddGamePlayer", "AddMenuPlayer",
          "ReMoveGamePlayer", "REsetGame", "DeactivateGamePlayer", "ACtivateGamePlayer", "PlayerGotoCoord",
          "SwitchCameraUser", "SetPersoCamera", "LoadRTC", "PlayRTC", "SHutRTC", "TransText", "SetLanguage",
          "FreeLanguage", "PutParameter", "ReadParameters", "MarkMEMory", "ShowUnmarkedMEMory", "ShowMostNbMalloc",
          "VerboseNetwork", "TrafficON", "TrafficOFF"})
        EXPECT_NE(console->FindCommand(name), nullptr) << name;
    // A level's world that is not loaded is no error to remove.
    EXPECT_TRUE(console.Run("RemoveWorld NOWHERE"));
    EXPECT_TRUE(console.Run("MMEM"));
}

} // namespace
