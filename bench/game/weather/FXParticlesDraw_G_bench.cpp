// The particle drawer at its ceiling: 8,192 particles handed over, drawn in their 256 batches on
// the null device and retired, each frame; and its batch sort beside std::sort on the same 256
// batches.
#include "bench/game/weather/NullDeviceRenderer.h"
#include "engine/render/DrawContext.h"
#include "game/weather/FXParticlesDraw_G.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsParticle_G.h"
#include "platform/device/D3D_Renderer_Z.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

/// 8,192 particles that live one frame, 32 to each of 256 batches 12 apart ahead of the camera.
std::vector<SpecialEffectsParticle_G> CeilingParticles()
{
    std::vector<SpecialEffectsParticle_G> particles(FXParticlesDraw_G::kBatchCount * FxDrawerBatch::kRingSize);
    for (size_t i = 0; i < particles.size(); ++i) {
        const auto batch = static_cast<int32_t>(i / FxDrawerBatch::kRingSize);
        SpecialEffectsParticle_G& p = particles[i];
        // The batches form a grid of 16 columns and 16 rows: batch 17 is at x = -78 and z = 32.
        // Within a batch the particles spread by at most 0.31 in x, far less than the 12 between
        // batches.
        p.position = Vec3f(12.0f * static_cast<float>(batch % 16) - 90.0f, 0.0f,
                           20.0f + 12.0f * static_cast<float>(batch / 16)) +
                     Vec3f(0.01f * static_cast<float>(i % 32), 0.0f, 0.0f);
        // Half of the frame time that the benchmark passes to Update, so a particle is used up by
        // the first update and the next frame starts from an empty drawer.
        p.life = 0.5f / 30.0f;
        p.size = 0.5f;
        p.opacityCurveParam = 0x0101;
    }
    return particles;
}

void BM_DrawerFrameOfEightThousandParticles(benchmark::State& state)
{
    NullDeviceRenderer device;
    // Without a device nothing can be drawn, so the run is marked as skipped and ends here.
    if (!device.created) {
        state.SkipWithError("no null device");
        return;
    }
    D3D_Renderer_Z& renderer = device.renderer;
    {
        // The manager is declared before the drawer, which holds a plain pointer to it, and so is
        // destroyed after it. The inner block ends both while the renderer still exists.
        SpecialEffectsManager_G manager;
        manager.Init();
        FXParticlesDraw_G drawer;
        drawer.Init();
        drawer.effects = &manager;
        SpecialEffectsEmitter_G<SpecialEffectsParticle_G> emitter;
        // Built once outside the loop, so that only handing the particles over is timed.
        const std::vector<SpecialEffectsParticle_G> particles = CeilingParticles();
        DrawContext view;
        for (auto _ : state) {
            renderer.BeginRender();
            for (const SpecialEffectsParticle_G& p : particles)
                drawer.AddParticle(p, emitter);
            drawer.Draw(view);
            renderer.EndRender(1.0f / 30.0f);
            // The update comes after the drawing; run earlier, it would retire the particles
            // before they were drawn.
            drawer.Update(1.0f / 30.0f);
            benchmark::DoNotOptimize(drawer.DrawnBatchCount());
        }
        // The rate is per second, so dividing by 1000 turns it into particles per millisecond.
        state.counters["particles/ms"] = benchmark::Counter(
            static_cast<double>(particles.size()) * static_cast<double>(state.iterations()) / 1000.0,
            benchmark::Counter::kIsRate);
    }
}
BENCHMARK(BM_DrawerFrameOfEightThousandParticles)->Unit(benchmark::kMicrosecond);

/// 256 batches at random depths, and their pointers in that order.
struct SortInput {
    // The order list points into this vector, so it must not be resized once filled, and a copied
    // SortInput would still point at the batches of the first.
    std::vector<FxDrawerBatch> batches = std::vector<FxDrawerBatch>(FXParticlesDraw_G::kBatchCount);
    std::vector<FxDrawerBatch*> order;
    SortInput()
    {
        // The constant seed gives both sort benchmarks the same depths in the same order.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> depth(-10.0f, 510.0f);
        for (FxDrawerBatch& b : batches) {
            b.depth = depth(random);
            order.push_back(&b);
        }
    }
};

void BM_DrawerBatchSort(benchmark::State& state)
{
    const SortInput input;
    std::vector<FxDrawerBatch*> work;
    for (auto _ : state) {
        // Restores the unsorted order each time, as otherwise all passes after the first would
        // sort sorted data. The copy is timed here and in the std::sort benchmark alike.
        work = input.order;
        SortBatchesByDepth(work.data(), static_cast<int32_t>(work.size()));
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_DrawerBatchSort);

void BM_DrawerBatchStdSort(benchmark::State& state)
{
    const SortInput input;
    std::vector<FxDrawerBatch*> work;
    for (auto _ : state) {
        work = input.order;
        std::sort(work.begin(), work.end(),
                  [](const FxDrawerBatch* a, const FxDrawerBatch* b) { return a->depth < b->depth; });
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_DrawerBatchStdSort);

} // namespace
