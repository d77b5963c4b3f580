#include "worldgen/roads/RoadJobQueue.h"

#include "platform/os/PosixThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

void CountJob(void*, void* data)
{
    static_cast<std::atomic<int>*>(data)->fetch_add(1);
}

struct SlowJobState {
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
};

void SlowJob(void*, void* data)
{
    auto& state = *static_cast<SlowJobState*>(data);
    state.started.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    state.finished.store(true);
}

void BriefJob(void*, void* data)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    static_cast<std::atomic<bool>*>(data)->store(true);
}

/// Two jobs that each wait for the other to start: they end only when two workers run them at once.
struct PairedJobs {
    std::mutex lock;
    std::condition_variable changed;
    int started = 0;
    void* parameters[2] = {nullptr, nullptr};
    bool metOther[2] = {false, false};
};

struct PairedJob {
    PairedJobs* pair = nullptr;
    int index = 0;
};

void MeetJob(void* workerParameter, void* data)
{
    auto& job = *static_cast<PairedJob*>(data);
    PairedJobs& pair = *job.pair;
    std::unique_lock<std::mutex> guard(pair.lock);
    pair.parameters[job.index] = workerParameter;
    ++pair.started;
    pair.changed.notify_all();
    // A guard only: with two workers the other job starts at once.
    pair.metOther[job.index] = pair.changed.wait_for(guard, std::chrono::seconds(10), [&] { return pair.started == 2; });
}

class RoadJobQueueThreads : public ::testing::Test {
protected:
    PlatformThreadStarter previous = nullptr;
    void SetUp() override { previous = SetPlatformThreadStarter(&PosixThread::StartForEngine); }
    void TearDown() override { SetPlatformThreadStarter(previous); }
};

} // namespace

TEST(RoadJobQueue, A257thSubmitWith256QueuedJobsIsRefused)
{
    RoadJobQueue queue;
    std::atomic<int> runs{0};
    for (int32_t i = 0; i < RoadJobQueue::kSlotCount; ++i)
        EXPECT_EQ(queue.Submit(&CountJob, &runs), i);
    EXPECT_EQ(queue.FreeCount(), 0);
    EXPECT_EQ(queue.Submit(&CountJob, &runs), -1);
}

TEST(RoadJobQueue, FindDoneAnswersTheLowestDoneSlotAndRecycleFreesOnlyDoneSlots)
{
    RoadJobQueue queue;
    std::atomic<int> runs{0};
    EXPECT_EQ(queue.FindDone(), -1);
    for (int32_t i = 0; i < 3; ++i)
        queue.Submit(&CountJob, &runs);
    // The most recently queued job runs first: slot 2 is done before slot 1.
    ASSERT_TRUE(queue.RunOne());
    EXPECT_EQ(queue.SlotState(2), RoadJobQueue::kDone);
    EXPECT_EQ(queue.FindDone(), 2);
    ASSERT_TRUE(queue.RunOne());
    EXPECT_EQ(queue.FindDone(), 1);
    queue.Recycle(0);   // still queued: left alone
    EXPECT_EQ(queue.SlotState(0), RoadJobQueue::kQueued);
    queue.Recycle(1);
    EXPECT_EQ(queue.FindDone(), 2);
    EXPECT_EQ(queue.FreeCount(), RoadJobQueue::kSlotCount - 2);
    ASSERT_TRUE(queue.RunOne());
    EXPECT_FALSE(queue.RunOne());
    EXPECT_EQ(runs.load(), 3);
    // A recycled slot is the next one taken.
    EXPECT_EQ(queue.Submit(&CountJob, &runs), 1);
}

TEST(RoadJobQueue, SubmitQueuesAtTheFrontAndSubmitLastAtTheBack)
{
    RoadJobQueue queue;
    std::atomic<int> runs{0};
    // Taken order: 3 (front), 0, 1 (back, in their order), then 2 (back, queued last), 4 after a
    // queue emptied by the takes (the back of an empty queue is its front).
    ASSERT_EQ(queue.SubmitLast(&CountJob, &runs), 0);
    ASSERT_EQ(queue.SubmitLast(&CountJob, &runs), 1);
    ASSERT_EQ(queue.SubmitLast(&CountJob, &runs), 2);
    ASSERT_EQ(queue.Submit(&CountJob, &runs), 3);
    for (const int32_t expected : {3, 0, 1, 2})
        EXPECT_EQ(queue.TakeNext(), expected);
    EXPECT_EQ(queue.TakeNext(), -1);
    ASSERT_EQ(queue.SubmitLast(&CountJob, &runs), 4);
    ASSERT_EQ(queue.Submit(&CountJob, &runs), 5);
    EXPECT_EQ(queue.TakeNext(), 5);
    EXPECT_EQ(queue.TakeNext(), 4);
    EXPECT_EQ(queue.TakeNext(), -1);
}

TEST_F(RoadJobQueueThreads, TheWorkerRunsEveryJobAndTheDriverCollectsThem)
{
    RoadJobQueue queue;
    int parameter = 0;
    ASSERT_TRUE(queue.Start(&parameter));
    std::atomic<int> runs{0};
    int submitted = 0;
    while (submitted < 600 || !queue.AllFree()) {
        for (int32_t slot = queue.FindDone(); slot >= 0; slot = queue.FindDone())
            queue.Recycle(slot);
        if (submitted < 600 && queue.Submit(&CountJob, &runs) >= 0)
            ++submitted;
        else
            RoadJobQueue::Yield();
    }
    queue.Stop();
    EXPECT_EQ(runs.load(), 600);
}

TEST_F(RoadJobQueueThreads, StoppingWaitsForTheRunningJob)
{
    RoadJobQueue queue;
    ASSERT_TRUE(queue.Start(nullptr));
    SlowJobState state;
    const int32_t slot = queue.Submit(&SlowJob, &state);
    while (!state.started.load())
        RoadJobQueue::Yield();
    queue.Stop();
    EXPECT_TRUE(state.finished.load());
    EXPECT_EQ(queue.SlotState(slot), RoadJobQueue::kDone);
}

TEST_F(RoadJobQueueThreads, TheDriverSleepsUntilAJobIsDoneAndAnIdleWorkerWakesForTheNext)
{
    RoadJobQueue queue;
    ASSERT_TRUE(queue.Start(nullptr));
    for (int32_t round = 0; round < 2; ++round) {
        SlowJobState state;
        const int32_t slot = queue.Submit(&SlowJob, &state);
        // A wait that returned without a done slot would take thousands of turns over the job.
        int32_t waits = 0;
        while (queue.FindDone() < 0 && waits < 1000) {
            queue.WaitForDone();
            ++waits;
        }
        EXPECT_LT(waits, 100);
        EXPECT_TRUE(state.finished.load());
        EXPECT_EQ(queue.FindDone(), slot);
        // With a done slot the wait ends at once.
        queue.WaitForDone();
        queue.Recycle(slot);
    }
    queue.Stop();
}

TEST_F(RoadJobQueueThreads, TheDriverSleepsWhileQueuedJobsAreLeftAndWakesBeforeTheyRunOut)
{
    RoadJobQueue queue;
    ASSERT_TRUE(queue.Start(nullptr));
    constexpr int32_t kJobs = 20;
    std::atomic<bool> finished[kJobs] = {};
    for (std::atomic<bool>& state : finished)
        ASSERT_GE(queue.SubmitLast(&BriefJob, &state), 0);
    // Woken by each job's end, the driver would wait about once a job; it is woken once the
    // worker has taken the second last (and by the guard's timeouts, one per 50 ms of jobs).
    int32_t waits = 0;
    int32_t done = 0;
    while (done < kJobs && waits < 1000) {
        for (int32_t slot = queue.FindDone(); slot >= 0; slot = queue.FindDone()) {
            queue.Recycle(slot);
            ++done;
        }
        if (done < kJobs) {
            queue.WaitForDone();
            ++waits;
        }
    }
    queue.Stop();
    EXPECT_EQ(done, kJobs);
    for (const std::atomic<bool>& state : finished)
        EXPECT_TRUE(state.load());
    EXPECT_LE(waits, kJobs / 2);
}

TEST_F(RoadJobQueueThreads, TwoWorkersRunJobsAtOnceEachPassingItsOwnParameter)
{
    RoadJobQueue queue;
    int parameters[2] = {0, 0};
    void* const passed[2] = {&parameters[0], &parameters[1]};
    ASSERT_EQ(queue.Start(passed, 2), 2);
    EXPECT_EQ(queue.WorkerCount(), 2);
    PairedJobs pair;
    PairedJob jobs[2] = {{&pair, 0}, {&pair, 1}};
    const int32_t first = queue.Submit(&MeetJob, &jobs[0]);
    const int32_t second = queue.Submit(&MeetJob, &jobs[1]);
    while (queue.SlotState(first) != RoadJobQueue::kDone || queue.SlotState(second) != RoadJobQueue::kDone)
        queue.WaitForDone();
    queue.Stop();
    EXPECT_EQ(queue.WorkerCount(), 0);
    EXPECT_TRUE(pair.metOther[0]);
    EXPECT_TRUE(pair.metOther[1]);
    EXPECT_NE(pair.parameters[0], pair.parameters[1]);
    for (void* parameter : pair.parameters)
        EXPECT_TRUE(parameter == passed[0] || parameter == passed[1]);
}
