// One manipulator update of 200 walking creatures on a floor with trigger volumes, each creature
// querying its ground again: the creatures' movement manipulators, then the game's object step.

#include "tools/player/CreatureRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

std::string CrowdScene(int count)
{
    std::string text = "frame 0.016 1\nfloor 0 100\nvolume OUTER 0 0 0 120\nvolume INNER 0 0 0 30\n";
    for (int i = 0; i < count; ++i) {
        char lines[160];
        std::snprintf(lines, sizeof lines, "creature C%d %d 0 %d\nat 0 C%d direction %d 0 1\n", i, (i % 20) * 3 - 30,
                      (i / 20) * 3 - 15, i, (i % 3) - 1);
        text += lines;
    }
    return text;
}

void BM_CreatureUpdateWithGroundQueries(benchmark::State& state)
{
    CreatureScene scene;
    std::string error;
    if (!CreatureScene::Parse(CrowdScene(static_cast<int>(state.range(0))), scene, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CreatureSceneRun run(scene);
    if (!run.Error().empty()) {
        state.SkipWithError(run.Error().c_str());
        return;
    }
    for (auto _ : state) {
        run.RequestGroundQueries();
        run.Frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreatureUpdateWithGroundQueries)->Arg(200);

} // namespace
