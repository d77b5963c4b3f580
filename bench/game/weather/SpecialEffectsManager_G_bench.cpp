// One effects frame on the null device: 200 sprite emitters holding 2,048 particles (8,192 quad
// vertices), sorted far to near, written into the shared stream and submitted.
#include "bench/game/weather/NullDeviceRenderer.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/VertexFormat.h"
#include "game/weather/SpecialEffectsBaseEmitter_G.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsParticle_G.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "tests/support/ViewportLocalPlayer.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

// An emitter whose particles are laid out at construction and never move. The empty Update keeps
// particle simulation out of the measurement, so the frame cost comes from the manager and the
// device code.
class SpriteRow : public SpecialEffectsBaseEmitter_G {
public:
    // Sprites sit 0.1 apart along x: a row of 10 spans 0.9 and stops short of the next row 1 away,
    // while a row of 16 spans 1.5 and overlaps it.
    SpriteRow(int32_t count, const Vec3f& at) : sprites(static_cast<size_t>(count))
    {
        position = at;
        for (size_t i = 0; i < sprites.size(); ++i) {
            sprites[i].position = at + Vec3f(0.1f * static_cast<float>(i), 0.0f, 0.0f);
            sprites[i].currentSize = FloatToHalf(0.5f);
        }
    }
    void Update(float) override {}
    void Draw(SpecialEffectsManager_G& m) override
    {
        m.AppendParticles(sprites.data(), static_cast<int32_t>(sprites.size()), drawLayer, material, 0);
    }
    std::vector<SpecialEffectsParticle_G> sprites;
    int32_t material = 0;
};

// The pool is declared before the node, so the matrix buffer is already installed when the node is
// built and is put back only after the node is destroyed.
class FixedCamera : public ViewportLocalPlayer {
public:
    Node_Z* GetCameraNode() override { return &node; }
    struct Pool {
        Mat4x4Buffer_Z matrices;
        Mat4x4Buffer_Z* previous = std::exchange(gData.matrixBuffer1, &matrices);
        ~Pool() { gData.matrixBuffer1 = previous; }
    } pool;
    Node_Z node;
};

void BM_EffectsFrame(benchmark::State& state)
{
    NullDeviceRenderer device;
    if (!device.created) {
        state.SkipWithError("no null device");
        return;
    }
    D3D_Renderer_Z& renderer = device.renderer;
    {
        // The inner block destroys the manager, then the camera, while the device is still
        // installed as the renderer.
        FixedCamera camera;
        SpecialEffectsManager_G manager;
        manager.Init();
        // 192 emitters of 10 and 8 of 16: 2,048 particles, two materials so that batches merge
        // only between neighbours of one material.
        for (int32_t e = 0; e < 200; ++e) {
            // Integer division lays the rows on a grid of 20 by 10: e = 45 gives x = 5, z = 2 and
            // material 1.
            auto* row = new SpriteRow(e < 192 ? 10 : 16, Vec3f(static_cast<float>(e % 20), 0.0f, static_cast<float>(e / 20)));
            row->material = e % 2;
            manager.AddEmitter(true, row);
        }
        DrawContext view;
        int64_t records = 0;
        for (auto _ : state) {
            renderer.BeginRender();
            manager.Update(1.0f / 30.0f);
            manager.Draw(view);
            // Overwritten on each pass, so the counter below reports the last frame and not a sum.
            records = manager.firstRecordCount;
            renderer.EndRender(1.0f / 30.0f);
        }
        // Four vertices for each of 2,048 particles make 8192. Dividing by 1000 turns the
        // per-second rate into one per millisecond: 100 frames in 0.05 s give 819.2 / 0.05 =
        // 16384.
        state.counters["vertices/ms"] = benchmark::Counter(8192.0 * static_cast<double>(state.iterations()) / 1000.0,
                                                           benchmark::Counter::kIsRate);
        state.counters["records/frame"] = static_cast<double>(records);
    }
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
