#include "engine/render/MeshShaping.h"

#include <benchmark/benchmark.h>

namespace {

// One rock as the generator makes it: a box, two subdivision steps, a copy into the output.
void BM_ShapeRock(benchmark::State& state)
{
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i * 167);
    const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    for (auto _ : state) {
        BuildMesh box, once, twice, out;
        BuildRockBox(box, {1, 0, 0}, {0, 0.7f, 0}, {0, 0, 0.8f}, {}, table, colour, 63);
        SubdivideMesh(once, box);
        SubdivideMesh(twice, once);
        CopyBuildMesh(twice, out);
        benchmark::DoNotOptimize(out.triangles.GetUsedCount());
    }
}
BENCHMARK(BM_ShapeRock);

} // namespace
