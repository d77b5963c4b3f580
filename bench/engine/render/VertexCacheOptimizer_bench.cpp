#include "bench/engine/io/BesidePeer.h"
#include "engine/render/VertexCacheOptimizer.h"
#include "tests/support/MeshOrderInputs.h"

#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <vector>

// Our face order beside meshoptimizer's on the packed, build-ordered indices of a grid of n x n
// quads (the argument), both in the same loop; the miss ratios (FIFO of 16) of both results and of
// the build order, for reference.
namespace {

void BM_VertexCacheBesideMeshoptimizer(benchmark::State& state)
{
    const mesh_order_inputs::Faces faces = mesh_order_inputs::GridFaces(static_cast<int>(state.range(0)));
    const int32_t triangles = faces.FaceCount();
    std::vector<uint32_t> remap(static_cast<size_t>(triangles));
    std::vector<uint16_t> peerOrder(faces.indices.size());
    const BesideSeconds seconds = RunBesidePeer(
        state,
        [&] {
            ComputeFaceOrder(faces.indices.data(), triangles, faces.vertexCount, remap.data());
            benchmark::DoNotOptimize(remap.data());
        },
        [&] {
            meshopt_optimizeVertexCache(peerOrder.data(), faces.indices.data(), faces.indices.size(),
                                        static_cast<size_t>(faces.vertexCount));
            benchmark::DoNotOptimize(peerOrder.data());
        });
    std::vector<uint16_t> ordered;
    for (uint32_t f : remap)
        ordered.insert(ordered.end(), faces.indices.begin() + 3 * f, faces.indices.begin() + 3 * f + 3);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["us"] = 1e6 * seconds.ours / iterations;
    state.counters["meshoptimizer us"] = 1e6 * seconds.peer / iterations;
    state.counters["miss_ratio_16"] = CacheMissRatio(ordered.data(), triangles, faces.vertexCount, 16);
    state.counters["meshoptimizer miss_ratio_16"] =
        CacheMissRatio(peerOrder.data(), triangles, faces.vertexCount, 16);
    // The build order's own ratio (a test checks that the optimiser beats it).
    state.counters["build_order_miss_ratio_16"] =
        CacheMissRatio(faces.indices.data(), triangles, faces.vertexCount, 16);
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_VertexCacheBesideMeshoptimizer)->Arg(16)->Arg(40);

} // namespace
