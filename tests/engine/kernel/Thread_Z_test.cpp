/*
 * Checks the engine's thread wrapper on top of std::thread. The fixture installs StartStdThread as
 * the platform starter and supplies a counting callback, which the wrapper calls again as long as
 * it answers nonzero. Priorities handed to the platform thread are collected through a global
 * pointer. Setup must come before Start, and a thread that has ended can be started again.
 */
#include "engine/kernel/Thread_Z.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A platform thread on std::thread that records the priorities it is given.
std::vector<int32_t>* gAppliedPriorities = nullptr;

class StdPlatformThread final : public PlatformThread {
public:
    StdPlatformThread(void (*routine)(void*), void* argument) : worker(routine, argument) {}
    // Destroying a std::thread that is still joinable ends the program, so it is joined first.
    ~StdPlatformThread() override { StdPlatformThread::Join(); }
    void Join() override
    {
        // Joining a std::thread twice throws; this test lets Join be called again, as the
        // destructor does.
        if (worker.joinable())
            worker.join();
    }
    bool ApplyPriority(int32_t relative) override
    {
        if (gAppliedPriorities)
            gAppliedPriorities->push_back(relative);
        return true;
    }

private:
    std::thread worker;
};

std::unique_ptr<PlatformThread> StartStdThread(const char*, uint32_t, void (*routine)(void*), void* argument)
{
    return std::make_unique<StdPlatformThread>(routine, argument);
}

// A callback that answers 1 until it has been called stopAfter times, each call waiting while the
// gate is closed.
struct CountingCallback {
    std::mutex lock;
    std::condition_variable opened;
    bool gateOpen = true;
    std::atomic<int> calls{0};
    int stopAfter = 1;

    static uint32_t Call(void* self)
    {
        auto& c = *static_cast<CountingCallback*>(self);
        std::unique_lock<std::mutex> guard(c.lock);
        // The predicate is tested before sleeping, so a gate opened earlier lets the call straight
        // through.
        c.opened.wait(guard, [&] { return c.gateOpen; });
        // With stopAfter 1 the first call compares 1 < 1 and answers 0, which ends the thread.
        // With 200, the first 199 calls answer 1.
        return ++c.calls < c.stopAfter ? 1u : 0u;
    }
    void Open()
    {
        // Without the lock, the gate could open between a callback's test and its sleep, and the
        // wake-up would be lost.
        std::lock_guard<std::mutex> guard(lock);
        gateOpen = true;
        opened.notify_all();
    }
};

class ThreadZTest : public ::testing::Test {
protected:
    std::vector<int32_t> applied;
    PlatformThreadStarter previous = nullptr;
    CountingCallback callback;

    void SetUp() override
    {
        previous = SetPlatformThreadStarter(&StartStdThread);
        gAppliedPriorities = &applied;
    }
    void TearDown() override
    {
        // The vector dies with the fixture, so the global pointer to it is dropped first.
        gAppliedPriorities = nullptr;
        SetPlatformThreadStarter(previous);
    }
    Thread_Z::SetupRecord Record()
    {
        Thread_Z::SetupRecord record;
        record.callback = &CountingCallback::Call;
        // Points into the fixture, which outlives the Thread_Z objects local to the tests.
        record.argument = &callback;
        return record;
    }
};

} // namespace

TEST(Thread_Z, SetupCopiesTheRecordAndCutsTheNameToFifteenCharacters)
{
    Thread_Z thread;
    EXPECT_FALSE(thread.IsSetUp());
    EXPECT_EQ(thread.Record().stackSize, 0x10000u);
    EXPECT_EQ(thread.Record().priority, 2);
    Thread_Z::SetupRecord record;
    record.stackSize = 0x80000;
    record.priority = 1;
    record.runFlag = 1;
    // Fills the whole array and leaves no terminator, so Setup has to cut and end the name itself.
    std::memset(record.name, 'x', sizeof record.name);
    thread.Setup(record);
    EXPECT_TRUE(thread.IsSetUp());
    EXPECT_EQ(thread.Record().stackSize, 0x80000u);
    EXPECT_EQ(thread.Record().priority, 1);
    EXPECT_EQ(std::strlen(thread.Record().name), 15u);
    EXPECT_EQ(thread.RunFlagCopy(), 1);
}

TEST(Thread_Z, MapsPriorityLevelsLikeTheEnginesFiveSteps)
{
    // Levels 0 to 4 give -2 to 2, and levels outside that range give 0. The table starts at level
    // -1, hence the index level + 1.
    const int32_t expected[] = {0, -2, -1, 0, 1, 2, 0};
    for (int32_t level = -1; level <= 5; ++level)
        EXPECT_EQ(Thread_Z::RelativePriority(level), expected[level + 1]) << level;
}

TEST_F(ThreadZTest, WaitOnAThreadNeverStartedEndsAtOnce)
{
    Thread_Z bare;
    EXPECT_EQ(bare.Wait(Thread_Z::kWaitForever), Thread_Z::kWaitEnded);
    Thread_Z setUp;
    setUp.Setup(Record());
    EXPECT_EQ(setUp.Wait(Thread_Z::kWaitForever), Thread_Z::kWaitEnded);
    EXPECT_FALSE(bare.Start());   // no handle block without Setup
    EXPECT_EQ(bare.Suspend(), 0);
    EXPECT_EQ(bare.Resume(), 0);
}

TEST_F(ThreadZTest, ShortWaitsAreCutToWholeMillisecondsAndAnEndedThreadCanStartAgain)
{
    callback.gateOpen = false;
    callback.stopAfter = 1;
    Thread_Z thread;
    thread.Setup(Record());
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());                 // a second start would lose the running thread
    // Waits are given in microseconds: 999 / 1000 is cut to 0.
    EXPECT_EQ(thread.Wait(999), Thread_Z::kWaitTimedOut);   // 0 ms: the gate is still closed
    callback.Open();
    EXPECT_EQ(thread.Wait(Thread_Z::kWaitForever), Thread_Z::kWaitEnded);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.Wait(Thread_Z::kWaitForever), Thread_Z::kWaitEnded);
    ASSERT_TRUE(thread.Start());
    EXPECT_EQ(thread.Wait(Thread_Z::kWaitForever), Thread_Z::kWaitEnded);
    // One call for each run: the count goes on from the first, and 2 < 1 is false as well.
    EXPECT_EQ(callback.calls.load(), 2);
}

TEST_F(ThreadZTest, APriorityStoredBeforeStartIsAppliedByStart)
{
    Thread_Z thread;
    thread.Setup(Record());
    thread.SetPriority(1);
    // Before Start there is no platform thread, so the level is only stored.
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(thread.Record().priority, 1);
    ASSERT_TRUE(thread.Start());
    thread.SetPriority(4);
    thread.Wait(Thread_Z::kWaitForever);
    // Start applies level 1 as -1, and the later SetPriority applies level 4 as 2 directly.
    EXPECT_EQ(applied, (std::vector<int32_t>{-1, 2}));
}

TEST_F(ThreadZTest, ACallbackThatAnswersFalseAtOnceIsCalledOnce)
{
    callback.stopAfter = 1;
    Thread_Z thread;
    thread.Setup(Record());
    ASSERT_TRUE(thread.Start());
    EXPECT_EQ(thread.Wait(Thread_Z::kWaitForever), Thread_Z::kWaitEnded);
    EXPECT_EQ(callback.calls.load(), 1);
}

TEST_F(ThreadZTest, TheDestructorWaitsForARunningThread)
{
    callback.stopAfter = 200;
    {
        Thread_Z thread;
        thread.Setup(Record());
        ASSERT_TRUE(thread.Start());
    }
    // The count can be relied on here only because leaving the scope waited for the last call.
    EXPECT_EQ(callback.calls.load(), 200);
}

TEST_F(ThreadZTest, AThreadThePlatformDidNotStartReportsAFailedWait)
{
    SetPlatformThreadStarter(nullptr);
    Thread_Z thread;
    thread.Setup(Record());
    EXPECT_FALSE(thread.Start());
    // Unlike a thread that was never started, one whose start failed reports a failed wait, and
    // even an endless wait returns.
    EXPECT_EQ(thread.Wait(Thread_Z::kWaitForever), Thread_Z::kWaitFailed);
    EXPECT_EQ(callback.calls.load(), 0);
}
