// Face ordering of a 50,000-triangle mesh given in a scrambled order: our optimiser beside
// meshoptimizer's in the same loop, with the cache miss ratio (vertex loads per triangle, FIFO of 16
// and 32 entries) of each result and of the scrambled input, for reference.

#include "engine/render/VertexCacheOptimizer.h"
#include "platform/device/MeshOptimize.h"
#include "tests/support/MeshOrderInputs.h"

#include <benchmark/benchmark.h>
#ifdef RIDGE_HAVE_MESHOPTIMIZER
#include "bench/engine/io/BesidePeer.h"

#include <meshoptimizer.h>
#endif

#include <cstdint>
#include <vector>

namespace {

// Times the reordering of a scrambled triangle list and scores the outcome by simulated vertex
// cache misses. The timed work only produces an order: OptimizeOurs writes a face remap, while
// meshoptimizer writes finished indices. After timing, Reordered turns the remap into indices, and
// this function scores each list under its own counter prefix, so the input and the results are
// held to one measure.
void ReportMissRatios(benchmark::State& state, const char* prefix, const std::vector<uint16_t>& faces,
                      int32_t vertexCount)
{
    const auto faceCount = static_cast<int32_t>(faces.size() / 3);
    state.counters[std::string(prefix) + "miss_ratio_16"] = CacheMissRatio(faces.data(), faceCount, vertexCount, 16);
    state.counters[std::string(prefix) + "miss_ratio_32"] = CacheMissRatio(faces.data(), faceCount, vertexCount, 32);
}

// Entry i of remap names the source face that goes to place i. With remap {2, 0}, indices 6 to 8
// are copied first, then 0 to 2. An entry at or above the face count would read past the end of
// faces.
std::vector<uint16_t> Reordered(const std::vector<uint16_t>& faces, const std::vector<uint32_t>& remap)
{
    std::vector<uint16_t> ordered;
    ordered.reserve(faces.size());
    for (uint32_t f : remap)
        ordered.insert(ordered.end(), faces.begin() + 3 * f, faces.begin() + 3 * f + 3);
    return ordered;
}

// remap must already hold one entry per face, since only its raw pointer is passed on and nothing
// here resizes it.
void OptimizeOurs(const mesh_order_inputs::Faces& grid, std::vector<uint32_t>& remap)
{
    OptimizeMeshFaces(grid.indices.data(), grid.FaceCount(), grid.vertexCount, false, remap.data());
    benchmark::DoNotOptimize(remap.data());
}

#ifdef RIDGE_HAVE_MESHOPTIMIZER
void BM_FacesBesideMeshoptimizer(benchmark::State& state)
{
    const mesh_order_inputs::Faces grid = mesh_order_inputs::ScrambledGrid();
    std::vector<uint32_t> remap(static_cast<size_t>(grid.FaceCount()));
    // Sized per index rather than per face, because meshoptimizer writes the index list itself and
    // needs no Reordered step.
    std::vector<uint16_t> peerOrder(grid.indices.size());
    const BesideSeconds seconds = RunBesidePeer(
        state, [&] { OptimizeOurs(grid, remap); },
        [&] {
            meshopt_optimizeVertexCache(peerOrder.data(), grid.indices.data(), grid.indices.size(),
                                        static_cast<size_t>(grid.vertexCount));
            benchmark::DoNotOptimize(peerOrder.data());
        });
    const auto iterations = static_cast<double>(state.iterations());
    // Total seconds become milliseconds per iteration: 0.5 s over 100 iterations gives 5 ms.
    state.counters["ms"] = 1e3 * seconds.ours / iterations;
    state.counters["meshoptimizer ms"] = 1e3 * seconds.peer / iterations;
    ReportMissRatios(state, "", Reordered(grid.indices, remap), grid.vertexCount);
    ReportMissRatios(state, "meshoptimizer ", peerOrder, grid.vertexCount);
    ReportMissRatios(state, "input_", grid.indices, grid.vertexCount);
    state.counters["triangles"] = grid.FaceCount();
}
BENCHMARK(BM_FacesBesideMeshoptimizer)->Unit(benchmark::kMillisecond);
#else
void BM_OptimizeFacesOurs(benchmark::State& state)
{
    const mesh_order_inputs::Faces grid = mesh_order_inputs::ScrambledGrid();
    std::vector<uint32_t> remap(static_cast<size_t>(grid.FaceCount()));
    for (auto _ : state)
        OptimizeOurs(grid, remap);
    ReportMissRatios(state, "", Reordered(grid.indices, remap), grid.vertexCount);
    ReportMissRatios(state, "input_", grid.indices, grid.vertexCount);
}
BENCHMARK(BM_OptimizeFacesOurs)->Unit(benchmark::kMillisecond);
#endif

} // namespace
