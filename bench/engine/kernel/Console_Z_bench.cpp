/*
 * Measures how fast the console runs command lines and how long a failed command lookup takes.
 * Both benchmarks fill a console with the same 401 commands; the one that runs lines also makes it
 * the global console, through which the command handler reaches its word count.
 */
#include "engine/kernel/Console_Z.h"

#include "engine/kernel/Globals.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

bool CmdNothing()
{
    return gData.console->WordCount() > 0;
}

// A registry about the size of the game's: a few hundred commands, the run one registered early.
void FillRegistry(Console_Z& console)
{
    console.RegisterCommand("SetTimeFactor", &console, &CmdNothing);
    for (int i = 0; i < 400; ++i) {
        std::string name = "GameCommand";
        name.append(std::to_string(i));
        console.RegisterCommand(name.c_str(), &console, &CmdNothing);
    }
}

} // namespace

static void BM_ExecLine(benchmark::State& state)
{
    Console_Z console;
    console.Init();
    FillRegistry(console);
    Console_Z* previous = gData.console;
    gData.console = &console;
    const char* lines[] = {
        "SetTimeFactor 0.5",
        "stf \"quoted parameter\" TRUE -12.25 3.f",
        "#IFDEF _MASTER",
        "#ENDIF",
    };
    for (auto _ : state) {
        for (const char* line : lines)
            benchmark::DoNotOptimize(console.ExecLine(line));
    }
    // Each iteration runs the four lines above, so the rate is per line.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4);
    // The local console is about to be destroyed, so the global must let go of it.
    gData.console = previous;
}
BENCHMARK(BM_ExecLine);

static void BM_FindCommandMiss(benchmark::State& state)
{
    Console_Z console;
    FillRegistry(console);
    for (auto _ : state)
        benchmark::DoNotOptimize(console.FindCommand("NoSuchCommand"));
}
BENCHMARK(BM_FindCommandMiss);
