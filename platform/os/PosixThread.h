#pragma once

#include "engine/kernel/PlatformThread.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/types.h>

/// A thread of the platform layer, started with its name (at most 15 characters, the longest
/// Linux keeps) set before its routine runs, and a stack of the size asked (a sanitizer build
/// gets more). Priorities are nice values of the thread relative to the thread that started it:
/// lowering always works, raising needs privileges on Linux and is refused otherwise. Owned and
/// joined by the object that started it; the destructor joins a thread not joined yet, so the
/// owner stops it first.
class PosixThread final : public PlatformThread {
public:
    using Routine = void (*)(void* argument);

    /// Nice steps per relative priority step: a below-normal thread gets about a third of a
    /// normal one's share of a busy processor.
    static constexpr int kNiceStep = 5;

    /// The running thread, or null when the system refuses to create it.
    static std::unique_ptr<PosixThread> Start(const char* name, size_t stackBytes, Routine routine, void* argument);
    /// The engine's thread starter (SetPlatformThreadStarter): Start as a PlatformThread.
    static std::unique_ptr<PlatformThread> StartForEngine(const char* name, uint32_t stackBytes, Routine routine,
                                                          void* argument);
    ~PosixThread() override;
    void Join() override;
    bool ApplyPriority(int32_t relative) override;
    /// The thread's name as the system reports it.
    std::string GetName() const;
    /// The system's id of the thread (its nice value is set through it).
    pid_t SystemId() const { return systemId; }

    PosixThread(const PosixThread&) = delete;
    PosixThread& operator=(const PosixThread&) = delete;

private:
    PosixThread(const char* threadName, Routine threadRoutine, void* threadArgument);
    static void* Trampoline(void* self);

    static constexpr size_t kNameBytes = 16;
    pthread_t thread{};
    bool running = false;
    char name[kNameBytes] = {};
    Routine routine;
    void* argument;
    int baseNice = 0;           ///< the starting thread's nice value

    /// The new thread publishes its id before its routine runs; Start waits for it.
    std::mutex idLock;
    std::condition_variable idSignal;
    pid_t systemId = 0;
};
