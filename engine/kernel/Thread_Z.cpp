/*
 * Runs a repeated callback on a platform thread and lets one owner start it, wait for it and start
 * it again. Setup must come first, because Start refuses without the handle block it makes. The
 * worker reports its end through a flag under a mutex, which is what gives Wait its timeout; the
 * join follows only once the flag is seen. The handle value lets Wait tell a thread that was never
 * started or is already joined from one the platform refused.
 */
#include "engine/kernel/Thread_Z.h"

#include "engine/kernel/Log_Z.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Each notice is worth one line per run: callers may ask every frame.
std::atomic<bool> gThreadSuspendLogged{false};
std::atomic<bool> gThreadResumeLogged{false};
std::atomic<bool> gThreadPriorityLogged{false};

void LogThreadNoticeOnce(std::atomic<bool>& logged, const char* text)
{
    // exchange returns the old value, so just one caller logs even when several arrive together.
    if (!logged.exchange(true))
        LogF(kLogChannel, 0, "%s", text);
}

constexpr int64_t kThreadHandleNone = -1;
constexpr int64_t kThreadHandleRefused = 0;
constexpr int64_t kThreadHandleRunning = 1;
// Past this a timed wait is a wait without limit: the clock's arithmetic would overflow.
constexpr int64_t kThreadLongestTimedWaitMs = int64_t(1) << 40;

} // namespace

struct Thread_Z::EndSignal {
    std::mutex lock;
    std::condition_variable signal;
    bool ended = false;
};

Thread_Z::Thread_Z() : endSignal(std::make_unique<EndSignal>())
{
}

Thread_Z::~Thread_Z()
{
    // Called from a destructor, this runs the class's own Wait even for a derived object, whose
    // added members are already gone. A derived class whose callback uses such members must wait
    // in its own destructor.
    if (thread)
        Wait(kWaitForever);
}

void Thread_Z::Setup(const SetupRecord& record)
{
    handleBlock = std::make_unique<HandleBlock>();
    setup = record;
    setup.name[sizeof setup.name - 1] = '\0';
    runFlagCopy = record.runFlag;
}

bool Thread_Z::Start()
{
    if (!handleBlock || thread)
        return false;   // a second start would lose the running thread
    {
        // Clears the flag left by an earlier run; otherwise a timed Wait would take the new thread
        // for ended and block in Join.
        std::lock_guard<std::mutex> guard(endSignal->lock);
        endSignal->ended = false;
    }
    const PlatformThreadStarter starter = GetPlatformThreadStarter();
    if (starter)
        thread = starter(setup.name, setup.stackSize, &Thread_Z::Routine, this);
    if (!thread) {
        handleBlock->handle = kThreadHandleRefused;
        LogF(kLogChannel, 0, ">? Thread_Z: thread %s could not be started", setup.name);
        return false;
    }
    handleBlock->handle = kThreadHandleRunning;
    // Applies only to a stored thread, hence after the starter has returned one.
    SetPriority(setup.priority);
    return true;
}

void Thread_Z::Routine(void* self)
{
    auto& owner = *static_cast<Thread_Z*>(self);
    const SetupRecord& record = owner.setup;
    while (record.callback(record.argument) != 0)
        std::this_thread::yield();
    EndSignal& end = *owner.endSignal;
    std::lock_guard<std::mutex> guard(end.lock);
    end.ended = true;
    end.signal.notify_all();
}

int32_t Thread_Z::Wait(int64_t timeoutMicroseconds)
{
    if (!handleBlock || handleBlock->handle == kThreadHandleNone)
        return kWaitEnded;
    if (!thread)
        return kWaitFailed;
    {
        EndSignal& end = *endSignal;
        std::unique_lock<std::mutex> lock(end.lock);
        const int64_t milliseconds = timeoutMicroseconds / 1000;
        // kWaitForever is tested on the uncut count, since -1 / 1000 is 0 and would become a mere
        // poll. The predicate covers an end signalled before the wait began as well as spurious
        // wake-ups.
        if (timeoutMicroseconds == kWaitForever || milliseconds > kThreadLongestTimedWaitMs)
            end.signal.wait(lock, [&end] { return end.ended; });
        else if (!end.signal.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                      [&end] { return end.ended; }))
            return kWaitTimedOut;
    }
    thread->Join();
    // Dropping the thread lets Start run again, and the handle value below makes a repeated Wait
    // answer kWaitEnded at once.
    thread.reset();
    handleBlock->handle = kThreadHandleNone;
    return kWaitEnded;
}

int32_t Thread_Z::Suspend()
{
    LogThreadNoticeOnce(gThreadSuspendLogged, ">! Thread_Z: threads are not suspended on this platform");
    return 0;
}

int32_t Thread_Z::Resume()
{
    LogThreadNoticeOnce(gThreadResumeLogged, ">! Thread_Z: threads are not resumed on this platform");
    return 0;
}

void Thread_Z::SetPriority(int32_t priority)
{
    setup.priority = priority;
    if (thread && !thread->ApplyPriority(RelativePriority(priority)))
        LogThreadNoticeOnce(gThreadPriorityLogged, ">! Thread_Z: a thread priority is kept but not applied");
}

int32_t Thread_Z::RelativePriority(int32_t level)
{
    return level >= 0 && level <= 4 ? level - 2 : 0;
}

void Thread_Z::Sleep(uint64_t microseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(microseconds / 1000));
}
