#include "engine/kernel/PlatformThread.h"

#include <atomic>

namespace {

// Set at start-up before any worker thread starts, read by every Thread_Z::Start.
std::atomic<PlatformThreadStarter> gPlatformThreadStarter{nullptr};

} // namespace

PlatformThreadStarter SetPlatformThreadStarter(PlatformThreadStarter starter)
{
    return gPlatformThreadStarter.exchange(starter);
}

PlatformThreadStarter GetPlatformThreadStarter()
{
    return gPlatformThreadStarter.load();
}
