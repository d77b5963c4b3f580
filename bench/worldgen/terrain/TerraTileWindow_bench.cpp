// A terrain form's Step along a camera path: tile jobs that build and file segments in the cell
// grid, evictions that release them and take them out again. The camera drives at 30 units a
// frame (a new column of tiles now and then) and, in the second case, jumps every 64 frames (every
// tile replaced and built in one step).

#include "tests/support/TestTerraForm.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kStepFrames = 512;

void RunCameraPath(benchmark::State& state, int jumpEvery)
{
    auto context = std::make_unique<GenWorldContext>();
    TestTerraForm form(kTerraFormSettings[4]);
    form.segmentsPerTile = 4;
    form.Init(*context);
    for (auto _ : state) {
        for (int frame = 0; frame < kStepFrames; ++frame) {
            float x = 30.0f * float(frame);
            if (jumpEvery > 0)
                x += 20000.0f * float(frame / jumpEvery);
            form.TileWindow().Step({x, 0.0f, 0.4f * x});
        }
        state.PauseTiming();
        form.ReleaseAll();
        form.built.clear();
        form.released.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStepFrames);
}

void BM_FormStepAlongCameraPath(benchmark::State& state)
{
    RunCameraPath(state, 0);
}

void BM_FormStepWithJumps(benchmark::State& state)
{
    RunCameraPath(state, 64);
}

} // namespace

BENCHMARK(BM_FormStepAlongCameraPath);
BENCHMARK(BM_FormStepWithJumps);
