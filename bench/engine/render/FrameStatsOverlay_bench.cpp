#include "engine/kernel/Globals.h"
#include "engine/render/FrameStatsOverlay.h"
#include "engine/render/Renderer_Z.h"

#include <benchmark/benchmark.h>

namespace {

// One overlay frame with the statistics shown, on the plain renderer (which draws nothing): the
// cost the overlay adds to every frame, its texts formatted every sixth frame at 60 per second.
void BM_FrameStatsOverlayFrame(benchmark::State& state)
{
    Renderer_Z renderer;
    const uint32_t savedFlags = gData.debugFlags[0];
    gData.debugFlags[0] = FrameStatsOverlay::kDebugFlagStatistics;
    for (auto _ : state) {
        renderer.frameStats.Draw(renderer, 1.0f / 60.0f, 1280, 720);
        benchmark::DoNotOptimize(renderer.frameStats.Text(FrameStatsOverlay::kLineFps));
    }
    gData.debugFlags[0] = savedFlags;
}
BENCHMARK(BM_FrameStatsOverlayFrame);

} // namespace
