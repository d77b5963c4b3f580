// One camera frame of each scripted mode over a scene of 500 boxes with two moving objects, the
// free-viewpoint search (16 segment tests) among those boxes, and one chase-camera frame among
// them at the collision probe's worst case.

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

// The game camera chasing a vehicle that shuttles 3 m each frame (the probe's move of 2.5 radii
// takes five sub-steps) with its eye in a corridor 2 wide whose middle lies 0.3 off the eye's
// line: the walls push the probe from one to the other, ten passes a sub-step.
void BM_ChaseCameraFrameTrappedAmongBoxes(benchmark::State& state)
{
    std::string text = BoxField(500) + "vehicle CAR none\nwall -1.2 5 -5 0.8 10 60\nwall 1.8 5 -5 0.8 10 60\n"
                                       "param 538 4\nparam 539 0.5\nparam 541 0.5\nparam 544 70\nparam 547 0.5\n"
                                       "at 0 command 12\n";
    CameraScene scene;
    std::string error;
    if (!CameraScene::Parse(text, scene, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    constexpr int kRows = 200000;
    scene.frameTime = 1.0f / 30.0f;
    for (int row = 0; row < kRows; ++row)
        scene.trace.push_back({static_cast<float>(row) / 30.0f - 0.01f, Vec3f(0.0f, 0.7f, row % 2 == 0 ? 0.0f : 3.0f), Quat()});
    CameraSceneRun run(scene);
    if (!run.Error().empty()) {
        state.SkipWithError(run.Error().c_str());
        return;
    }
    run.Frame();
    int64_t passes = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        run.Frame();
        passes += run.ProbePasses();
        ++frames;
    }
    state.counters["passes"] = benchmark::Counter(static_cast<double>(passes) / static_cast<double>(frames > 0 ? frames : 1));
}
BENCHMARK(BM_ChaseCameraFrameTrappedAmongBoxes);

} // namespace
