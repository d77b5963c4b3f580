#include "engine/main/FrameLoop.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/SaveGame_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "tests/engine/main/EngineFixture.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;

class RecordingRenderer : public Renderer_Z {
public:
    void BeginRender() override { gCalls.push_back("BeginRender"); }
    void Draw(float) override { gCalls.push_back("Draw"); }
    void EndRender(float dt) override
    {
        gCalls.push_back("EndRender");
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
    void Update(float) override { gCalls.push_back("Game.Update"); }
    void EndFrame() override { gCalls.push_back("Game.EndFrame"); }
};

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

    void TearDown() override
    {
        EngineTest::TearDown();
        gModule = nullptr;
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
    Frame(0.0);
    EXPECT_FLOAT_EQ(GetFrameClock().delta, FrameClock::kLowest60);
    Frame(5.0);
    EXPECT_FLOAT_EQ(GetFrameClock().delta, FrameClock::kLongestStep);
    Frame(0.0);
    EXPECT_FLOAT_EQ(renderer->endRenderSteps.back(), FrameClock::kLongestStep);
}

TEST_F(FrameLoopTest, UnPauseWithoutAPauseGivesTheFrameTailTheShortStep)
{
    Frame(0.02);
    ASSERT_TRUE(console.Run("UnPause"));
    const float totalBefore = gData.totalTime;
    Frame(0.02);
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
    EXPECT_FLOAT_EQ(gData.blockFramePeriod, 2.0f);
    EXPECT_FLOAT_EQ(gData.blockFrameCountdown, 2.0f);
    const uint32_t framesBefore = gData.frameCounter;
    int fullFrames = 0;
    for (int i = 0; i < 60; ++i) {
        gCalls.clear();
        Frame(0.05);    // 40 measured frames of 0.05 s make one 2 s period
        fullFrames += gCalls.empty() ? 0 : 1;
    }
    EXPECT_EQ(fullFrames, 1);
    EXPECT_EQ(gData.frameCounter - framesBefore, 1u);

    ASSERT_TRUE(console.Run("SetBlockFrame 0"));
    gCalls.clear();
    Frame(0.05);
    Frame(0.05);
    EXPECT_EQ(gData.frameCounter - framesBefore, 3u) << "a period of 0 runs every frame";
    ASSERT_TRUE(console.Run("SetBlockFrame"));
    EXPECT_EQ(gData.blockFrameMode, 0);
}
