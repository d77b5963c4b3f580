#pragma once

#include "engine/kernel/JoinableThread.h"

#include <cstdint>
#include <memory>

/// A thread that the platform started for the engine's worker threads (Thread_Z): joinable, and
/// able to take a priority. Owned by the Thread_Z that asked for it.
class PlatformThread : public JoinableThread {
public:
    /// Applies a relative priority, -2 (lowest) to 2 (highest), 0 being the starting thread's own;
    /// false when the system refuses it (raising a priority needs privileges on Linux).
    virtual bool ApplyPriority(int32_t relative) = 0;
};

/// Starts routine(argument) on a new thread named name (at most 15 characters kept) with a stack of
/// stackBytes; null when the system refuses to create it.
using PlatformThreadStarter = std::unique_ptr<PlatformThread> (*)(const char* name, uint32_t stackBytes,
                                                                  void (*routine)(void*), void* argument);

/// Installs the platform's thread starter and returns the previous one. Until one is installed
/// (and after null is installed) no worker thread can start. Main thread, at start-up and exit.
PlatformThreadStarter SetPlatformThreadStarter(PlatformThreadStarter starter);
PlatformThreadStarter GetPlatformThreadStarter();
