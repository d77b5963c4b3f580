/*
 * Keeps one copy of the installed hooks and routes the timer, game module and message pump through
 * it, with a fallback where a hook is null. The frame clock is given HookTimer, which looks up the
 * hook on every call, so a timer installed later needs no new clock.
 */
#include "engine/main/EngineHooks.h"

#include "engine/kernel/FrameClock.h"
#include "engine/kernel/Globals.h"

#include <chrono>

namespace {

EngineHooks gHooks;

// Seconds since the first reading, from a monotonic clock; stands in for the platform timer.
double SteadyTimer(int request)
{
    // Set by the first call whatever its request, so a call that returns 0 can also start the
    // count.
    static const auto base = std::chrono::steady_clock::now();
    if (request != FrameClock::kTimerElapsed)
        return 0.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - base).count();
}

double HookTimer(int request)
{
    return gHooks.queryTimer ? gHooks.queryTimer(request) : SteadyTimer(request);
}

FrameClock& Clock()
{
    static FrameClock clock(gData, &HookTimer);
    return clock;
}

} // namespace

void SetEngineHooks(const EngineHooks& hooks)
{
    gHooks = hooks;
    Clock().delta = FrameClock::kStep60;
}

const EngineHooks& GetEngineHooks()
{
    return gHooks;
}

FrameClock& GetFrameClock()
{
    return Clock();
}

double EngineSeconds()
{
    return HookTimer(FrameClock::kTimerElapsed);
}

ABC_ScriptManager* GameModule()
{
    return gHooks.gameModule ? gHooks.gameModule() : nullptr;
}

bool PumpMessages()
{
    if (gHooks.pumpMessages)
        return gHooks.pumpMessages();
    return gData.exitRequest != 0;
}
