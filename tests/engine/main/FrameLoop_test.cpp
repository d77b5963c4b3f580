/*
 * Runs the main loop with recording managers in the gData slots and checks the order of their
 * calls, the time step each frame gets, pausing, blocked frames and the frame-time record. The
 * recorders append to one shared list, so its order is the order of the frame. Engine time comes
 * from the fixture's simulated timer, which Frame moves before each pass, while the frame-time
 * tests use real sleeps. The last two tests check the percentile and the limited record on their
 * own, without an engine.
 */
#include "engine/main/FrameLoop.h"

#include "engine/kernel/DbPath.h"
#include "engine/main/FrameTimes.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/SaveGame_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "tests/engine/main/EngineFixture.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Shared by all recorders and the platform hook. SetUp empties it, and a test that looks at single
// frames clears it between them.
std::vector<std::string> gCalls;

// Sleeps that long in its Draw (the frame-time tests' drawing).
std::chrono::milliseconds gDrawSleep{0};
// And in its Update (their simulation).
std::chrono::milliseconds gUpdateSleep{0};

// The overrides do not call the base class, so a frame draws nothing and leaves only names, steps
// and the optional sleep.
class RecordingRenderer : public Renderer_Z {
public:
    void BeginRender() override { gCalls.push_back("BeginRender"); }
    void Draw(float) override
    {
        gCalls.push_back("Draw");
        std::this_thread::sleep_for(gDrawSleep);
    }
    void EndRender(float dt) override
    {
        gCalls.push_back("EndRender");
        // The step given to EndRender is how the tests see which time the tail of the frame used.
        endRenderSteps.push_back(dt);
    }
    void WaitForRetrace(float) override { gCalls.push_back("WaitForRetrace"); }
    std::vector<float> endRenderSteps;
};

class RecordingSound : public SoundManager_Z {
public:
    void InitFrame() override { gCalls.push_back("Sound.InitFrame"); }
    void Update(float) override { gCalls.push_back("Sound.Update"); }
};

class RecordingSave : public SaveGame_Z {
public:
    void Update(float) override { gCalls.push_back("Save.Update"); }
};

class RecordingInput : public InputPlatForm_Z {
public:
    void UpdateInput(float) override { gCalls.push_back("Input.UpdateInput"); }
};

void PlatformUpdate()
{
    gCalls.push_back("LowLevelUpdateProgram");
}

// The game module stand-in: the kernel deletes it at shutdown.
ABC_ScriptManager* gModule = nullptr;

class RecordingModule : public ABC_ScriptManager {
public:
    void Update(float) override
    {
        gCalls.push_back("Game.Update");
        std::this_thread::sleep_for(gUpdateSleep);
    }
    void EndFrame() override { gCalls.push_back("Game.EndFrame"); }
};

// Called through a hook during InitEngine. The engine then finds the object through Module, so
// both must use the same pointer.
void CreateModule()
{
    gModule = new RecordingModule();
}

ABC_ScriptManager* Module()
{
    return gModule;
}

class FrameLoopTest : public EngineTest {
protected:
    RecordingRenderer* renderer = nullptr;

    // The recorders have to be in their slots before InitEngine, which fills the empty ones with
    // its own managers. The clock starts last, so time spent in start-up is not part of the first
    // frame.
    void SetUp() override
    {
        EngineTest::SetUp();
        gCalls.clear();
        renderer = new RecordingRenderer();
        gData.renderer = renderer;
        gData.soundManager = new RecordingSound();
        gData.saveManager = new RecordingSave();
        gData.inputManager = new RecordingInput();
        hooks.lowLevelUpdateProgram = &PlatformUpdate;
        hooks.gameProgramInit = &CreateModule;
        hooks.gameModule = &Module;
        UseHooks();
        InitEngine();
        GetFrameClock().StartClock();
    }

    // The engine closes first, while Module still answers with the module, and only then is the
    // pointer dropped. The sleeps and the frame-time record are global and would otherwise slow or
    // disturb later tests.
    void TearDown() override
    {
        EngineTest::TearDown();
        gModule = nullptr;
        gDrawSleep = gUpdateSleep = std::chrono::milliseconds(0);
        GetFrameTimes().Stop();
    }

    // One frame after seconds of simulated real time.
    void Frame(double seconds)
    {
        FakeTimer::now += seconds;
        _CoreMainLoop();
    }
};

} // namespace

TEST_F(FrameLoopTest, ManagersRunInTheFrameOrder)
{
    Frame(0.02);
    const std::vector<std::string> expected = {
        "BeginRender", "Sound.InitFrame",       "Save.Update", "Input.UpdateInput", "Game.Update",
        "Sound.Update", "Draw", "LowLevelUpdateProgram", "EndRender", "Game.EndFrame", "WaitForRetrace",
    };
    EXPECT_EQ(gCalls, expected);
}

TEST_F(FrameLoopTest, TheMeasuredTimeOfAFrameIsTheNextFramesStep)
{
    // A frame that took no time is raised to the lowest step, and one of 5 s is cut to the
    // longest.
    Frame(0.0);
    EXPECT_FLOAT_EQ(GetFrameClock().delta, FrameClock::kLowest60);
    Frame(5.0);
    EXPECT_FLOAT_EQ(GetFrameClock().delta, FrameClock::kLongestStep);
    Frame(0.0);
    // This frame itself took no time, yet its tail gets the cut step of the 5 s frame before it: a
    // measured time is used one frame late.
    EXPECT_FLOAT_EQ(renderer->endRenderSteps.back(), FrameClock::kLongestStep);
}

TEST_F(FrameLoopTest, UnPauseWithoutAPauseGivesTheFrameTailTheShortStep)
{
    Frame(0.02);
    ASSERT_TRUE(console.Run("UnPause"));
    const float totalBefore = gData.totalTime;
    Frame(0.02);
    // The request replaces the measured 0.02 s for the tail of this one frame, and the total time
    // advances by the same short step. The frame after it is back to normal.
    EXPECT_FLOAT_EQ(renderer->endRenderSteps.back(), FrameClock::kShortStep);
    EXPECT_FLOAT_EQ(gData.totalTime - totalBefore, FrameClock::kShortStep);
    EXPECT_EQ(gData.endPauseRequest, 0);
    Frame(0.02);
    EXPECT_NEAR(renderer->endRenderSteps.back(), 0.02f, 1e-5f);
}

TEST_F(FrameLoopTest, APauseEndsAfterTheFramesDrawing)
{
    EXPECT_FALSE(console.Run("Pause")) << "answers false when it paused";
    EXPECT_TRUE(console.Run("Pause")) << "answers true when already paused";
    // One Pause command has to reach five places: the game module, the game, material and input
    // managers, and the manipulators.
    EXPECT_EQ(gModule->pause, 1);
    EXPECT_EQ(gData.gameManager->pause, 1);
    EXPECT_EQ(gData.materialManager->pause, 1);
    EXPECT_EQ(gData.inputManager->paused, 1);
    EXPECT_TRUE(gData.manipulatorManager->IsPaused());
    console.Run("UnPause");
    Frame(0.02);
    EXPECT_EQ(gModule->pause, 0);
    EXPECT_EQ(gData.gameManager->pause, 0);
    EXPECT_EQ(gData.materialManager->pause, 0);
    EXPECT_EQ(gData.inputManager->paused, 0);
    EXPECT_FALSE(gData.manipulatorManager->IsPaused());
}

TEST_F(FrameLoopTest, BlockFrameRunsOneFullFrameEachPeriodAndOnlyFullFramesCount)
{
    ASSERT_TRUE(console.Run("SetBlockFrame -3"));
    // A negative argument is not the period itself: -3 gives 2 s, and the countdown starts at the
    // full period.
    EXPECT_FLOAT_EQ(gData.blockFramePeriod, 2.0f);
    EXPECT_FLOAT_EQ(gData.blockFrameCountdown, 2.0f);
    const uint32_t framesBefore = gData.frameCounter;
    int fullFrames = 0;
    // 60 frames of 0.05 s make 3 s, well past the first period of 2 s and well short of the second
    // at 4 s, so rounding cannot change the count.
    for (int i = 0; i < 60; ++i) {
        gCalls.clear();
        Frame(0.05);    // 40 measured frames of 0.05 s make one 2 s period
        // A blocked frame calls none of the recorders, so an empty list marks it.
        fullFrames += gCalls.empty() ? 0 : 1;
    }
    EXPECT_EQ(fullFrames, 1);
    EXPECT_EQ(gData.frameCounter - framesBefore, 1u);

    ASSERT_TRUE(console.Run("SetBlockFrame 0"));
    gCalls.clear();
    Frame(0.05);
    Frame(0.05);
    // One full frame from the blocked run and the two just now make 3.
    EXPECT_EQ(gData.frameCounter - framesBefore, 3u) << "a period of 0 runs every frame";
    ASSERT_TRUE(console.Run("SetBlockFrame"));
    EXPECT_EQ(gData.blockFrameMode, 0);
}

TEST_F(FrameLoopTest, FrameTimesRecordTheSimulationAndTheDrawingApartWhileOn)
{
    ScopedPaths paths;
    TempFolder folder;
    ScopedPaths::Set(kPathOutput, folder.Path().c_str());
    // These are real sleeps, because the record measures real time and not the simulated timer.
    // The two lengths lie far apart so that simulation and drawing can be told from each other.
    gUpdateSleep = std::chrono::milliseconds(4);
    gDrawSleep = std::chrono::milliseconds(30);
    Frame(0.02);
    ASSERT_TRUE(console.Run("FrameTimes on"));
    for (int i = 0; i < 3; ++i)
        Frame(0.02);
    ASSERT_TRUE(console.Run("FrameTimes off"));
    Frame(0.02);
    // Five frames ran, but the first came before "on" and the last after "off".
    EXPECT_EQ(GetFrameTimes().Count(), 3u) << "only the frames while on";
    ASSERT_TRUE(console.Run("WriteFrameTimes times.txt"));
    const std::string line = TempFolder::Read(folder / "times.txt");
    unsigned frames = 0;
    double simulation = 0.0, simulation99 = 0.0, drawing = 0.0, drawing99 = 0.0;
    // sscanf returns the number of values it read, so 5 means that the line had the expected form
    // up to the last number.
    ASSERT_EQ(std::sscanf(line.c_str(), "frames %u simulation median %lf p99 %lf drawing median %lf p99 %lf\n", &frames,
                          &simulation, &simulation99, &drawing, &drawing99),
              5)
        << line;
    EXPECT_EQ(frames, 3u);
    EXPECT_GE(simulation, 4.0);
    // A sleep lasts at least the time asked for, so the lower bounds hold on a busy machine. With
    // the drawing counted in, the simulation would come to 34 ms or more.
    EXPECT_LT(simulation, 30.0) << "the drawing is not part of the simulation";
    EXPECT_GE(drawing, 30.0);
    EXPECT_LE(simulation, simulation99);
    EXPECT_LE(drawing, drawing99);

    ASSERT_TRUE(console.Run("FrameTimes on"));
    EXPECT_EQ(GetFrameTimes().Count(), 0u) << "on forgets the frames recorded";
    for (const char* line : {"FrameTimes", "FrameTimes 1", "WriteFrameTimes", "WriteFrameTimes ../up.txt",
                             "WriteFrameTimes sub/x.txt"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(console.Run(line));
    }
}

TEST(FrameTimesTest, PercentilesTakeTheNearestRank)
{
    struct Case {
        std::vector<float> values;
        double fraction;
        double expected;
    };
    // The rank is the fraction times the count, rounded up and at least 1: 0.5 of 4 values is rank
    // 2, and 0.0 becomes rank 1. The values are out of order, so the function has to sort them
    // itself, and an empty list gives 0.
    const Case cases[] = {
        {{}, 0.5, 0.0},
        {{7.0f}, 0.99, 7.0},
        {{4.0f, 1.0f, 3.0f, 2.0f}, 0.5, 2.0},
        {{4.0f, 1.0f, 3.0f, 2.0f}, 0.0, 1.0},
        {{4.0f, 1.0f, 3.0f, 2.0f}, 1.0, 4.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NearestRankPercentile(c.values, c.fraction), c.expected) << c.fraction;
    // Of 200 values 1..200 the 99th percentile is the 198th; one slow frame in a hundred shows.
    std::vector<float> hundreds;
    // Filled downwards, so that reading by position without sorting would give the wrong value.
    for (int i = 200; i >= 1; --i)
        hundreds.push_back(static_cast<float>(i));
    EXPECT_DOUBLE_EQ(NearestRankPercentile(hundreds, 0.99), 198.0);
    EXPECT_DOUBLE_EQ(NearestRankPercentile(hundreds, 0.5), 100.0);
}

TEST(FrameTimesTest, AFullRecordKeepsTheLatestFrames)
{
    FrameTimes times;
    times.Add(1.0, 1.0);
    EXPECT_EQ(times.Count(), 0u) << "off by default";
    times.Start();
    for (size_t i = 0; i < FrameTimes::kMostFrames; ++i)
        times.Add(1.0, 1.0);
    // Half the record plus one: 108001 new frames overwrite the oldest and leave 107999 old ones.
    // The median is rank 108000, the first of the new values, so 9.00 and 2.00 appear only if the
    // latest frames were kept.
    for (size_t i = 0; i < FrameTimes::kMostFrames / 2 + 1; ++i)
        times.Add(9.0, 2.0);
    EXPECT_EQ(times.Count(), FrameTimes::kMostFrames);
    EXPECT_EQ(times.Summary(), "frames 216000 simulation median 9.00 p99 9.00 drawing median 2.00 p99 2.00");
}
