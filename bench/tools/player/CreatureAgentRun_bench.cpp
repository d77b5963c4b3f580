// One frame of 200 creature agents running on grass within 15 units of the local player's place:
// their movement manipulators, the object step, their agents and a footstep evaluation each (the
// frame is longer than the footstep period, so every frame starts or keeps the effects).

#include "tools/player/CreatureRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

std::string AgentCrowdScene(int count)
{
    std::string text = "frame 0.13 1\nfloor 0 100 3\nPutParameter 3500 RUNNER\nPutParameter 3603 9.81\n";
    for (int i = 0; i < count; ++i) {
        char lines[160];
        std::snprintf(lines, sizeof lines, "agent A%d RUNNER %.1f 0 %.1f\nat 0 A%d direction %d 0 1\n", i,
                      (i % 14) * 1.5 - 10.0, (i / 14) * 1.5 - 10.0, i, (i % 3) - 1);
        text += lines;
    }
    return text;
}

void BM_CreatureAgentFrameWithFootsteps(benchmark::State& state)
{
    CreatureScene scene;
    std::string error;
    if (!CreatureScene::Parse(AgentCrowdScene(static_cast<int>(state.range(0))), scene, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CreatureSceneRun run(scene);
    if (!run.Error().empty()) {
        state.SkipWithError(run.Error().c_str());
        return;
    }
    std::string rows;
    for (auto _ : state) {
        run.Frame();
        rows.clear();
        run.AppendRows(rows);   // drains the events the frame recorded
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreatureAgentFrameWithFootsteps)->Arg(200);

} // namespace
