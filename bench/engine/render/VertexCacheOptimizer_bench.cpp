#include "bench/engine/render/GridMesh.h"
#include "engine/render/PrimitiveBlock.h"
#include "engine/render/VertexCacheOptimizer.h"

#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <cstdlib>
#include <vector>

namespace {

// The packed, build-ordered indices of a grid of n x n quads.
std::vector<uint16_t> GridIndices(int n, uint32_t& vertexCount)
{
    BuildMesh mesh;
    BuildGridMesh(mesh, n);
    const PrimitiveBlockResult r = BuildPrimitiveBlock(mesh, 42, nullptr);
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(r.block + 36u * r.vertexCount);
    std::vector<uint16_t> out(indices, indices + 3u * r.triangleCount);
    vertexCount = r.vertexCount;
    std::free(r.block);
    return out;
}

void ReportMissRatio(benchmark::State& state, const std::vector<uint16_t>& faces, uint32_t vertexCount)
{
    const int32_t triangles = static_cast<int32_t>(faces.size() / 3);
    state.counters["miss_ratio_16"] = CacheMissRatio(faces.data(), triangles, static_cast<int32_t>(vertexCount), 16);
    state.counters["triangles"] = triangles;
}

void BM_OurVertexCacheOptimiser(benchmark::State& state)
{
    uint32_t vertexCount = 0;
    const std::vector<uint16_t> faces = GridIndices(static_cast<int>(state.range(0)), vertexCount);
    const int32_t triangles = static_cast<int32_t>(faces.size() / 3);
    std::vector<uint32_t> remap(faces.size() / 3);
    for (auto _ : state) {
        ComputeFaceOrder(faces.data(), triangles, static_cast<int32_t>(vertexCount), remap.data());
        benchmark::DoNotOptimize(remap.data());
    }
    std::vector<uint16_t> ordered;
    for (uint32_t f : remap)
        ordered.insert(ordered.end(), faces.begin() + 3 * f, faces.begin() + 3 * f + 3);
    ReportMissRatio(state, ordered, vertexCount);
    // The build order's own ratio, for reference (a test checks that the optimiser beats it).
    state.counters["build_order_miss_ratio_16"] =
        CacheMissRatio(faces.data(), triangles, static_cast<int32_t>(vertexCount), 16);
}
BENCHMARK(BM_OurVertexCacheOptimiser)->Arg(16)->Arg(40);

void BM_MeshoptimizerVertexCache(benchmark::State& state)
{
    uint32_t vertexCount = 0;
    const std::vector<uint16_t> faces = GridIndices(static_cast<int>(state.range(0)), vertexCount);
    std::vector<uint16_t> ordered(faces.size());
    for (auto _ : state) {
        meshopt_optimizeVertexCache(ordered.data(), faces.data(), faces.size(), vertexCount);
        benchmark::DoNotOptimize(ordered.data());
    }
    ReportMissRatio(state, ordered, vertexCount);
}
BENCHMARK(BM_MeshoptimizerVertexCache)->Arg(16)->Arg(40);

} // namespace
