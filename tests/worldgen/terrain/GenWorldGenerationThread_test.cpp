#include "tests/worldgen/terrain/GenerationWorld.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <gtest/gtest.h>

#include <thread>

// The generation thread for real: every wait yields instead of sleeping.
TEST(GenWorldGenerationThread, APausedThreadWaitsThroughARequestAndResumeRunsItOnTheRequestedView)
{
    GenerationWorld w;
    GenWorldTerrain_Z& world = *w.world;
    world.SetWaitSleep([] { std::this_thread::yield(); });
    world.ThreadContext().pauseSleep = [] { std::this_thread::yield(); };
    world.StartPaused();
    world.RequestPaused({0.0f, 0.0f, 500.0f}, {120.0f, 8.0f, -60.0f});
    for (int i = 0; i < 100; ++i)
        std::this_thread::yield();
    EXPECT_FALSE(world.ThreadStarted());

    world.Resume();
    world.WaitThreadStarted();
    EXPECT_FALSE(world.GenerationRequested());
    // The thread context's view is the paused request's, taken under the lock.
    {
        std::lock_guard<std::mutex> hold(world.GenerationLock());
        EXPECT_FLOAT_EQ(world.GenerationView().eye.x, 120.0f);
    }
    // The main thread reads the step's reach while the thread may be writing it.
    const uint32_t stepsSeen = world.LastStepReach().steps;
    world.Stop();
    EXPECT_FALSE(world.GenerationThread().IsRunning());
    GenWorldContext& context = world.ThreadContext();
    EXPECT_TRUE(context.FirstPassDone());
    EXPECT_FLOAT_EQ(context.Focus().x, 120.0f);
    EXPECT_GT(context.decorStepCount.load(), 0u);
    const GenWorldTerrain_Z::StepReach reach = world.LastStepReach();
    EXPECT_GE(reach.steps, stepsSeen);
    EXPECT_EQ(reach.steps, context.decorStepCount.load()) << "one reach per step";
    EXPECT_FLOAT_EQ(reach.focus.x, 120.0f);
}

TEST(GenWorldGenerationThread, StopEndsAThreadThatIsStillPaused)
{
    GenerationWorld w;
    GenWorldTerrain_Z& world = *w.world;
    world.SetWaitSleep([] { std::this_thread::yield(); });
    world.StartPaused();
    world.Stop();
    EXPECT_FALSE(world.GenerationThread().IsRunning());
    EXPECT_FALSE(world.ThreadContext().FirstPassDone());
}

TEST(GenWorldGenerationThread, InitAroundCameraWaitsForTheLiveThreadsDecor)
{
    GenerationWorld w;
    GenWorldTerrain_Z& world = *w.world;
    world.SetWaitSleep([] { std::this_thread::yield(); });
    ASSERT_TRUE(world.InitAroundCamera({0.0f, 0.0f, 100.0f}, {0.0f, 0.0f, 0.0f}));
    world.Resume();
    // Each wait lasts until the thread has finished another decor step (or long enough to tell).
    GenWorldContext& context = world.ThreadContext();
    world.SetWaitSleep([&] {
        const uint32_t seen = context.decorStepCount.load();
        for (int i = 0; i < 1000000 && context.decorStepCount.load() == seen; ++i)
            std::this_thread::yield();
    });
    EXPECT_TRUE(world.InitAroundCamera({0.0f, 0.0f, 100.0f}, {300.0f, 0.0f, 0.0f}));
    world.Stop();
}
