#include "tests/support/MeshOrderInputs.h"
#include "engine/render/LayerPrimitiveSet.h"
#include "engine/render/NullRenderer_Z.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr uint16_t kLayer = static_cast<uint16_t>(WorldLayer::Ground);

WorldPrimitive Finished(uint16_t firstTexture)
{
    PrimitiveBuild build;
    mesh_order_inputs::BuildGridMesh(build.mesh, 1);
    FinishPrimitiveBuild(build, build.mesh, 33, kLayer, 0, nullptr);
    WorldPrimitive out = build.primitive;
    build.primitive.Reset();
    out.textureKeys[0] = firstTexture;
    return out;
}

// Adding the 5,760th primitive to one layer with a texture key that sorts last: the insertion
// walks the whole list. The primitive is removed again (outside the timing) for the next round.
void BM_AddPrimitiveToAFullLayer(benchmark::State& state)
{
    NullRenderer_Z renderer;
    LayerPrimitiveSet set;
    for (int i = 0; i < LayerPrimitiveSet::kMaxPrimitives - 1; ++i) {
        WorldPrimitive p = Finished(static_cast<uint16_t>(1 + i % 200));
        set.AddPrimitive(p);
    }
    for (auto _ : state) {
        state.PauseTiming();
        WorldPrimitive p = Finished(250);
        state.ResumeTiming();
        const uint16_t index = set.AddPrimitive(p);
        benchmark::DoNotOptimize(index);
        state.PauseTiming();
        set.RemovePrimitive(index);
        set.ReleasePending(renderer);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddPrimitiveToAFullLayer);

} // namespace
