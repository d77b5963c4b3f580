#pragma once

#include "engine/kernel/FrameClock.h"
#include "engine/kernel/Globals.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/EngineStartup.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

/// A simulated platform timer: request 5 answers now, which tests move by hand.
struct FakeTimer {
    static inline double now = 0.0;
    static inline int resumes = 0;
    static double Query(int request)
    {
        if (request == FrameClock::kTimerResume)
            ++resumes;
        return request == FrameClock::kTimerElapsed ? now : 0.0;
    }
};

/// Thrown by the exit hook so that a test sees a fatal start-up failure without ending.
struct FatalExit {
    int code;
};

/// A console in gData, the "-I" command line, hooks on the simulated timer and a throwing exit,
/// and every clock field of gData put back afterwards. The kernel is shut down at teardown, so
/// every slot is null again for the next test.
class EngineTest : public ::testing::Test {
protected:
    TestConsole console;
    EngineHooks hooks;

    void SetUp() override
    {
        FakeTimer::now = 100.0;
        FakeTimer::resumes = 0;
        gData.ParseCommandLine("-I");
        hooks.queryTimer = &FakeTimer::Query;
        hooks.exitProcess = [](int code) { throw FatalExit{code}; };
        SetEngineHooks(hooks);
    }

    void TearDown() override
    {
        CloseEngine();
        SetEngineHooks(EngineHooks{});
        gData.ParseCommandLine("");
        gData.exitRequest = saved.exitRequest;
        gData.endPauseRequest = saved.endPauseRequest;
        gData.blockFrameMode = saved.blockFrameMode;
        gData.blockFrameCountdown = saved.blockFrameCountdown;
        gData.blockFramePeriod = saved.blockFramePeriod;
        gData.timeFactor = saved.timeFactor;
        gData.framesPerUpdate = saved.framesPerUpdate;
        gData.frameCounter = saved.frameCounter;
        gData.totalTime = saved.totalTime;
        gData.frameTime = saved.frameTime;
        gData.clockPaused = saved.clockPaused;
        gData.timeBase = saved.timeBase;
        gData.buildFlags = saved.buildFlags;
    }

    /// Installs changed hooks (keeps the simulated timer and the throwing exit).
    void UseHooks() { SetEngineHooks(hooks); }

private:
    struct Saved {
        uint8_t exitRequest = gData.exitRequest;
        uint8_t endPauseRequest = gData.endPauseRequest;
        uint8_t blockFrameMode = gData.blockFrameMode;
        float blockFrameCountdown = gData.blockFrameCountdown;
        float blockFramePeriod = gData.blockFramePeriod;
        float timeFactor = gData.timeFactor;
        float framesPerUpdate = gData.framesPerUpdate;
        uint32_t frameCounter = gData.frameCounter;
        float totalTime = gData.totalTime;
        float frameTime = gData.frameTime;
        uint8_t clockPaused = gData.clockPaused;
        double timeBase = gData.timeBase;
        uint32_t buildFlags = gData.buildFlags;
    } saved;
};
