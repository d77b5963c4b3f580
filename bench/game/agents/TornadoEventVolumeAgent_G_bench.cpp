// The tornado's question, once a frame: does a sphere of radius 20 touch any of 1,000 tornado
// event volumes spread over the map?
#include "game/agents/TornadoEventVolumeAgent_G.h"
#include "tests/support/TornadoVolumeScene.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TornadoOverlapsSphere(benchmark::State& state)
{
    TornadoVolumeScene scene;
    for (int i = 0; i < 1000; ++i)
        scene.Add({static_cast<float>(i % 40) * 220.0f - 4400.0f, 0.0f, static_cast<float>(i / 40) * 350.0f - 4400.0f});
    float x = -4500.0f;
    int hits = 0;
    for (auto _ : state) {
        x = x > 4500.0f ? -4500.0f : x + 7.0f;
        hits += TornadoEventVolumeAgent_G::OverlapsSphere(x, 0.0f, 50.0f, 20.0f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_TornadoOverlapsSphere);

} // namespace
