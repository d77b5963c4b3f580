#include "engine/maths/Mat4x4.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/PrimitiveRecord.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPackets = 10000;

// One frame of 10,000 queued object-matrix packets, each followed by its draw record, executed
// on the null back end at EndRender.
void BM_FrameOf10kPackets(benchmark::State& state)
{
    NullRenderer_Z renderer;
    renderer.Init(1280, 720);
    renderer.SetSplitType(1);
    renderer.GetLog().SetKeptFrames(2);
    PrimitiveRecord primitive;
    Mat4x4 object = Mat4x4::Identity();
    for (auto _ : state) {
        renderer.BeginRender();
        renderer.SetCurrentViewport(0);
        for (int i = 0; i < kPackets; ++i) {
            object.m[3][0] = static_cast<float>(i);
            renderer.SetObjectMatrix(object, nullptr);
            renderer.BeginDrawRecord(&primitive, 0);
        }
        renderer.EndRender(1.0f / 60.0f);
        benchmark::DoNotOptimize(renderer.GetPacketCount());
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}
BENCHMARK(BM_FrameOf10kPackets)->Unit(benchmark::kMicrosecond);

} // namespace
