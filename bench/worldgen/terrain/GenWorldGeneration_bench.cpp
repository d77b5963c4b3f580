// The frame cost of generation on both threads, on the sample world with a camera that drives
// one unit per frame: the generation thread's steady-state step (GenerationStep) and the main
// thread's hand-over (the generation part of the world's update). Items are frames.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/NoiseImageDescription.h"
#include "tools/worldtool/NoiseImageWriter.h"
#include "tools/worldtool/TerrainText.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/NoiseImage.h"

#include "bench/worldgen/terrain/SampleGenWorldBench.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {


// A camera frustum at eye looking along +z.
ViewVolume GenerationCameraAt(const Vec3f& eye)
{
    ViewVolume camera;
    Mat4x4 matrix = Mat4x4::Identity();
    matrix.SetTranslation(eye);
    BuildFrustum(camera, matrix, 1.0f, 0.75f, 1.0f, 0.75f, 0.5f, 5000.0f, -1.0f);
    return camera;
}

constexpr float kGenerationShape[4] = {1.0f, 0.75f, 1.0f, 0.75f};

// Both benchmarks drive the same frames; only the timed side differs.
void RunGenerationFrames(benchmark::State& state, bool timeThreadSide)
{
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world = LoadSampleGenWorld(images);
    if (!world) {
        state.SkipWithError("the sample world does not load");
        return;
    }
    // Live without a thread: the benchmark runs the thread's side itself.
    world->SetThreadStart([] { return true; });
    world->SetThreadWait([] { return Thread_Z::kWaitEnded; });
    // The thread's yield after ten busy steps in a row is a sleep, not work.
    world->SetWaitSleep([] {});
    world->StartPaused();
    world->RequestAroundCamera({0.0f, 2.0f, 100.0f}, {0.0f, 2.0f, 0.0f});
    world->GenerationStep();
    world->ThreadContext().JumpTo(world->ThreadContext().Focus());
    float x = 0.0f;
    for (auto _ : state) {
        x += 1.0f;
        const ViewVolume camera = GenerationCameraAt({x, 2.0f, 0.0f});
        if (timeThreadSide) {
            state.PauseTiming();
            world->HandOverCamera(camera, kGenerationShape);
            state.ResumeTiming();
            benchmark::DoNotOptimize(world->GenerationStep());
        } else {
            world->HandOverCamera(camera, kGenerationShape);
            state.PauseTiming();
            world->GenerationStep();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    world->Stop();
}

void BM_GenerationStepPerFrame(benchmark::State& state)
{
    RunGenerationFrames(state, true);
}
BENCHMARK(BM_GenerationStepPerFrame)->Unit(benchmark::kMicrosecond);

void BM_GenerationHandOverPerFrame(benchmark::State& state)
{
    RunGenerationFrames(state, false);
}
BENCHMARK(BM_GenerationHandOverPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
