/*
 * Checks a clock that turns timer readings into a bounded frame time and keeps its state in a
 * Globals object. The timer callback reads gNow and counts resumes in gResumes, both reset by
 * SetUp before the clock starts. Measure advances gNow and returns the clamped result, and a
 * frames-per-update setting replaces real time with fixed steps.
 */
#include "engine/kernel/FrameClock.h"

#include "engine/kernel/Globals.h"

#include <gtest/gtest.h>

namespace {

double gNow = 0.0;
int gResumes = 0;

double Timer(int request)
{
    if (request == FrameClock::kTimerResume)
        ++gResumes;
    return request == FrameClock::kTimerElapsed ? gNow : 0.0;
}

class FrameClockTest : public ::testing::Test {
protected:
    // Declared before clock, which is built from it and sees the settings the tests change here.
    Globals data;
    FrameClock clock{data, &Timer};

    void SetUp() override
    {
        gNow = 10.0;
        gResumes = 0;
        clock.StartClock();
    }

    // One measurement after seconds of real time.
    float Measure(double seconds, float rendererTime = -1.0f)
    {
        // The default rendererTime of -1 means that there is no renderer measure, so the timer is
        // used.
        gNow += seconds;
        clock.GetDeltaTime(rendererTime);
        return clock.GetClampedFrameTime();
    }
};

} // namespace

TEST_F(FrameClockTest, StartResumesAPausedTimerOnce)
{
    EXPECT_EQ(gResumes, 1);
    EXPECT_EQ(data.clockPaused, 0);
    EXPECT_FLOAT_EQ(data.frameTime, 0.02f);
    EXPECT_DOUBLE_EQ(data.timeBase, 10.0);
    // The clock is no longer paused, so a second start must not resume the timer again.
    clock.StartClock();
    EXPECT_EQ(gResumes, 1);
}

TEST_F(FrameClockTest, RealTimeIsClampedToTheFrameBounds)
{
    struct Case {
        double seconds;
        float timeFactor;
        bool fiftyHertz;
        float expected;
    };
    // Time is scaled by the factor: 0.01 * 4.99 = 0.0499. The lower bound depends on the 50 Hz
    // flag.
    const Case cases[] = {
        {0.0, 1.0f, false, FrameClock::kLowest60},      // two readings in one tick: never 0
        {5.0, 1.0f, false, FrameClock::kLongestStep},   // a stall
        {0.02, 1.0f, false, 0.02f},
        {0.01, 4.99f, false, 0.0499f},
        {0.001, 1.0f, true, FrameClock::kLowest50},
        {0.0, 1.0f, true, FrameClock::kLowest50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        data.timeFactor = c.timeFactor;
        data.buildFlags = c.fiftyHertz ? FrameClock::kBuildFlag50Hz : 0u;
        EXPECT_NEAR(Measure(c.seconds), c.expected, 1e-6f);
    }
}

TEST_F(FrameClockTest, ARendererMeasureReplacesTheTimer)
{
    EXPECT_FLOAT_EQ(Measure(1.0, 0.025f), 0.025f);
    // The time base still advances, so the second that passed is not counted again by a later
    // timer reading.
    EXPECT_DOUBLE_EQ(data.timeBase, 11.0);
}

TEST_F(FrameClockTest, FramesPerUpdateSimulatesFixedStepsWhateverRealTimePassed)
{
    clock.ResetTime(2.0f);
    EXPECT_NEAR(Measure(5.0), 2.0f / 60.0f, 1e-6f);
    EXPECT_NEAR(Measure(0.0), 2.0f / 60.0f, 1e-6f);
    EXPECT_NEAR(clock.GetFixedStep(), 2.0f / 60.0f, 1e-6f);
    clock.ResetTime(6.0f);
    // Six frames at 60 Hz would be 0.1 seconds, more than the longest step.
    EXPECT_FLOAT_EQ(Measure(0.0), FrameClock::kLongestStep) << "the clamp still applies";
    data.buildFlags = FrameClock::kBuildFlag50Hz;
    clock.ResetTime(1.0f);
    EXPECT_NEAR(Measure(0.0), 0.02f, 1e-6f);
}

TEST_F(FrameClockTest, BlockFrameModeMeasuresRealTimeEvenWithFramesPerUpdate)
{
    clock.ResetTime(2.0f);
    data.blockFrameMode = 1;
    EXPECT_NEAR(Measure(0.05), 0.05f, 1e-6f);
    EXPECT_NEAR(clock.GetFixedStep(), 2.0f / 60.0f, 1e-6f);
}
