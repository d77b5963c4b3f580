/*
 * Runs the stream manager's I/O passes on their own thread until the manager asks it to quit.
 */
#include "platform/os/StreamThread.h"

#include "engine/io/StreamManager_Z.h"
#include "platform/os/PosixThread.h"

#include <chrono>
#include <thread>

namespace {

constexpr auto kPassInterval = std::chrono::milliseconds(2);

} // namespace

void StreamThreadRoutine(void* argument)
{
    // Must be the manager StartStreamThread passed, alive until the thread is joined.
    auto& manager = *static_cast<StreamManager_Z*>(argument);
    while (!manager.IsQuitRequested()) {
        manager.ThreadPass();
        manager.FinishPass();
        std::this_thread::sleep_for(kPassInterval);
    }
}

bool StartStreamThread(StreamManager_Z& manager)
{
    std::unique_ptr<PosixThread> thread =
        PosixThread::Start(kStreamThreadName, kStreamThreadStackBytes, &StreamThreadRoutine, &manager);
    if (!thread)
        return false;
    // Ownership moves to the manager, perhaps after the first pass has begun.
    manager.AttachThread(std::move(thread));
    return true;
}
