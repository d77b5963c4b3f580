#include "tests/support/TestTerraForm.h"

#include "worldgen/terrain/AGW_TerraCache.h"

#include "engine/kernel/Globals.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A thread context that mirrors its test form into a main context's, both in one thread.
class MirrorQueueTest : public ::testing::Test {
protected:
    std::unique_ptr<GenWorldContext> threadContext = std::make_unique<GenWorldContext>();
    std::unique_ptr<GenWorldContext> mainContext = std::make_unique<GenWorldContext>();
    TestTerraForm threadForm;
    TestTerraForm mainForm;
    AGW_TerraCache& queue = threadContext->MirrorQueue();
    int sleeps = 0;

    void SetUp() override
    {
        threadContext->SetMirrorRequests(true);
        threadContext->FormList().Add(&threadForm);
        mainContext->FormList().Add(&mainForm);
        threadForm.Init(*threadContext);
        mainForm.Init(*mainContext);
        queue.SetRoomSleep([this] { ++sleeps; });
    }

    uint16_t BuildOne(float x)
    {
        const uint16_t id = threadForm.NewSurface();
        threadForm.Surface(id).Set({x, 0.0f, 0.0f}, {x + 10.0f, 0.0f, 0.0f}, 1.0f);
        threadForm.CellGrid().Insert(id);
        threadForm.Surface(id).mirrorHandle =
            QueueCreateIfMirrored(*threadContext, threadForm.Surface(id), 0, threadForm.prototype);
        return id;
    }
    void Apply() { ApplyMirrorRequests(*mainContext, queue); }
    uint32_t Requests()
    {
        std::lock_guard<std::mutex> guard(queue.Lock());
        return queue.RequestCount();
    }
};

} // namespace

TEST_F(MirrorQueueTest, CreationsAndRemovalsReachTheMainContextOldestFirst)
{
    const uint16_t kept = BuildOne(0.0f);
    const uint16_t gone = BuildOne(100.0f);
    EXPECT_EQ(threadForm.Surface(kept).mirrorHandle, 1);
    EXPECT_EQ(threadForm.Surface(gone).mirrorHandle, 2);
    threadForm.ReleaseSurface(gone);     // queued before the consumer runs
    EXPECT_EQ(Requests(), 3u);
    Apply();
    EXPECT_EQ(Requests(), 0u);
    ASSERT_EQ(mainForm.SurfaceCount(), 1u);
    EXPECT_EQ(mainForm.Surfaces()[0]->startX, 0.0f);
    EXPECT_EQ(mainForm.CellGrid().NodesInUse(), threadForm.CellGrid().NodesInUse());
    EXPECT_EQ(queue.HandleCount(), 1u);
    EXPECT_EQ(queue.Handle(1).value, 1u);
    threadForm.ReleaseSurface(kept);
    Apply();
    EXPECT_EQ(mainForm.SurfaceCount(), 0u);
    EXPECT_EQ(mainForm.CellGrid().NodesInUse(), 0u);
    EXPECT_EQ(queue.HandleCount(), 0u);
}

TEST_F(MirrorQueueTest, SurfacesReachingTheMainContextEmptyTheTriangleCacheAndAnEmptyQueueKeepsIt)
{
    // The terrain's collision cells were built from the heights the surfaces change.
    ColTriangleCache_Z cache;
    ScopedSlot<ColTriangleCache_Z> slot{gData.colTriangleCache, &cache};
    ASSERT_NE(cache.Insert(2, 8, -8, 0), nullptr);
    Apply();
    EXPECT_NE(cache.Find(8, -8, 0), nullptr) << "nothing was queued";
    BuildOne(0.0f);
    Apply();
    EXPECT_EQ(cache.Find(8, -8, 0), nullptr);
}

TEST_F(MirrorQueueTest, WithTheSwitchOffNothingIsQueued)
{
    threadContext->SetMirrorRequests(false);
    const uint16_t id = BuildOne(0.0f);
    EXPECT_EQ(threadForm.Surface(id).mirrorHandle, 0);
    threadForm.ReleaseSurface(id);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(queue.HandleCount(), 0u);
}

TEST_F(MirrorQueueTest, AProducerWaitsOnlyWhenMoreThan4096AreQueued)
{
    for (int i = 0; i < 4096; ++i)
        BuildOne(float(i));
    EXPECT_EQ(sleeps, 0);
    BuildOne(5000.0f);               // exactly 4096 queued: the 4097th goes in at once
    EXPECT_EQ(sleeps, 0);
    EXPECT_EQ(Requests(), 4097u);
    // Over the limit the producer sleeps with the lock left; the consumer drains meanwhile.
    queue.SetRoomSleep([this] {
        ++sleeps;
        Apply();
    });
    EXPECT_TRUE(queue.IsOverLimit());
    BuildOne(6000.0f);
    EXPECT_EQ(sleeps, 1);
    EXPECT_EQ(Requests(), 1u);
    Apply();
    EXPECT_EQ(mainForm.SurfaceCount(), 4098u);
    // The consumer leaves at most 256 requests of storage behind.
    EXPECT_LE(queue.RequestCapacity(), AGW_TerraCache::kKeptRequestCapacity);
}

TEST_F(MirrorQueueTest, DropAllFreesRemovalsHandlesAndZeroesCreations)
{
    const uint16_t applied = BuildOne(0.0f);
    Apply();
    const uint16_t pending = BuildOne(100.0f);
    const uint16_t appliedHandle = threadForm.Surface(applied).mirrorHandle;
    const uint16_t pendingHandle = threadForm.Surface(pending).mirrorHandle;
    threadForm.ReleaseSurface(applied);
    queue.DropAll();
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(queue.RequestCapacity(), 0u);
    EXPECT_FALSE(queue.IsHandleInUse(appliedHandle));
    ASSERT_TRUE(queue.IsHandleInUse(pendingHandle));
    EXPECT_EQ(queue.Handle(pendingHandle).value, 0u);
    // Its later removal frees the handle and touches no surface of the main context.
    threadForm.ReleaseSurface(pending);
    Apply();
    EXPECT_FALSE(queue.IsHandleInUse(pendingHandle));
    EXPECT_EQ(mainForm.SurfaceCount(), 1u);     // the first copy's removal was dropped with the queue
}

TEST_F(MirrorQueueTest, AHandleThatDoesNotFitSixteenBitsIsRefused)
{
    {
        std::lock_guard<std::mutex> guard(queue.Lock());
        for (uint32_t i = 0; i < AGW_TerraCache::kMaxHandle; ++i)
            ASSERT_NE(queue.QueueCreate(0, threadForm.prototype, threadForm.prototype), 0u);
    }
    // The producer waits for room; the consumer applies to a target without forms meanwhile.
    queue.SetRoomSleep([this] { queue.ApplyAll(MirrorTarget{}); });
    const uint16_t id = BuildOne(0.0f);
    EXPECT_EQ(threadForm.Surface(id).mirrorHandle, 0);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(queue.HandleCount(), AGW_TerraCache::kMaxHandle);
    queue.DropAll();
}
