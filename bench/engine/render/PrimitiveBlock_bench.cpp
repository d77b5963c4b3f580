/*
 * Times turning a grid mesh into a primitive at two depths: packing the block alone in several
 * formats, and the whole finish with a renderer passed in. Each benchmark builds its mesh once
 * before the timed loop, so that cost stays out of the figures.
 */
#include "tests/support/MeshOrderInputs.h"
#include "engine/render/PrimitiveBlock.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/WorldPrimitive.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kGrid = 40;   // 1,681 vertices, 3,200 triangles: a near landscape patch

// Packing without the optimiser, per format: vertices per second.
void BM_BuildPrimitiveBlock(benchmark::State& state)
{
    BuildMesh mesh;
    mesh_order_inputs::BuildGridMesh(mesh, kGrid);
    const uint32_t format = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        const PrimitiveBlockResult r = BuildPrimitiveBlock(mesh, format, nullptr);
        benchmark::DoNotOptimize(r.block);
        // The caller owns the returned block. Freeing it here is part of the measured time, and
        // keeps the iterations from piling up blocks.
        std::free(r.block);
    }
    state.SetItemsProcessed(state.iterations() * mesh.vertices.GetUsedCount());
}
BENCHMARK(BM_BuildPrimitiveBlock)->Arg(19)->Arg(30)->Arg(32)->Arg(38)->Arg(41)->Arg(42);

// The whole finish of a primitive, vertex-cache optimisation included.
void BM_FinishPrimitiveBuild(benchmark::State& state)
{
    BuildMesh mesh;
    mesh_order_inputs::BuildGridMesh(mesh, kGrid);
    Renderer_Z renderer;
    for (auto _ : state) {
        // A new build per iteration starts each finish from the default state; making and
        // destroying it is timed too.
        PrimitiveBuild build;
        FinishPrimitiveBuild(build, mesh, 33, 4, 7, &renderer);
        benchmark::DoNotOptimize(build.primitive.block);
    }
    state.SetItemsProcessed(state.iterations() * mesh.vertices.GetUsedCount());
}
BENCHMARK(BM_FinishPrimitiveBuild);

} // namespace
