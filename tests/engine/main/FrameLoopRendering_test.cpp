/*
 * Runs whole frames against the null renderer and reads its log to check the order of the calls
 * and the rectangles drawn. The null renderer and a sound manager that writes into the same log go
 * into their slots before InitEngine, which keeps them. Each frame moves the simulated timer by
 * 0.02 s and runs the main loop once.
 */
#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/main/FrameLoop.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/RenderCommands.h"
#include "tests/engine/main/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

// The sound manager's frame start, written into the renderer's log to show where it falls.
class NotingSound : public SoundManager_Z {
public:
    // Writing into the renderer's own log puts the sound call in sequence with the render calls,
    // so one list shows the order of both.
    void InitFrame() override
    {
        if (auto* renderer = dynamic_cast<NullRenderer_Z*>(gData.renderer))
            renderer->GetLog().Note("InitFrame");
    }
};

class HeadlessRun : public EngineTest {
protected:
    NullRenderer_Z* renderer = nullptr;

    void SetUp() override
    {
        EngineTest::SetUp();
        // Install also initialises the renderer, which is the single entry expected in frame 0. A
        // second Init from InitEngine would add another.
        ASSERT_TRUE(NullRenderer_Z::Install(1280, 720));
        renderer = static_cast<NullRenderer_Z*>(gData.renderer);
        gData.soundManager = new NotingSound();
        InitEngine();
        GetFrameClock().StartClock();
    }

    void Frame()
    {
        FakeTimer::now += 0.02;
        _CoreMainLoop();
    }
};

} // namespace

TEST_F(HeadlessRun, EveryFrameRunsTheRendererCallsInOrder)
{
    EXPECT_EQ(gData.renderer, renderer) << "the null back end keeps its slot";
    EXPECT_EQ(renderer->GetLog().GetFrame(0).entries.size(), 1u) << "one Init only, before the frames";
    for (int i = 0; i < 3; ++i)
        Frame();
    ASSERT_EQ(renderer->GetFrameCount(), 3u);
    const RenderLog& log = renderer->GetLog();
    for (uint32_t frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        const Lines lines = log.FrameLines(frame);
        // Stops here on a wrong count, because the lines below index up to 7.
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[0], "BeginRender");
        EXPECT_EQ(lines[1], "InitFrame");
        // Only the start of the line is compared, as the rest holds a time step.
        EXPECT_EQ(lines[2].rfind("Draw dt=", 0), 0u);
        EXPECT_EQ(lines[3], "viewport 0 (0,0,1280,720)");
        EXPECT_EQ(lines[4], "viewport 4 (0,0,1280,720)");
        EXPECT_EQ(lines[5].rfind("EndRender dt=", 0), 0u);
        EXPECT_EQ(lines[6], "present");
        EXPECT_EQ(lines[7].rfind("WaitForRetrace dt=", 0), 0u);
    }
}

TEST_F(HeadlessRun, SplitTypeTwoDrawsBothHalves)
{
    RegisterRenderCommands(*console);
    ASSERT_TRUE(console.Run("SetSplitType 2"));
    Frame();
    const Lines lines = renderer->GetLog().LastFrameLines();
    // Two halves of 639 columns leave a gap of two in the middle: 639 + 2 + 639 = 1280, so the
    // right half starts at 641.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "viewport 0 (0,0,639,720)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "viewport 1 (641,0,639,720)"), lines.end());
}
