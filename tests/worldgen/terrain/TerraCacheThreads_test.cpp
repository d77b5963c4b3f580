/*
 * Runs one terrain form on an engine thread and mirrors its surfaces into a second form on the
 * main thread through the request queue. The worker steps its tile window along a path while the
 * main thread repeatedly applies what is queued, then drains the rest once the worker has ended.
 * The forms are compared only after that drain, first with surfaces present and then after
 * everything is released. The fixture state the worker uses is changed only while it is not
 * running.
 */
#include "tests/support/TestTerraForm.h"

#include "engine/kernel/Thread_Z.h"
#include "platform/os/PosixThread.h"
#include "worldgen/terrain/AGW_TerraCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// The generation side: steps the thread context's test form along a path, one step per call,
// then (in the release phase) releases everything in one call.
struct GenerationSide {
    // Borrowed from the fixture, which must keep the form alive while the thread runs.
    TestTerraForm* form = nullptr;
    std::vector<Vec3f> path;
    size_t next = 0;
    bool releasePhase = false;

    // The thread's callback: a result of 1 asks for another call and 0 ends the run.
    static uint32_t Step(void* self)
    {
        auto& side = *static_cast<GenerationSide*>(self);
        if (side.releasePhase) {
            side.form->ReleaseAll();
            return 0;
        }
        // The index is not checked, so the path must not be empty. After the last step next equals
        // the path's size, so a further run needs releasePhase set.
        side.form->TileWindow().Step(side.path[side.next]);
        return ++side.next < side.path.size() ? 1u : 0u;
    }
};

using SurfaceKey = std::tuple<uint16_t, uint16_t, uint16_t, uint16_t, float, float, float, float>;

std::vector<SurfaceKey> SurfaceKeys(const TestTerraForm& form)
{
    std::vector<SurfaceKey> keys;
    for (const TestSegment* s : form.Surfaces())
        keys.emplace_back(s->rect.minX, s->rect.minZ, s->rect.maxX, s->rect.maxZ, s->startX, s->startZ, s->endX,
                          s->halfWidth);
    // The two forms may list their surfaces in different orders, so the keys are sorted before
    // they are compared.
    std::sort(keys.begin(), keys.end());
    return keys;
}

class MirrorThreadsTest : public ::testing::Test {
protected:
    PlatformThreadStarter previous = nullptr;
    std::unique_ptr<GenWorldContext> threadContext = std::make_unique<GenWorldContext>();
    std::unique_ptr<GenWorldContext> mainContext = std::make_unique<GenWorldContext>();
    TestTerraForm threadForm{kTerraFormSettings[3]};
    TestTerraForm mainForm{kTerraFormSettings[3]};
    GenerationSide side;
    // Declared last and so destroyed first, before the side and the forms that its callback uses.
    Thread_Z thread;

    void SetUp() override
    {
        previous = SetPlatformThreadStarter(&PosixThread::StartForEngine);
        // Only the generation context records requests; the main context is only changed by
        // applying them.
        threadContext->SetMirrorRequests(true);
        threadContext->FormList().Add(&threadForm);
        mainContext->FormList().Add(&mainForm);
        threadForm.Init(*threadContext);
        mainForm.Init(*mainContext);
        threadForm.segmentsPerTile = 3;
        side.form = &threadForm;
        // A drive across several windows: small moves, then a jump that replaces every tile.
        for (int i = 0; i < 60; ++i)
            side.path.push_back({float(i) * 90.0f, 0.0f, float(i) * 35.0f});
        side.path.push_back({20000.0f, 0.0f, -9000.0f});
        for (int i = 0; i < 30; ++i)
            side.path.push_back({20000.0f - float(i) * 120.0f, 0.0f, -9000.0f});
        Thread_Z::SetupRecord record;
        record.callback = &GenerationSide::Step;
        record.argument = &side;
        record.stackSize = 0x80000;
        record.priority = 1;
        thread.Setup(record);
    }
    void TearDown() override
    {
        // Waits even when a test stopped early, so the callback cannot still be using the fixture
        // as it is destroyed.
        thread.Wait(Thread_Z::kWaitForever);
        SetPlatformThreadStarter(previous);
    }
    // The main thread's side: applies the requests while the thread runs, then drains.
    void RunAndApply()
    {
        // A failed assertion here leaves only this helper; the test body carries on.
        ASSERT_TRUE(thread.Start());
        while (thread.Wait(1000) == Thread_Z::kWaitTimedOut)
            ApplyMirrorRequests(*mainContext, threadContext->MirrorQueue());
        // Requests queued between the last pass of the loop and the thread's end are still
        // waiting, so one more pass is needed.
        ApplyMirrorRequests(*mainContext, threadContext->MirrorQueue());
    }
};

} // namespace

TEST_F(MirrorThreadsTest, BothContextsHoldTheSameSurfacesAfterDraining)
{
    RunAndApply();
    // Without this, two empty forms would compare equal and prove nothing.
    ASSERT_GT(threadForm.SurfaceCount(), 0u);
    EXPECT_EQ(SurfaceKeys(mainForm), SurfaceKeys(threadForm));
    EXPECT_EQ(mainForm.CellGrid().NodesInUse(), threadForm.CellGrid().NodesInUse());
    // The worker has ended by now, so the flag can be written without a lock; the next start runs
    // the same callback again.
    side.releasePhase = true;
    RunAndApply();
    EXPECT_EQ(threadForm.SurfaceCount(), 0u);
    EXPECT_EQ(mainForm.SurfaceCount(), 0u);
    EXPECT_EQ(mainForm.CellGrid().NodesInUse(), 0u);
    EXPECT_EQ(threadContext->MirrorQueue().HandleCount(), 0u);
}
