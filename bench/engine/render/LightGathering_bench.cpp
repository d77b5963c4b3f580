#include "engine/render/DrawContext.h"
#include "engine/render/LightGathering.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A full frame of 64 light records around an object at the origin, a third of them with a
// priority flag, a quarter out of reach; one gathering per iteration.
void BM_GatherMeshLightsOver64Records(benchmark::State& state)
{
    auto context = std::make_unique<DrawContext>();
    for (int i = 0; i < DrawContext::kMaxPointLights; ++i) {
        const float x = static_cast<float>(i % 16) - 8.0f;
        const float z = static_cast<float>(i / 16) * 3.0f;
        LightPlacement node;
        node.world.SetTranslation({x, 0.0f, z});
        LightSource light;
        light.flags = 0x400u | (i % 3 == 0 ? kLightFirstPriority : 0u) | (i % 5 == 0 ? kLightSecondPriority : 0u);
        light.range = 4.0f;
        SetupOmniForMesh(0, {{x, 0.0f, z}, 4.0f}, *context, node, light);
    }
    ObjectBounds bounds;
    bounds.halfSizes[0] = bounds.halfSizes[1] = bounds.halfSizes[2] = 2.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(GatherMeshLights(*context, bounds, false, ~0u));
    state.SetItemsProcessed(state.iterations() * DrawContext::kMaxPointLights);
}
BENCHMARK(BM_GatherMeshLightsOver64Records);

} // namespace
