/*
 * Drives starting, pausing, stepping and stopping of a generated world with lambdas in place of
 * the thread start, the thread wait and the sleeps, so a test decides when generation advances. A
 * request stores a view in the world and a pending state in both contexts; GenerationStep, called
 * by hand, takes them into the thread context and counts a decor step. InitAroundCamera waits on
 * that count, and Stop resets what the steps left behind. A test that scripts the start also
 * scripts the wait before it calls Stop.
 */
#include "tests/worldgen/terrain/TestPrimitive.h"
#include "tests/worldgen/terrain/GenerationWorld.h"
#include "worldgen/terrain/BlockerBoxes.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The thread context's generationState is left out on purpose: it changes only when a generation
// step takes the pending state over, while a request sets the other three at once.
void ExpectStates(GenWorldTerrain_Z& world, uint8_t state)
{
    EXPECT_EQ(world.ThreadContext().pendingState, state);
    EXPECT_EQ(world.MainContext().generationState, state);
    EXPECT_EQ(world.MainContext().pendingState, state);
}

} // namespace

// Three start calls in a row must lead to one thread start and one rule reload. ThreadStarted
// stays false because the scripted start runs no step, and the first step is what sets it.
TEST(GenWorldGenerationControl, StartPausedStartsTheThreadOnceInState7AndResumeAsksForThreeDecorSteps)
{
    GenerationWorld w;
    GenWorldTerrain_Z& world = *w.world;
    int starts = 0;
    world.SetThreadStart([&] { return ++starts > 0; });
    world.StartPaused();
    world.EnsureStarted();
    world.StartPaused();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(world.Kind(), 1);
    EXPECT_TRUE(world.GenerationRequested());
    EXPECT_FALSE(world.ThreadStarted());
    EXPECT_EQ(world.ThreadContext().Meshes().RuleReloads(), 1);
    ExpectStates(world, GenWorldContext::kStatePaused);

    // Resume asks for three steps beyond the current count, so 40 gives 43.
    world.ThreadContext().decorStepCount = 40;
    world.Resume();
    ExpectStates(world, GenWorldContext::kStateGenerate);
    EXPECT_EQ(world.ThreadContext().requestedDecorStepCount.load(), 43u);
    world.SetThreadWait([] { return Thread_Z::kWaitEnded; });
    world.Stop();
}

// The target is the first argument and the eye the second: from x = 0 towards x = 100 the unit
// direction is +1 along x. Swapped arguments would turn the sign.
TEST(GenWorldGenerationControl, CameraRequestsBuildTheViewFromTheEyeTowardsTheTarget)
{
    GenerationWorld w;
    GenWorldTerrain_Z& world = *w.world;
    world.ThreadContext().decorStepCount = 7;
    world.RequestAroundCamera({100.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 0.0f});
    ExpectStates(world, GenWorldContext::kStateGenerate);
    const ViewVolume& view = world.GenerationView();
    EXPECT_FLOAT_EQ(view.eye.y, 10.0f);
    EXPECT_FLOAT_EQ(view.direction.x, 1.0f);
    EXPECT_FLOAT_EQ(view.farDistance, GenWorldTerrain_Z::kGenerationFar);
    EXPECT_FLOAT_EQ(view.cullingFar, GenWorldTerrain_Z::kGenerationFar);
    EXPECT_FLOAT_EQ(view.nearDistance, 1.0f);
    EXPECT_FLOAT_EQ(view.pixelAngleX, 1.1f);
    EXPECT_EQ(world.ThreadContext().refreshFlag, 1);
    EXPECT_EQ(world.MainContext().refreshFlag, 1);
    EXPECT_EQ(world.ThreadContext().requestedDecorStepCount.load(), 10u);

    // With the count at 20 a normal request would ask for 23. The paused one leaves the earlier 10
    // = 7 + 3 alone, though it still replaces the view.
    world.ThreadContext().decorStepCount = 20;
    world.RequestPaused({0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 0.0f});
    ExpectStates(world, GenWorldContext::kStatePaused);
    EXPECT_EQ(world.ThreadContext().requestedDecorStepCount.load(), 10u);
    EXPECT_FLOAT_EQ(world.GenerationView().direction.z, 1.0f);
}

// The request and the daylight are set on the main side first, as the step copies them when it
// begins. It also consumes the refresh flag, which the request had set to 1.
TEST(GenWorldGenerationControl, AGenerationStepTakesTheViewTheStateAndTheDaylightThenStepsTheThreadContext)
{
    GenerationWorld w;
    GenWorldTerrain_Z& world = *w.world;
    world.MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    world.RequestAroundCamera({0.0f, 0.0f, 100.0f}, {30.0f, 5.0f, 40.0f});
    world.MainContext().light.daylight.skyBrightness = 3.5f;
    world.MainContext().light.lightDirection = {0.6f, -0.8f, 0.0f};
    EXPECT_EQ(world.GenerationStep(), 1u);
    GenWorldContext& context = world.ThreadContext();
    EXPECT_TRUE(world.ThreadStarted());
    EXPECT_EQ(context.generationState, GenWorldContext::kStateGenerate);
    EXPECT_FLOAT_EQ(context.Focus().x, 30.0f);
    EXPECT_FLOAT_EQ(context.secondFocus.z, 40.0f);
    EXPECT_FLOAT_EQ(context.view.eye.y, 5.0f);
    EXPECT_FLOAT_EQ(context.light.daylight.skyBrightness, 3.5f);
    EXPECT_FLOAT_EQ(context.TowardLight().x, -0.6f) << "the sky dome of the drawn context turns its sun with it";
    EXPECT_EQ(context.refreshFlag, 0);
    EXPECT_EQ(context.decorStepCount.load(), 1u);
    EXPECT_EQ(context.stepsDone, 1);
    EXPECT_EQ(context.stepsLeft, 0);
    // The step's reach, as the logs read it: the focus, and every form's window on the eye's tile.
    const GenWorldTerrain_Z::StepReach reach = world.LastStepReach();
    EXPECT_EQ(reach.steps, 1u);
    EXPECT_FLOAT_EQ(reach.focus.x, 30.0f);
    ASSERT_EQ(reach.forms.size(), context.FormList().GetCount());
    ASSERT_FALSE(reach.forms.empty());
    for (const GenWorldTerrain_Z::StepReach::FormWindow& form : reach.forms) {
        SCOPED_TRACE(form.form);
        ASSERT_GT(form.tileSize, 0.0f);
        // Windows are whole tile numbers rounded down: with a tile of 16 units, the eye at x = 30,
        // z = 40 would give 1 and 2.
        EXPECT_EQ(form.windowX, static_cast<int32_t>(std::floor(30.0f / form.tileSize)));
        EXPECT_EQ(form.windowZ, static_cast<int32_t>(std::floor(40.0f / form.tileSize)));
    }
    // Every step is a busy one: past ten in a row the thread yields once per step.
    for (int i = 0; i < 10; ++i)
        world.GenerationStep();
    EXPECT_TRUE(world.BusyOverflow());
    // The step above and the ten of the loop make 11, the first count past ten, hence exactly one
    // sleep.
    EXPECT_EQ(world.BusySteps(), 11);
    EXPECT_EQ(w.sleeps, 1);
    world.Stop();
}

// Without a started thread there is nothing to wait for, but the blocker boxes and the occlusion
// cells must still be reset; both are filled beforehand so that the reset shows.
TEST(GenWorldGenerationControl, StopOnAWorldNeverStartedOnlyResetsTheContextsAndTheProcessLists)
{
    GenerationWorld w;
    GenWorldTerrain_Z& world = *w.world;
    int waits = 0;
    world.SetThreadWait([&] { return ++waits, Thread_Z::kWaitEnded; });
    BlockerBoxes::Instance().SetBoxes(std::vector<BlockerBox>(1));
    world.ThreadContext().Occlusion().CellAt(5) = {0.5f, 1, 2};
    world.Stop();
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(world.Kind(), 0);
    EXPECT_TRUE(BlockerBoxes::Instance().Boxes().empty());
    EXPECT_EQ(world.ThreadContext().Occlusion().CellAt(5).a, AGW_Occlusion::kUnknown);
}

// A thread blocked on a full queue could never end, so Stop empties the queues after each wait
// that times out. The wait here times out twice and ends on the third call.
TEST(GenWorldGenerationControl, StopDrainsTheQueuesBetweenWaitsForAThreadThatDoesNotEnd)
{
    GenerationWorld w;
    GenWorldTerrain_Z& world = *w.world;
    world.SetThreadStart([] { return true; });
    world.StartPaused();
    DrawCommandQueue& draws = world.ThreadContext().DrawQueue();
    TestPrimitive primitive(0, 0.0f);
    draws.PostCreate(*primitive);
    ASSERT_EQ(draws.CommandCount(), 1);
    int waits = 0;
    // 99 is neither the empty count nor the one posted command, so the check below also fails if
    // no second wait happens.
    uint16_t commandsAtSecondWait = 99;
    world.SetThreadWait([&] {
        if (++waits == 2)
            commandsAtSecondWait = draws.CommandCount();
        return waits < 3 ? Thread_Z::kWaitTimedOut : Thread_Z::kWaitEnded;
    });
    world.Stop();
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(commandsAtSecondWait, 0);
    ExpectStates(world, GenWorldContext::kStateStopped);
    EXPECT_EQ(world.Kind(), 0);
}

TEST(GenWorldGenerationControl, InitAroundCameraOnALiveWorldWaitsForThreeMoreQuietDecorSteps)
{
    GenerationWorld w;
    GenWorldTerrain_Z& world = *w.world;
    world.MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    GenWorldContext& context = world.ThreadContext();
    // Three steps on from 0xFFFFFFFE is 1, so a plain greater-or-equal test would end the wait at
    // once. The third sleep reaches 1 but reports 5 items, and only the fourth, with none, ends
    // it.
    context.decorStepCount = 0xFFFFFFFEu;     // the counts wrap during the wait
    world.SetWaitSleep([&] {
        ++w.sleeps;
        context.decorStepCount.fetch_add(1);
        context.lastDecorItemCount = w.sleeps == 3 ? 5u : 0u;
    });
    EXPECT_TRUE(world.InitAroundCamera({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(w.sleeps, 4);
    EXPECT_FALSE(world.GenerationRequested());
    world.Stop();
}

// The decor count never moves here, so only the limit on rounds ends the wait, and the call
// reports false instead of hanging.
TEST(GenWorldGenerationControl, InitAroundCameraReportsAThreadThatNeverCatchesUp)
{
    GenerationWorld w;
    GenWorldTerrain_Z& world = *w.world;
    world.MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(world.InitAroundCamera({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(w.sleeps, GenWorldTerrain_Z::kInitWaitRounds);
    world.Stop();
}

// On a first start the main context has to wait for the thread's first step; then it runs a pass
// of its own at the eye, which gives it a focus and one decor step.
TEST(GenWorldGenerationControl, FirstInitAroundCameraStartsTheThreadAndBringsTheMainContextToTheEye)
{
    GenerationWorld w;
    GenWorldTerrain_Z& world = *w.world;
    world.SetThreadStart([] { return true; });
    // The thread's first step arrives after two waits.
    world.SetWaitSleep([&] {
        if (++w.sleeps == 2)
            world.GenerationStep();
    });
    EXPECT_TRUE(world.InitAroundCamera({0.0f, 0.0f, 10.0f}, {70.0f, 2.0f, -30.0f}));
    EXPECT_EQ(w.sleeps, 2);
    EXPECT_EQ(world.Kind(), 1);
    GenWorldContext& main = world.MainContext();
    EXPECT_TRUE(main.FirstPassDone());
    EXPECT_FLOAT_EQ(main.Focus().x, 70.0f);
    EXPECT_EQ(main.decorStepCount.load(), 1u);
    world.SetThreadWait([] { return Thread_Z::kWaitEnded; });
    world.Stop();
}

TEST(GenWorldGenerationControl, HandOverPredictsThreeFramesAheadAndResetsOnAJump)
{
    GenerationWorld w;
    GenWorldTerrain_Z& world = *w.world;
    const float shape[4] = {1.0f, 0.75f, 0.01f, 0.01f};
    ViewVolume camera;
    // Each call is one frame: the camera moves to the eye without turning, and the world compares
    // it with the previous frame's eye.
    auto frameAt = [&](const Vec3f& eye) {
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(eye);
        BuildFrustum(camera, matrix, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 1000.0f, -1.0f);
        world.HandOverCamera(camera, shape);
    };
    frameAt({0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(world.EyeVelocity().Length(), 0.0f);
    // The generation view has its own far distance, not the camera's 1000, while its vertical
    // tangent comes from the second shape value.
    EXPECT_FLOAT_EQ(world.GenerationView().farDistance, 50000.0f);
    EXPECT_FLOAT_EQ(world.GenerationView().tangentY, 0.75f);

    // A small move: the velocity moves 1 - 1/1.05 of the way towards it.
    frameAt({10.0f, 0.0f, 0.0f});
    // The move of 10 gives a velocity of about 0.476, so the predicted eye lies near 10 + 3 *
    // 0.476 = 11.43. The main context's focus follows this predicted eye, not the camera.
    const float fraction = world.EyeVelocity().x / 10.0f;
    EXPECT_NEAR(fraction, 1.0f - 1.0f / 1.05f, 1e-4f);
    EXPECT_FLOAT_EQ(world.GenerationView().eye.x, 10.0f + 3.0f * world.EyeVelocity().x);
    EXPECT_FLOAT_EQ(world.MainContext().Focus().x, world.GenerationView().eye.x);

    // A move no longer than the velocity is taken as it is.
    frameAt({10.1f, 0.0f, 0.0f});
    // The step of 0.1 is below the velocity of 0.476, so it replaces it without smoothing; the
    // tolerance covers the rounding of 10.1 - 10.
    EXPECT_NEAR(world.EyeVelocity().x, 0.1f, 1e-5f);

    // A jump of more than 20 units: no prediction.
    frameAt({40.2f, 0.0f, 0.0f});
    // The eye moved 30.1 units, past the limit of 20. Keeping a velocity here would throw the view
    // well beyond the new place.
    EXPECT_FLOAT_EQ(world.EyeVelocity().Length(), 0.0f);
    EXPECT_FLOAT_EQ(world.GenerationView().eye.x, 40.2f);
}
