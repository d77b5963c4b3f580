#pragma once

#include "engine/kernel/PlatformThread.h"

#include <cstdint>
#include <memory>

/// The engine's worker thread: one callback called over and over until it returns false. Setup
/// copies the set-up record, Start runs the callback on a thread that the platform starts with
/// the record's name and stack size, Wait joins it. Driven by one owner thread; the callback runs
/// on the new thread and synchronises with its owner by its own means. The floating-point mode is
/// left as it is: every thread keeps the default rounding.
class Thread_Z {
public:
    using Callback = uint32_t (*)(void* argument);

    /// Answers of Wait.
    static constexpr int32_t kWaitTimedOut = 0;
    static constexpr int32_t kWaitAbandoned = 1;   ///< never answered here: no Linux meaning
    static constexpr int32_t kWaitEnded = 2;       ///< the thread has ended, or none exists
    static constexpr int32_t kWaitFailed = 3;      ///< the platform did not start the thread
    static constexpr int64_t kWaitForever = -1;

    /// What Setup copies: the callback and its argument, the stack size, a processor hint (kept,
    /// not used), the priority (0 lowest to 4 highest), a name of at most 15 characters and the
    /// run flag (kept).
    struct SetupRecord {
        Callback callback = nullptr;
        void* argument = nullptr;
        uint32_t stackSize = 0x10000;
        int32_t processorHint = 0;
        int32_t priority = 2;
        char name[16] = {};
        int32_t runFlag = 1;
    };

    Thread_Z();
    /// Waits without limit for a running thread.
    virtual ~Thread_Z();
    Thread_Z(const Thread_Z&) = delete;
    Thread_Z& operator=(const Thread_Z&) = delete;

    /// True once Setup has run.
    virtual bool IsSetUp() const { return handleBlock != nullptr; }
    /// Makes the handle block (no thread yet) and copies record, keeping a second copy of its
    /// run flag. The name is cut to 15 characters.
    virtual void Setup(const SetupRecord& record);
    /// Starts the thread through the platform's starter, then applies the stored priority. False
    /// without Setup, while a thread still runs, or when the platform did not start it (Wait then
    /// answers kWaitFailed).
    virtual bool Start();
    /// Waits for the thread's end: timeout in microseconds (kWaitForever: no limit), cut to whole
    /// milliseconds. kWaitEnded joins the ended thread, so that Start may run again.
    virtual int32_t Wait(int64_t timeoutMicroseconds);
    /// No Linux meaning: answers 0 (the suspend count) and logs once.
    virtual int32_t Suspend();
    virtual int32_t Resume();
    /// Stores the priority; applies it to a running thread where Linux allows (lowering always,
    /// raising with privileges), otherwise keeps it and logs once.
    virtual void SetPriority(int32_t priority);

    /// Sleeps whole milliseconds of the count (Sleep(999) does not sleep).
    static void Sleep(uint64_t microseconds);
    /// The relative priority of a level: 0 → -2, 1 → -1, 2 → 0, 3 → 1, 4 → 2, others 0.
    static int32_t RelativePriority(int32_t level);

    const SetupRecord& Record() const { return setup; }
    int32_t RunFlagCopy() const { return runFlagCopy; }
    /// True from Start until a Wait has seen the end.
    bool IsRunning() const { return thread != nullptr; }

private:
    /// The thread routine: the callback until it answers 0, yielding between calls; then the end
    /// signal.
    static void Routine(void* self);

    struct HandleBlock {
        int64_t handle = -1;    ///< -1: no thread; 0: the platform did not start it; 1: started
        uint32_t id = 0;
    };

    std::unique_ptr<HandleBlock> handleBlock;
    SetupRecord setup;
    int32_t runFlagCopy = 0;
    std::unique_ptr<PlatformThread> thread;

    /// The end flag, set by the worker thread when its callback has answered 0 and read by the
    /// owner in Wait, with its lock and signal: kept out of this header, which the worlds' headers
    /// bring to many files.
    struct EndSignal;
    std::unique_ptr<EndSignal> endSignal;
};
