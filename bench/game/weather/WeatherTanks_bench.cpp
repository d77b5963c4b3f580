// The weather tanks at full intensity: one frame of Update and FillShaderConstants of each kind;
// building the snow (12,000 flakes) and rain (12,288 streaks) buffers; one effects frame that
// draws the snow tank on the null device; a cloud tank's re-evaluation and draw of 1,024 clouds.
#include "bench/game/weather/NullDeviceRenderer.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "game/weather/SpecialEffectsCloudTank_G.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsRainTank_G.h"
#include "game/weather/SpecialEffectsSnowTank_G.h"
#include "game/weather/SpecialEffectsSplashTank_G.h"
#include "game/weather/SpecialEffectsThunder_G.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "tests/support/ViewportLocalPlayer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

namespace {

class FlatTankGround : public FxTankGround {
public:
    float Altitude(float, float) override { return 0.0f; }
    float BaseFractal(float, float) override { return 0.0f; }
};

class SnowViewCamera : public ViewportLocalPlayer {
public:
    Node_Z* GetCameraNode() override { return &node; }
    struct Pool {
        Mat4x4Buffer_Z matrices;
        Mat4x4Buffer_Z* previous = std::exchange(gData.matrixBuffer1, &matrices);
        ~Pool() { gData.matrixBuffer1 = previous; }
    } pool;
    Node_Z node;
};

/// A tank made, started with count and at full intensity, then stepped a frame per iteration.
/// The tanks are made without a manager: nothing would update their emitters here.
template <class Make>
void RunTankFrames(benchmark::State& state, int32_t count, Make make)
{
    Renderer_Z renderer;
    Renderer_Z* previous = std::exchange(gData.renderer, &renderer);
    FlatTankGround ground;
    FxTankGround::Install(&ground);
    {
        SpecialEffectsManager_G manager;
        std::unique_ptr<SpecialEffectsTank_G> tank(make(manager));
        tank->Start(count);
        tank->SetIntensity(1.0f);
        tank->BuildVertexBuffer(renderer);
        Float4 registers[8];
        for (auto _ : state) {
            tank->Update(1.0f / 30.0f);
            tank->FillShaderConstants(registers);
            benchmark::DoNotOptimize(registers);
        }
    }
    FxTankGround::Install(nullptr);
    gData.renderer = previous;
}

void BM_SnowTankFrame(benchmark::State& state)
{
    RunTankFrames(state, 12000, [](SpecialEffectsManager_G&) { return new SpecialEffectsSnowTank_G(nullptr); });
}
BENCHMARK(BM_SnowTankFrame);

void BM_SplashTankFrame(benchmark::State& state)
{
    // Its rain tank stays outside the manager's list here: the splash tank owns it.
    RunTankFrames(state, 1024, [](SpecialEffectsManager_G&) { return new SpecialEffectsSplashTank_G(nullptr); });
}
BENCHMARK(BM_SplashTankFrame);

void BM_RainTankFrame(benchmark::State& state)
{
    RunTankFrames(state, 12288, [](SpecialEffectsManager_G&) { return new SpecialEffectsRainTank_G(nullptr); });
}
BENCHMARK(BM_RainTankFrame);

void BM_ThunderTankFrame(benchmark::State& state)
{
    static SpecialEffectsCloudTank_G clouds;
    RunTankFrames(state, 16, [](SpecialEffectsManager_G&) { return new SpecialEffectsThunder_G(&clouds); });
}
BENCHMARK(BM_ThunderTankFrame);

template <class Tank>
void BuildBuffer(benchmark::State& state, int32_t count)
{
    Renderer_Z renderer;
    Renderer_Z* previous = std::exchange(gData.renderer, &renderer);
    {
        Tank tank(nullptr);
        tank.Start(count);
        for (auto _ : state) {
            tank.BuildVertexBuffer(renderer);
            benchmark::DoNotOptimize(tank.vertexBuffer);
        }
        state.counters["quads/ms"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()) / 1000.0,
                                                        benchmark::Counter::kIsRate);
    }
    gData.renderer = previous;
}

void BM_BuildSnowBuffer(benchmark::State& state)
{
    BuildBuffer<SpecialEffectsSnowTank_G>(state, 12000);
}
BENCHMARK(BM_BuildSnowBuffer)->Unit(benchmark::kMicrosecond);

void BM_BuildRainBuffer(benchmark::State& state)
{
    BuildBuffer<SpecialEffectsRainTank_G>(state, 12288);
}
BENCHMARK(BM_BuildRainBuffer)->Unit(benchmark::kMicrosecond);

void BM_DrawSnowTank(benchmark::State& state)
{
    NullDeviceRenderer device;
    if (!device.created) {
        state.SkipWithError("no null device");
        return;
    }
    D3D_Renderer_Z& renderer = device.renderer;
    {
        SnowViewCamera camera;
        SpecialEffectsManager_G manager;
        manager.Init();
        auto* snow = new SpecialEffectsSnowTank_G(&manager);
        manager.AddTank(snow);
        snow->Start(12000);
        snow->SetIntensity(1.0f);
        DrawContext view;
        for (auto _ : state) {
            renderer.BeginRender();
            manager.Update(1.0f / 30.0f);
            manager.Draw(view);
            renderer.EndRender(1.0f / 30.0f);
        }
    }
}
BENCHMARK(BM_DrawSnowTank)->Unit(benchmark::kMicrosecond);

/// The cloud settings of the sample parameter table.
class CloudParameters : public ParameterStore {
public:
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        switch (index) {
        case 5201: return 1.0f;
        case 5202: return 260.0f;
        case 5203: return 180.0f;
        case 5206: return 1200.0f;
        case 5207: return 150.0f;
        case 5208: return 160.0f;
        case 5209: return 90.0f;
        default: return 0.0f;
        }
    }
};

/// Each frame the tank moves on and re-evaluates (the 10 s timer run out): far clouds die, dead
/// ones come back on the ring, all are sorted; then the draw writes the 1,024 billboards.
void BM_CloudTankUpdateAndDraw(benchmark::State& state)
{
    Renderer_Z renderer;
    Renderer_Z* previous = std::exchange(gData.renderer, &renderer);
    CloudParameters parameters;
    SetParameterStore(&parameters);
    {
        SpecialEffectsCloudTank_G clouds;
        clouds.Start(1024);
        float x = 0.0f;
        for (auto _ : state) {
            x += 40.0f;
            clouds.SetPosition(Vec3f(x, 0.0f, 0.0f));
            clouds.respawnTimer = 0.0f;
            clouds.Update(1.0f / 30.0f);
            clouds.BuildVertexBuffer(renderer);
            benchmark::DoNotOptimize(clouds.liveClouds);
        }
    }
    SetParameterStore(nullptr);
    gData.renderer = previous;
}
BENCHMARK(BM_CloudTankUpdateAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
