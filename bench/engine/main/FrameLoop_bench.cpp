#include "engine/kernel/Console_Z.h"
#include "engine/kernel/FrameClock.h"
#include "engine/kernel/Globals.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/EngineStartup.h"
#include "engine/main/FrameLoop.h"

#include <benchmark/benchmark.h>

namespace {

double gNow = 0.0;

// Every reading is one sixtieth of a second later, as on a display locked to 60 Hz.
double SteppingTimer(int request)
{
    if (request != FrameClock::kTimerElapsed)
        return 0.0;
    gNow += 1.0 / 60.0;
    return gNow;
}

// The kernel's own cost per frame: the whole loop with every manager generic and nothing loaded.
void BM_EmptyFrame(benchmark::State& state)
{
    Console_Z console;
    console.Init();
    gData.console = &console;
    gData.ParseCommandLine("-I");
    EngineHooks hooks;
    hooks.queryTimer = &SteppingTimer;
    SetEngineHooks(hooks);
    InitEngine();
    GetFrameClock().StartClock();
    for (auto _ : state)
        _CoreMainLoop();
    CloseEngine();
    SetEngineHooks(EngineHooks{});
    gData.console = nullptr;
}
BENCHMARK(BM_EmptyFrame);

} // namespace
