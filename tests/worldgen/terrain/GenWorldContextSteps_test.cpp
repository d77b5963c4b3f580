/*
 * Drives a generation context through its start, jump, step, decor pass, refresh and reset, and
 * reads counters and stamps to see what the calls did. The forms sit in one list, and the stamps
 * left by a loop give its visiting order. Switches for forms and decor, a pause state and a
 * refresh flag decide whether a call does work; replaceable sleep and timer callbacks let the
 * tests run without real time.
 */
#include "tests/worldgen/terrain/TerrainContexts.h"

#include <algorithm>
#include <string>

namespace {

std::vector<std::string> FormNamesOf(GenWorldContext& context)
{
    std::vector<std::string> names;
    for (AGW_TerraForms* form : context.FormList())
        names.emplace_back(form->ClassName());
    return names;
}

// The forms in the order of their last visit stamps.
std::vector<std::string> VisitOrderOf(GenWorldContext& context)
{
    // Copies the pointers so that sorting leaves the context's own list alone. std::sort keeps no
    // order among equal stamps, so the result is dependable just when the forms' stamps differ.
    std::vector<AGW_TerraForms*> forms;
    for (AGW_TerraForms* form : context.FormList())
        forms.push_back(form);
    std::sort(forms.begin(), forms.end(),
              [](const AGW_TerraForms* a, const AGW_TerraForms* b) { return a->LastVisit() < b->LastVisit(); });
    std::vector<std::string> names;
    for (const AGW_TerraForms* form : forms)
        names.emplace_back(form->ClassName());
    return names;
}

const std::vector<std::string> kFormOrder = {"AGW_TerraRoad", "AGW_TerraBigLake", "AGW_Gulches", "AGW_TerraFlat",
                                             "AGW_WorkBumps"};

} // namespace

TEST(GenWorldContextSteps, StartRegistersTheFiveFormsAndEveryLoopVisitsThemInThatOrder)
{
    TerrainWorld world;
    GenWorldContext& context = *world.context;
    EXPECT_EQ(FormNamesOf(context), kFormOrder);
    EXPECT_EQ(context.DecorCounter(), GenWorldContext::kStartDecorCounter);
    EXPECT_FALSE(context.FirstPassDone());
    for (void (GenWorldContext::*loop)() : {&GenWorldContext::StepForms, &GenWorldContext::BuildAllForms,
                                            &GenWorldContext::ReleaseAllForms, &GenWorldContext::ResetForms}) {
        (context.*loop)();
        EXPECT_EQ(VisitOrderOf(context), kFormOrder);
    }
    // Starting again keeps five forms, not ten.
    context.Start();
    EXPECT_EQ(context.FormList().GetCount(), 5u);
}

TEST(GenWorldContextSteps, JumpToBuildsEveryTileAndSetsTheFirstPassEvenWithoutForms)
{
    TerrainWorld world;
    GenWorldContext& context = *world.context;
    context.JumpTo({100.0f, 0.0f, -50.0f});
    EXPECT_TRUE(context.FirstPassDone());
    EXPECT_FLOAT_EQ(context.PriorityThreshold(), 40.0f);
    EXPECT_FLOAT_EQ(context.RunningMinimum(), 40.0f);
    EXPECT_FLOAT_EQ(context.Focus().x, 100.0f);
    EXPECT_GT(context.Road().TilesBuilt(), 0);
    EXPECT_EQ(context.Road().TileWindow().PendingJobs(), 0);
    EXPECT_TRUE(context.Trees().Window().valid);
    EXPECT_TRUE(context.Trees().LastEager());

    TerrainWorld quiet;
    quiet.context->SetFormsEnabled(false);
    quiet.context->SetDecorEnabled(false);
    // With forms and decor both off, the jump still marks the first pass done, but builds no road
    // tile and gives the bushes no eager update.
    quiet.context->JumpTo({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(quiet.context->FirstPassDone());
    EXPECT_EQ(quiet.context->Road().TilesBuilt(), 0);
    EXPECT_FALSE(quiet.context->Bushes().LastEager());
}

TEST(GenWorldContextSteps, PausedStepsOnlySleepAndOnlyWithDecor)
{
    TerrainWorld world;
    GenWorldContext& context = *world.context;
    int sleeps = 0;
    context.pauseSleep = [&] { ++sleeps; };
    context.generationState = GenWorldContext::kStatePaused;
    context.Step();
    context.RunDecorPass();
    // One sleep comes from Step and one from RunDecorPass, and neither counts as a decor step.
    // With decor off, the later Step does not sleep, so the count stays at 2.
    EXPECT_EQ(sleeps, 2);
    EXPECT_EQ(context.decorStepCount.load(), 0u);
    EXPECT_EQ(context.Trees().WindowUpdates(), 0);
    context.SetDecorEnabled(false);
    context.Step();
    EXPECT_EQ(sleeps, 2);
}

TEST(GenWorldContextSteps, DecorPassKeepsItsRunningMeanAndCopiesTheShading)
{
    TerrainWorld world;
    GenWorldContext& context = *world.context;
    double now = 0.0;
    double stepLength = 1.0;
    // A reading returns the time and then moves it on by stepLength, so a pass that reads the
    // clock once at its start and once at its end measures exactly one stepLength.
    context.timer = [&] {
        const double t = now;
        now += stepLength;
        return t;
    };
    context.Parameters().lightShading[3] = 0.75f;
    context.RunDecorPass();
    EXPECT_DOUBLE_EQ(context.statistics.lastTime, 1.0);
    // The mean is a tenth of the new time plus nine tenths of the old mean, starting from 0: 0.1 *
    // 1 + 0.9 * 0 = 0.1, then 0.1 * 2 + 0.9 * 0.1 = 0.29.
    EXPECT_DOUBLE_EQ(context.statistics.meanTime, 0.1);
    stepLength = 2.0;
    context.RunDecorPass();
    EXPECT_DOUBLE_EQ(context.statistics.meanTime, 0.1 * 2.0 + 0.9 * 0.1);
    EXPECT_EQ(context.decorStepCount.load(), 2u);
    EXPECT_FLOAT_EQ(context.PriorityThreshold(), GenWorldContext::kFarDecorReach);
    EXPECT_FLOAT_EQ(context.RunningMinimum(), GenWorldContext::kFarDecorReach);
    EXPECT_FLOAT_EQ(context.light.daylight.decorShading[3], 0.75f);
    EXPECT_EQ(context.Road().decorUpdates, 2);
}

TEST(GenWorldContextSteps, RefreshActsOnceAfterTheFlag)
{
    TerrainWorld world;
    GenWorldContext& context = *world.context;
    const int resetsBefore = context.Trees().Resets();
    context.Refresh();
    EXPECT_EQ(context.Trees().Resets(), resetsBefore);
    // The next Refresh finds the flag set, resets the trees and clears it; the one after finds 0
    // and does nothing, so the count rises by one.
    context.refreshFlag = 1;
    context.Refresh();
    context.Refresh();
    EXPECT_EQ(context.refreshFlag, 0);
    EXPECT_EQ(context.Trees().Resets(), resetsBefore + 1);
}

TEST(GenWorldContextSteps, ResetAllDropsBothQueuesAndMarksEveryOcclusionCellUnknown)
{
    TerrainWorld world;
    GenWorldContext& context = *world.context;
    // Two cells get known values first, so that the loop below can tell a reset from cells that
    // were unknown from the start.
    context.Occlusion().CellAt(17) = {0.5f, 3, 4};
    context.Occlusion().CellAt(4095) = {0.5f, 0, 0};
    context.Bumps().SetPrepared(true);
    context.ResetAll();
    for (int32_t i = 0; i < AGW_Occlusion::kCellCount; ++i) {
        ASSERT_EQ(context.Occlusion().CellAt(i).a, AGW_Occlusion::kUnknown);
        ASSERT_EQ(context.Occlusion().CellAt(i).b, AGW_Occlusion::kUnknown);
    }
    EXPECT_FALSE(context.Bumps().IsPrepared());
    // The lock is taken after ResetAll has returned: one thread must not lock a std::mutex twice,
    // so holding it earlier would be wrong if the reset locks the queue too.
    std::lock_guard<std::mutex> hold(context.MirrorQueue().Lock());
    EXPECT_EQ(context.MirrorQueue().RequestCount(), 0u);
    EXPECT_EQ(context.DrawQueue().CommandCount(), 0);
}

TEST(GenWorldContextSteps, TowardLightPointsAgainstTheLightDirection)
{
    TerrainWorld world;
    world.context->light.lightDirection = {0.0f, -2.0f, 0.0f};
    // The length of 2 shows that the result is normalised as well as negated: (0, -2, 0) becomes
    // (0, 1, 0).
    const Vec3f toward = world.context->TowardLight();
    EXPECT_FLOAT_EQ(toward.y, 1.0f);
    EXPECT_FLOAT_EQ(toward.x, 0.0f);
}
