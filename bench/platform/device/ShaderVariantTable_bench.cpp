// The shader variant table on the recording null back end: building the whole table once (as the
// first device of a process does), filling a renderer's table from it (release, then the build as a
// device reset does it; the 67 immediate programs compile from one-line stub sources, which the null
// device preprocesses), and 100,000 lookups of keys drawn from the built table.

#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/NullAdapterSource.h"
#include "platform/device/ShaderEntryRows.h"
#include "platform/device/ShaderVariantPlan.h"
#include "platform/device/ShaderVariantTable.h"
#include "platform/host/gfx/NullRecorder.h"
#include "platform/os/WinFile_Z.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Every source file the table's rows name, so that the stubs follow the table.
std::set<std::string> TableSourceNames()
{
    // A set, because many rows may name the same source and one stub per file is enough.
    std::set<std::string> names;
    const auto add = [&names](const char* source) {
        // Null names and names that begin with '@' get no stub file.
        if (source != nullptr && source[0] != '@')
            names.insert(source);
    };
    for (auto blocks : {LitGeometryShaderBlocks(), WorldShaderBlocks()}) {
        for (const ShaderClassBlock& block : blocks) {
            add(block.main.source);
            add(block.omni.source);
            add(block.shadow.source);
            for (const ShaderEntryRow& row : block.rows) {
                add(row.vertex.source);
                add(row.pixel.source);
                // The extra programs are optional; a row that has them carries two vertex and two
                // pixel entries.
                if (row.extra != nullptr)
                    for (int i = 0; i < 2; ++i) {
                        add(row.extra->vertex[i].source);
                        add(row.extra->pixel[i].source);
                    }
            }
        }
    }
    // Both ends are included, so this adds the sources of eight passes.
    for (int32_t pass = 42; pass <= 49; ++pass)
        add(PostProcessProgram(pass).source);
    return names;
}

/// A device renderer on the null back end whose shader folder holds a stub of every table source.
class VariantTableBench {
public:
    VariantTableBench() : files([](int) {})
    {
        // The order matters: the file layer first, then the folder and its stubs, and CreateDevice
        // last, because making the device already reads shader sources from that folder.
        previous = SetPlatformFile(&files);
        std::filesystem::create_directories(temp / "Shaders");
        for (const std::string& name : TableSourceNames())
            temp.Write("Shaders/" + name, "// " + name + "\n");
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        env.wait = [](uint32_t) {};
        env.shaderFolder = temp / "Shaders/";
        renderer.SetEnvironment(env);
        ready = renderer.CreateDevice(64, 48, 0, true);
    }
    ~VariantTableBench()
    {
        // The renderer is closed under the file layer it worked with; only then is the earlier
        // layer restored, while files is still alive.
        renderer.Close();
        SetPlatformFile(previous);
    }

    // The declaration order is also the lifetime order: adapters refers to recorder, and the
    // renderer is given a pointer to adapters, so each must be declared after what it uses. The
    // folder outlives them all.
    TempFolder temp;
    WinFile_Z files;
    host::NullRecorder recorder;
    NullAdapterSource adapters{recorder};
    D3D_Renderer_Z renderer;
    bool ready = false;

private:
    PlatformFile* previous = nullptr;
};

/// Every five-part key of the table, each ended by -1.
std::vector<std::array<int32_t, 6>> TableKeys(const ShaderSetTree& tree)
{
    // Walks the tree one level per loop, along nextSibling within a level and through firstChild
    // to the next. A node without children adds nothing, so only paths that are five levels deep
    // become keys.
    std::vector<std::array<int32_t, 6>> keys;
    std::array<int32_t, 6> key{};
    key[5] = -1;
    for (const ShaderSetNode* a = tree.FirstTopNode(); a != nullptr; a = a->nextSibling)
        for (const ShaderSetNode* b = a->firstChild; b != nullptr; b = b->nextSibling)
            for (const ShaderSetNode* c = b->firstChild; c != nullptr; c = c->nextSibling)
                for (const ShaderSetNode* d = c->firstChild; d != nullptr; d = d->nextSibling)
                    for (const ShaderSetNode* e = d->firstChild; e != nullptr; e = e->nextSibling) {
                        // The assignment replaces the whole array, so the closing -1 has to be
                        // written again here.
                        key = {a->key, b->key, c->key, d->key, e->key, -1};
                        keys.push_back(key);
                    }
    return keys;
}

// Linux gives ru_maxrss in kilobytes, hence the single division by 1024. It is the peak of the
// whole process and never falls, so benchmarks that ran earlier count in it too.
double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ShaderVariantPlanBuild(benchmark::State& state)
{
    for (auto _ : state) {
        // The plan lives for one iteration only, so the time covers freeing it as well as building
        // it.
        ShaderVariantPlan plan = BuildShaderVariantPlan();
        benchmark::DoNotOptimize(plan.sets.data());
    }
}
BENCHMARK(BM_ShaderVariantPlanBuild)->Unit(benchmark::kMillisecond);

void BM_ShaderVariantTableBuild(benchmark::State& state)
{
    VariantTableBench bench;
    if (!bench.ready) {
        state.SkipWithError("the null device was not made");
        return;
    }
    for (auto _ : state) {
        // CreateDevice has already filled the table once, so even the first iteration releases a
        // full table and builds it again, and all iterations do the same work.
        bench.renderer.ReleaseShaderObjects();
        bench.renderer.InitShaderVariantTable();
        benchmark::ClobberMemory();
    }
    const ShaderSetTree& tree = bench.renderer.GetShaderSets();
    ShaderRegistry& shaders = bench.renderer.GetShaders();
    // Counts the records in use times their sizes. Memory that the records point to and unused
    // room in the pages are not part of it.
    const double tableBytes = static_cast<double>(tree.NodeCount()) * sizeof(ShaderSetNode) +
                              static_cast<double>(tree.SetCount()) * sizeof(ShaderSet) +
                              static_cast<double>(shaders.VertexCount()) * sizeof(VShaderDecl_Z) +
                              static_cast<double>(shaders.PixelCount()) * sizeof(PShaderDecl_Z);
    state.counters["table_MB"] = tableBytes / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    state.counters["nodes"] = tree.NodeCount();
}
BENCHMARK(BM_ShaderVariantTableBuild)->Unit(benchmark::kMillisecond);

void BM_ShaderSetLookups(benchmark::State& state)
{
    VariantTableBench bench;
    if (!bench.ready) {
        state.SkipWithError("the null device was not made");
        return;
    }
    // The table is read as CreateDevice left it; this benchmark never builds it itself.
    const ShaderSetTree& tree = bench.renderer.GetShaderSets();
    const std::vector<std::array<int32_t, 6>> keys = TableKeys(tree);
    constexpr int kLookups = 100000;
    // These point into the arrays held by keys, so keys must neither change nor be destroyed while
    // drawn is in use.
    std::vector<const int32_t*> drawn;
    drawn.reserve(kLookups);
    uint32_t seed = 1;
    for (int i = 0; i < kLookups; ++i) {
        // A linear congruential generator with a fixed seed: each run draws the same keys in the
        // same order, which keeps results comparable. The unsigned arithmetic wraps at 32 bits by
        // definition.
        seed = seed * 214013u + 2531011u;
        // One draw has only 15 bits and could reach no more than 32,768 keys, so two are joined
        // into 30 bits. From seed 1 the draws are 41 and 18467, giving 41 * 32768 + 18467 =
        // 1361955, which is then reduced modulo the number of keys. The table must not be empty,
        // or that modulo divides by zero.
        const uint32_t pick = ((seed >> 16) & 0x7FFF) * 0x8000u;
        seed = seed * 214013u + 2531011u;
        drawn.push_back(keys[(pick + ((seed >> 16) & 0x7FFF)) % keys.size()].data());
    }
    for (auto _ : state) {
        // The span covers six values: the five key parts and the closing -1.
        for (const int32_t* key : drawn)
            benchmark::DoNotOptimize(tree.FindShaderSet(std::span<const int32_t>(key, 6)));
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
    state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_ShaderSetLookups)->Unit(benchmark::kMillisecond);

} // namespace
