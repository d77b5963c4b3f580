// A funnel rebuild: the 32 rings of 16 columns around the axis curve and the update of its 200
// fragments, with the camera 600 from the tornado.
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsTornadoMesh_G.h"
#include "game/weather/SpecialEffectsTornado_G.h"
#include "tests/support/ViewportLocalPlayer.h"

#include <benchmark/benchmark.h>

#include <map>
#include <utility>

namespace {

// Constant tuning for the funnel. Lookups that miss return 0 and the write methods are inert, so
// the table below is the whole input.
class FunnelTuning : public ParameterStore {
public:
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        const auto found = values.find(index);
        return found != values.end() ? found->second : 0.0f;
    }
    std::map<int32_t, float> values = {{5210, 250.0f}, {5211, 80.0f}, {5214, 2.0f}, {5221, 25.0f}, {5223, 250.0f},
                                       {5225, 3.0f},   {5227, 1.0f},  {5255, 0.04f}, {5256, 0.08f}};
};

// Flat ground at height 0 with a fractal that rises linearly: x = 100, z = 200 gives 0.3.
class FunnelGround : public FxTankGround {
public:
    float Altitude(float, float) override { return 0.0f; }
    float BaseFractal(float x, float z) override { return 0.001f * (x + z); }
};

// The node lives inside the pool's lifetime because members are built in declaration order and
// destroyed in reverse. The exchange likewise runs after the matrices it points to are built.
class FunnelCamera : public ViewportLocalPlayer {
public:
    FunnelCamera()
    {
        Mat4x4 at = Mat4x4::Identity();
        at.SetTranslation({0.0f, 100.0f, -600.0f});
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

void BM_FunnelRebuildWithFragments(benchmark::State& state)
{
    // The renderer, tuning and ground are installed before the scene is built and removed after
    // the inner block has destroyed it, so the scene never outlives what the globals point to.
    Renderer_Z renderer;
    Renderer_Z* previous = std::exchange(gData.renderer, &renderer);
    FunnelTuning tuning;
    SetParameterStore(&tuning);
    FunnelGround ground;
    FxTankGround::Install(&ground);
    {
        FunnelCamera camera;
        SpecialEffectsManager_G manager;
        manager.Init();
        // Built after the manager it is given, and therefore destroyed before it.
        SpecialEffectsTornado_G tornado(true, &manager);
        tornado.Update(1.0f / 30.0f);
        // Taken after one full tornado update. The loop then works on the funnel directly and
        // bypasses the tornado's Update, so only the two calls below are timed.
        SpecialEffectsTornadoMesh_G& funnel = *tornado.funnel;
        for (auto _ : state) {
            // Consuming the result keeps the compiler from discarding the rebuild. The fragments
            // follow with the same time step.
            benchmark::DoNotOptimize(funnel.RebuildCylinder(1.0f / 30.0f));
            funnel.UpdateFragments(1.0f / 30.0f);
        }
    }
    FxTankGround::Install(nullptr);
    SetParameterStore(nullptr);
    gData.renderer = previous;
}
BENCHMARK(BM_FunnelRebuildWithFragments)->Unit(benchmark::kMicrosecond);

} // namespace
