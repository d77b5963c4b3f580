/*
 * Times the building of immediate-mode strips and their flush. Each iteration is a whole frame:
 * begin, select the viewport, write the strips, flush once, end. The renderer is put in the
 * globals before the user object is made and stays there until that object is gone.
 */
#include "engine/kernel/Globals.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/world/UserObject3DPc_Z.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kStrips = 10000;

/// 10,000 strips of two triangles a frame, each vertex written with every setter, then flushed
/// into the null renderer's draw records.
void BM_UserObjectStrips10000(benchmark::State& state)
{
    NullRenderer_Z renderer;
    renderer.Init(640, 480);
    renderer.SetSplitType(1);
    gData.renderer = &renderer;
    {
        // The inner scope ends this object's life before the renderer is closed and the global is
        // cleared.
        UserObject3DPc_Z user;
        const float colour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
        for (auto _ : state) {
            renderer.BeginRender();
            renderer.SetCurrentViewport(0);
            for (int s = 0; s < kStrips; ++s) {
                user.BeginStrip(2, 0, static_cast<float>(s));
                for (int v = 0; v < 4; ++v) {
                    // The low and high bits of v give the corners (0,0), (1,0), (0,1), (1,1), the
                    // zigzag order that makes two triangles from four vertices.
                    const float position[3] = {static_cast<float>(s), static_cast<float>(v & 1), static_cast<float>(v >> 1)};
                    const float uv[2] = {static_cast<float>(v & 1), static_cast<float>(v >> 1)};
                    user.SetPosition(position);
                    user.SetPositionW(1.0f);
                    user.SetColor(colour);
                    user.SetTexCoord(uv);
                    user.NextVertex();
                }
            }
            user.Flush(0);
            renderer.EndRender(1.0f / 30.0f);
        }
        state.SetItemsProcessed(state.iterations() * kStrips);
    }
    renderer.Close();
    gData.renderer = nullptr;
}
BENCHMARK(BM_UserObjectStrips10000)->Unit(benchmark::kMicrosecond);

} // namespace
