#include "engine/kernel/File_Z.h"
#include "tools/treetool/TreeText.h"
#include "worldgen/decor/BuildVegetation.h"
#include "worldgen/decor/GenerateTree.h"
#include "worldgen/decor/LoadTreeDescription.h"
#include "worldgen/decor/TreeDescription.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

/// The five-kind sample description of the tests' data, loaded as the game loads a file.
std::unique_ptr<TreeDescription> FiveKindTree()
{
    std::ifstream in(std::string(RIDGE_SOURCE_DIR) + "/tests/data/trees/FiveKinds.tree.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes;
    std::string error;
    auto description = std::make_unique<TreeDescription>();
    if (!WriteTreeText(text, bytes, error))
        return description;
    File_Z file;
    file.Open(static_cast<uint32_t>(bytes.size()), 0, "FIVEKINDS.TRE", bytes.data());
    ReadTreeDescription(*description, file, "FIVEKINDS.TRE");
    return description;
}

/// One tree of the sample at level of detail u with at most 7 tube sides, into a pool emptied
/// (storage kept) before each tree, as a tool growing tree after tree does.
void BM_GenerateTree(benchmark::State& state, float u)
{
    const std::unique_ptr<TreeDescription> description = FiveKindTree();
    DecorGroupPool pool;
    for (int g = 0; g < 3; ++g)
        pool.push_back(std::make_unique<DecorMeshGroup>());
    uint64_t triangles = 0;
    float seed = 0.0f;
    for (auto _ : state) {
        for (auto& group : pool) {
            group->mesh.vertices.Clear(false);
            group->mesh.triangles.Clear(false);
        }
        TreeGenParams params;
        params.seed = seed;
        params.lod = u;
        params.maxSides = 7;
        seed = seed < 0.9f ? seed + 0.1f : 0.0f;
        benchmark::DoNotOptimize(GenerateTree(*description, params, pool));
        for (const auto& group : pool)
            triangles += group->mesh.triangles.GetUsedCount();
    }
    state.counters["trees"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(BM_GenerateTree, full_detail, 1.0f);
BENCHMARK_CAPTURE(BM_GenerateTree, low_detail, 0.3f);
