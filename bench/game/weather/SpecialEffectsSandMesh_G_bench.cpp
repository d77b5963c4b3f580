// One running sand storm of 8 rows by 33 columns: the tank's update, which refreshes one column of
// the wall, and one effects frame that draws the wall on the null device.
#include "bench/game/weather/NullDeviceRenderer.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsSandMesh_G.h"
#include "game/weather/SpecialEffectsSandTank_G.h"
#include "tests/support/ViewportLocalPlayer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <utility>

namespace {

// A fixed parameter table: Put and Read change nothing, and an index that is not listed reads as
// 0. A parameter the storm comes to depend on must therefore be added here, or it silently runs
// with zero.
class WallTuning : public ParameterStore {
public:
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        const auto found = values.find(index);
        return found != values.end() ? found->second : 0.0f;
    }
    std::map<int32_t, float> values = {{5380, 8.0f},   {5381, 33.0f}, {5382, 299.0f}, {5383, 0.5f},  {5387, 1.0f},
                                       {5389, 250.0f}, {5392, 800.0f}, {5393, 100.0f}, {5397, 600.0f}, {5398, 50.0f}};
};

// Analytic ground, so no terrain has to be loaded. Heights stay within -20 to 20 and repeat about
// every 628 units on each axis; at x = 157, z = 0 the height is close to 20.
class RollingGround : public FxTankGround {
public:
    float Altitude(float x, float z) override { return 20.0f * std::sin(0.01f * x) * std::cos(0.01f * z); }
    float BaseFractal(float, float) override { return 0.0f; }
    bool GroundColour(float, float, Float4& out) override
    {
        out = {0.7f, 0.55f, 0.35f, 1.0f};
        return true;
    }
};

// The pool member comes before the node, so the node is built and destroyed with the matrix buffer
// installed. The constructor body runs after both exist and can set the world matrix.
class WallCamera : public ViewportLocalPlayer {
public:
    WallCamera()
    {
        Mat4x4 at = Mat4x4::Identity();
        at.SetTranslation({0.0f, 50.0f, -1000.0f});
        node.SetWorldMatrix(at);
    }
    Node_Z* GetCameraNode() override { return &node; }
    struct Pool {
        Mat4x4Buffer_Z matrices;
        Mat4x4Buffer_Z* previous = std::exchange(gData.matrixBuffer1, &matrices);
        ~Pool() { gData.matrixBuffer1 = previous; }
    } pool;
    Node_Z node;
};

/// A manager with the sand tank and one storm placed at the origin and running.
struct RunningStorm {
    SpecialEffectsManager_G manager;
    // Declared after the manager because its initialiser takes the manager's address.
    SpecialEffectsSandTank_G* sand = new SpecialEffectsSandTank_G(&manager);

    // The slot returned by AddStorm is what PlaceStorm needs, and one manager update runs between
    // the two. The second update runs with both the storm and the viewing position set, so timing
    // starts from a placed storm.
    RunningStorm()
    {
        manager.Init();
        manager.AddTank(sand);
        const int32_t slot = sand->AddStorm();
        manager.Update(1.0f / 30.0f);
        sand->PlaceStorm(slot, {0.0f, 0.0f, 0.0f});
        // The same point as WallCamera's node, about 1001 from the storm at the origin.
        sand->SetPosition({0.0f, 50.0f, -1000.0f});
        manager.Update(1.0f / 30.0f);
    }
};

void BM_SandWallColumnRefresh(benchmark::State& state)
{
    // A plain renderer is enough here because this benchmark updates the tank and never draws.
    Renderer_Z renderer;
    Renderer_Z* previous = std::exchange(gData.renderer, &renderer);
    WallTuning tuning;
    SetParameterStore(&tuning);
    RollingGround ground;
    FxTankGround::Install(&ground);
    {
        WallCamera camera;
        RunningStorm storm;
        for (auto _ : state) {
            // Calls the tank directly and not through the manager, which keeps the manager's own
            // update out of the timing.
            storm.sand->Update(1.0f / 30.0f);
            benchmark::DoNotOptimize(storm.sand->nearest);
        }
    }
    // The storm and camera are gone by now, so the globals can be cleared. This must happen before
    // the function returns, since they point at locals.
    FxTankGround::Install(nullptr);
    SetParameterStore(nullptr);
    gData.renderer = previous;
}
BENCHMARK(BM_SandWallColumnRefresh)->Unit(benchmark::kMicrosecond);

void BM_SandWallDraw(benchmark::State& state)
{
    NullDeviceRenderer device;
    if (!device.created) {
        state.SkipWithError("no null device");
        return;
    }
    D3D_Renderer_Z& renderer = device.renderer;
    WallTuning tuning;
    SetParameterStore(&tuning);
    RollingGround ground;
    FxTankGround::Install(&ground);
    {
        // The camera is built before the storm, so it is present for the two updates in
        // RunningStorm's constructor and outlives the storm.
        WallCamera camera;
        RunningStorm storm;
        DrawContext view;
        for (auto _ : state) {
            // The manager's update is timed along with the draw, and both run between BeginRender
            // and EndRender.
            renderer.BeginRender();
            storm.manager.Update(1.0f / 30.0f);
            storm.manager.Draw(view);
            renderer.EndRender(1.0f / 30.0f);
        }
    }
    FxTankGround::Install(nullptr);
    SetParameterStore(nullptr);
}
BENCHMARK(BM_SandWallDraw)->Unit(benchmark::kMicrosecond);

} // namespace
