#pragma once

#include "engine/kernel/JoinableThread.h"

#include <cstddef>
#include <memory>
#include <pthread.h>
#include <string>

/// A thread of the platform layer, started with its name (at most 15 characters, the longest
/// Linux keeps) set before its routine runs, and a stack of the size asked (a sanitizer build
/// gets more). Priorities above normal need privileges on Linux and are not asked for. Owned and
/// joined by the object that started it; the destructor joins a thread not joined yet, so the
/// owner stops it first.
class PosixThread final : public JoinableThread {
public:
    using Routine = void (*)(void* argument);

    /// The running thread, or null when the system refuses to create it.
    static std::unique_ptr<PosixThread> Start(const char* name, size_t stackBytes, Routine routine, void* argument);
    ~PosixThread() override;
    void Join() override;
    /// The thread's name as the system reports it.
    std::string GetName() const;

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
};
