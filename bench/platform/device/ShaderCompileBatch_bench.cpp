// One step of the background shader compilation on OpenGL (Mesa's llvmpipe when headless): a step
// of 100 shader sets loaded from their cache files, a step of 5 sets compiled from source (their
// cache files removed), and the first again on another thread, as the compile thread takes it.
// Each set is one pass of a pixel and a vertex program of its own variant. Sources and cache live
// in a temporary folder. Skipped without an OpenGL 3.3 context.

#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/os/WinFile_Z.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kBatchPixel = "uniform vec4 gMaterial;\n"
                                "void ph_batch()\n{\n    oColor0 = gMaterial * 0.5;\n}\n";
const char* const kBatchVertex = "in vec3 aPosition0;\n"
                                 "void vh_batch()\n{\n    gl_Position = vec4(aPosition0, 1.0);\n}\n";

/// A device renderer on OpenGL whose shader set tree holds only `count` sets under group 0.
class GlCompileBatchBench {
public:
    explicit GlCompileBatchBench(int count) : files([](int) {})
    {
        previous = SetPlatformFile(&files);
        std::filesystem::create_directories(temp / "Shaders");
        temp.Write("Shaders/batch.phl", kBatchPixel);
        temp.Write("Shaders/batch.vhl", kBatchVertex);
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        env.wait = [](uint32_t) {};
        env.shaderFolder = temp / "Shaders/";
        env.shaderCacheFolder = temp / "cache/";
        renderer.SetEnvironment(env);
        ready = renderer.CreateDevice(64, 48, 0, true);
        if (!ready)
            return;
        ShaderSetTree& tree = renderer.GetShaderSets();
        tree.Clear();
        ShaderSetNode* top = tree.FindTopNode(0);
        for (int i = 0; i < count; ++i) {
            const std::string flag = "bBatch" + std::to_string(i);
            ShaderSet* set = tree.AttachShaderSet(*tree.FindChildNode(i, *top));
            set->pixelPrograms[0] = renderer.DeclarePixelShader("batch.phl", "ph_batch", {flag.c_str()});
            set->vertexPrograms[0] = renderer.DeclareVertexShader("batch.vhl", "vh_batch", {flag.c_str()});
            sets.push_back(set);
        }
    }
    ~GlCompileBatchBench()
    {
        renderer.Close();
        SetPlatformFile(previous);
    }

    /// Drops every set's device programs; with removeCache their cache files too.
    void Unload(bool removeCache)
    {
        for (ShaderSet* set : sets) {
            for (ShaderDecl_Z* program : {static_cast<ShaderDecl_Z*>(set->pixelPrograms[0]),
                                          static_cast<ShaderDecl_Z*>(set->vertexPrograms[0])}) {
                program->Release();
                if (removeCache)
                    std::filesystem::remove(temp / ("cache/" + std::string(program->cacheName)));
            }
        }
    }

    TempFolder temp;
    WinFile_Z files;
    GlAdapterSource adapters{nullptr};
    D3D_Renderer_Z renderer;
    std::vector<ShaderSet*> sets;
    bool ready = false;

private:
    PlatformFile* previous = nullptr;
};

// Runs the batch to its end, so that the next step starts a new batch.
bool FinishBatch(D3D_Renderer_Z& renderer)
{
    float progress = 0.0f;
    for (int i = 0; i < 1000 && progress >= 0.0f && progress < 1.0f; ++i)
        progress = renderer.CompileShaderBatch(1);
    return progress >= 1.0f;
}

void BM_CompileBatchStepFromCache(benchmark::State& state)
{
    GlCompileBatchBench bench(100);
    if (!bench.ready || !FinishBatch(bench.renderer)) {
        state.SkipWithError("no OpenGL 3.3 context, or the bench programs do not compile");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench.Unload(false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.renderer.CompileShaderBatch(1));
        state.PauseTiming();
        FinishBatch(bench.renderer);
        state.ResumeTiming();
    }
    state.counters["sets"] = 100;
}
BENCHMARK(BM_CompileBatchStepFromCache)->Unit(benchmark::kMillisecond);

void BM_CompileBatchStepFromSource(benchmark::State& state)
{
    GlCompileBatchBench bench(5);
    if (!bench.ready || !FinishBatch(bench.renderer)) {
        state.SkipWithError("no OpenGL 3.3 context, or the bench programs do not compile");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench.Unload(true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.renderer.CompileShaderBatch(1));
        state.PauseTiming();
        FinishBatch(bench.renderer);
        state.ResumeTiming();
    }
    state.counters["sets"] = 5;
}
BENCHMARK(BM_CompileBatchStepFromSource)->Unit(benchmark::kMillisecond);

// The step of 100 cache loads as the compile thread takes it: each program made in the device's
// worker context, which is bound, finished and unbound around every creation.
void BM_CompileBatchStepFromCacheOnWorker(benchmark::State& state)
{
    GlCompileBatchBench bench(100);
    if (!bench.ready || !FinishBatch(bench.renderer) || !bench.renderer.GetDevice()->CreatesProgramsOnAnyThread()) {
        state.SkipWithError("no OpenGL 3.3 context with a worker, or the bench programs do not compile");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench.Unload(false);
        state.ResumeTiming();
        std::thread worker([&bench] { benchmark::DoNotOptimize(bench.renderer.CompileShaderBatch(1)); });
        worker.join();
        state.PauseTiming();
        FinishBatch(bench.renderer);
        state.ResumeTiming();
    }
    state.counters["sets"] = 100;
}
BENCHMARK(BM_CompileBatchStepFromCacheOnWorker)->Unit(benchmark::kMillisecond);

} // namespace
