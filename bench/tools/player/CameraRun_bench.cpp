// One camera frame of each scripted mode over a scene of 500 boxes with two moving objects, and
// the free-viewpoint search (16 segment tests) among those boxes.

#include "tools/player/CameraRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string BoxField(int count)
{
    std::string text = "frame 0.033 1\nobject A 0 1 0 0.5 0 0.2\nobject B 3 1 8 -0.3 0 0\n";
    for (int i = 0; i < count; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "box %d 1 %d 1.5 2 1.5\n", (i % 25) * 6 - 75, (i / 25) * 6 - 57);
        text += line;
    }
    return text;
}

std::unique_ptr<CameraSceneRun> MakeRun(const std::string& text, CameraScene& scene, benchmark::State& state)
{
    std::string error;
    if (!CameraScene::Parse(text, scene, error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    auto run = std::make_unique<CameraSceneRun>(scene);
    if (!run->Error().empty()) {
        state.SkipWithError(run->Error().c_str());
        return nullptr;
    }
    return run;
}

void BM_ScriptedCameraFrame(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    char command[96];
    std::snprintf(command, sizeof command, "at 0 command %d focusA A focusB B size 1 point 2 3 -4\n", mode);
    CameraScene scene;
    auto run = MakeRun(BoxField(500) + command, scene, state);
    if (run == nullptr)
        return;
    run->Frame();
    for (auto _ : state)
        run->Frame();
}
BENCHMARK(BM_ScriptedCameraFrame)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(21)->Arg(22);

void BM_FindFreeViewpointAmong500Boxes(benchmark::State& state)
{
    CameraScene scene;
    auto run = MakeRun(BoxField(500), scene, state);
    if (run == nullptr)
        return;
    Vec3f out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(run->FindViewpoint(Vec3f(1.0f, 1.0f, 2.0f), 7.0f, out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FindFreeViewpointAmong500Boxes);

} // namespace
