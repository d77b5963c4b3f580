// Face ordering of a 50,000-triangle mesh given in a scrambled order: our optimiser beside
// meshoptimizer's, with the cache miss ratio (vertex loads per triangle, FIFO of 16 and 32 entries) of
// each result, and (beside ours) of the scrambled input for reference.

#include "engine/render/VertexCacheOptimizer.h"
#include "platform/device/MeshOptimize.h"

#include <benchmark/benchmark.h>
#ifdef RIDGE_HAVE_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int kQuadsAcross = 200;
constexpr int kQuadsDown = 125;     // 200 x 125 quads: 50,000 triangles, 25,326 vertices

struct ScrambledGrid {
    std::vector<uint16_t> faces;
    int32_t vertexCount = 0;
    int32_t faceCount = 0;
};

// A grid whose triangles are shuffled with the classic 15-bit generator, so the input has no locality.
ScrambledGrid MakeScrambledGrid()
{
    ScrambledGrid grid;
    const int stride = kQuadsAcross + 1;
    for (int y = 0; y < kQuadsDown; ++y) {
        for (int x = 0; x < kQuadsAcross; ++x) {
            const auto v = static_cast<uint16_t>(y * stride + x);
            const auto below = static_cast<uint16_t>(v + stride);
            grid.faces.insert(grid.faces.end(), {v, static_cast<uint16_t>(v + 1), below});
            grid.faces.insert(grid.faces.end(), {below, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(below + 1)});
        }
    }
    grid.vertexCount = stride * (kQuadsDown + 1);
    grid.faceCount = static_cast<int32_t>(grid.faces.size() / 3);
    uint32_t seed = 1;
    for (int32_t i = grid.faceCount - 1; i > 0; --i) {
        seed = seed * 214013u + 2531011u;
        const uint32_t random = ((seed >> 16) & 0x7FFFu) << 15;
        seed = seed * 214013u + 2531011u;
        const auto j = static_cast<int32_t>((random | ((seed >> 16) & 0x7FFFu)) % static_cast<uint32_t>(i + 1));
        for (int k = 0; k < 3; ++k)
            std::swap(grid.faces[3 * i + k], grid.faces[3 * j + k]);
    }
    return grid;
}

void ReportMissRatios(benchmark::State& state, const std::vector<uint16_t>& faces, int32_t vertexCount)
{
    const auto faceCount = static_cast<int32_t>(faces.size() / 3);
    state.counters["miss_ratio_16"] = CacheMissRatio(faces.data(), faceCount, vertexCount, 16);
    state.counters["miss_ratio_32"] = CacheMissRatio(faces.data(), faceCount, vertexCount, 32);
    state.counters["triangles"] = faceCount;
}

void BM_OptimizeFacesOurs(benchmark::State& state)
{
    const ScrambledGrid grid = MakeScrambledGrid();
    std::vector<uint32_t> remap(static_cast<size_t>(grid.faceCount));
    for (auto _ : state) {
        OptimizeMeshFaces(grid.faces.data(), grid.faceCount, grid.vertexCount, false, remap.data());
        benchmark::DoNotOptimize(remap.data());
    }
    std::vector<uint16_t> ordered;
    ordered.reserve(grid.faces.size());
    for (uint32_t f : remap)
        ordered.insert(ordered.end(), grid.faces.begin() + 3 * f, grid.faces.begin() + 3 * f + 3);
    ReportMissRatios(state, ordered, grid.vertexCount);
    // The scrambled input's own ratios, for reference.
    state.counters["input_miss_ratio_16"] = CacheMissRatio(grid.faces.data(), grid.faceCount, grid.vertexCount, 16);
    state.counters["input_miss_ratio_32"] = CacheMissRatio(grid.faces.data(), grid.faceCount, grid.vertexCount, 32);
}
BENCHMARK(BM_OptimizeFacesOurs)->Unit(benchmark::kMillisecond);

#ifdef RIDGE_HAVE_MESHOPTIMIZER
void BM_OptimizeFacesMeshoptimizer(benchmark::State& state)
{
    const ScrambledGrid grid = MakeScrambledGrid();
    std::vector<uint16_t> ordered(grid.faces.size());
    for (auto _ : state) {
        meshopt_optimizeVertexCache(ordered.data(), grid.faces.data(), grid.faces.size(),
                                    static_cast<size_t>(grid.vertexCount));
        benchmark::DoNotOptimize(ordered.data());
    }
    ReportMissRatios(state, ordered, grid.vertexCount);
}
BENCHMARK(BM_OptimizeFacesMeshoptimizer)->Unit(benchmark::kMillisecond);
#endif

} // namespace
