/*
 * Starts real worker threads through the engine's Thread_Z with the POSIX starter installed, then
 * checks the name and nice value the system reports. The worker publishes its id and blocks on a
 * gate, so a test can inspect it while it is alive. Opening the gate lets it record its nice value
 * and end.
 */
#include "platform/os/PosixThread.h"

#include "engine/kernel/Thread_Z.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Runs on a worker thread: reports its id, then waits for the gate and reads its own nice value.
struct GatedProbe {
    std::mutex lock;
    std::condition_variable changed;
    pid_t id = 0;
    bool gateOpen = false;
    int nice = 0;

    static uint32_t Run(void* self)
    {
        auto& probe = *static_cast<GatedProbe*>(self);
        std::unique_lock<std::mutex> guard(probe.lock);
        probe.id = gettid();
        probe.changed.notify_all();
        // Waiting releases the lock, which lets the test read the id and open the gate; the
        // predicate covers a gate opened earlier.
        probe.changed.wait(guard, [&] { return probe.gateOpen; });
        // On Linux, id 0 here means the calling thread, so this must run on the worker.
        probe.nice = getpriority(PRIO_PROCESS, 0);
        return 0;
    }
};

class PosixWorkerThreadTest : public ::testing::Test {
protected:
    PlatformThreadStarter previous = nullptr;
    GatedProbe probe;
    Thread_Z thread;

    void SetUp() override { previous = SetPlatformThreadStarter(&PosixThread::StartForEngine); }
    void TearDown() override
    {
        // The gate has to open before the endless wait, or a worker still blocked on it would
        // never end.
        OpenGate();
        thread.Wait(Thread_Z::kWaitForever);
        SetPlatformThreadStarter(previous);
    }
    void StartProbe(const char* name, int32_t priority)
    {
        Thread_Z::SetupRecord record;
        record.callback = &GatedProbe::Run;
        record.argument = &probe;
        record.stackSize = 0x80000;
        record.priority = priority;
        std::strncpy(record.name, name, sizeof record.name - 1);
        thread.Setup(record);
        ASSERT_TRUE(thread.Start());
    }
    pid_t WaitForId()
    {
        std::unique_lock<std::mutex> guard(probe.lock);
        probe.changed.wait(guard, [&] { return probe.id != 0; });
        return probe.id;
    }
    void OpenGate()
    {
        std::lock_guard<std::mutex> guard(probe.lock);
        probe.gateOpen = true;
        probe.changed.notify_all();
    }
};

} // namespace

TEST_F(PosixWorkerThreadTest, TheGenerationThreadsNameIsVisibleToTheSystem)
{
    StartProbe("GenWorldUpdate", 2);
    const pid_t id = WaitForId();
    // The worker is still held at the gate, so its entry under /proc exists. The name's 14
    // characters fit Linux's limit of 15.
    std::ifstream comm("/proc/self/task/" + std::to_string(id) + "/comm");
    std::string name;
    std::getline(comm, name);
    EXPECT_EQ(name, "GenWorldUpdate");
}

TEST_F(PosixWorkerThreadTest, StartLowersTheThreadToThePriorityStoredBeforeIt)
{
    // -1 is a valid nice value, so only errno tells a failure apart.
    errno = 0;
    const int base = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    StartProbe("LowPriority", 1);
    WaitForId();
    OpenGate();
    // Once the thread has ended, its nice value can be read without the lock.
    ASSERT_EQ(thread.Wait(Thread_Z::kWaitForever), Thread_Z::kWaitEnded);
    // Nice values stop at 19.
    EXPECT_EQ(probe.nice, std::min(base + PosixThread::kNiceStep, 19));
}
