// Loading one shader program on OpenGL (Mesa's llvmpipe when headless): from its cache file (read,
// key check against the files' stamps, the driver compiling the cached preprocessed text) against a
// compilation from source (preprocessing and the include walk, the driver's compilation, writing the
// cache file). Sources and cache live in a temporary folder. Skipped without an OpenGL 3.3 context.

#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/os/WinFile_Z.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// The guard and the helper sit in a file of their own so that compiling the pixel source has an
// include to follow. Lit never lets the light fall under 0.2, even for a normal pointing down.
const char* const kBenchCommon = "#ifndef COMMON_FXH\n#define COMMON_FXH\n"
                                 "vec4 Lit(vec4 c, vec3 n) { return c * max(dot(n, vec3(0.0, 1.0, 0.0)), 0.2); }\n"
                                 "#endif\n";
// The pow line is compiled only when bSpecular is defined. Both benchmarks below declare that
// flag, so they time the same program text.
const char* const kBenchPixel = "#include \"common.fxh\"\n"
                                "uniform sampler2D sDiffuse;\nuniform sampler2D sNormal;\nuniform vec4 gMaterial;\n"
                                "uniform vec4 gOmni0;\nuniform vec4 gOmni1;\n"
                                "void ph_bench()\n{\n"
                                "    vec4 d = texture(sDiffuse, vec2(0.25));\n"
                                "    vec3 n = texture(sNormal, vec2(0.75)).xyz * 2.0 - 1.0;\n"
                                "#ifdef bSpecular\n    d += pow(max(n.z, 0.0), 16.0) * gMaterial;\n#endif\n"
                                "    oColor0 = Lit(d, n) + gOmni0 * gOmni1.x;\n}\n";

/// A device renderer on OpenGL whose shader folder holds the bench's sources.
class GlShaderBench {
public:
    GlShaderBench() : files([](int) {})
    {
        // The file layer is installed before the sources are written and the device is made, and
        // the one it replaces is kept for the destructor to put back.
        previous = SetPlatformFile(&files);
        std::filesystem::create_directories(temp / "Shaders");
        temp.Write("Shaders/common.fxh", kBenchCommon);
        temp.Write("Shaders/bench.phl", kBenchPixel);
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        env.wait = [](uint32_t) {};
        env.shaderFolder = temp / "Shaders/";
        env.shaderCacheFolder = temp / "cache/";
        renderer.SetEnvironment(env);
        ready = renderer.CreateDevice(64, 48, 0, true);
    }
    ~GlShaderBench()
    {
        // Close runs while files is still the installed file layer. The previous layer goes back
        // afterwards, before files itself is destroyed, so the global pointer never outlives its
        // object.
        renderer.Close();
        SetPlatformFile(previous);
    }

    // Members are destroyed in reverse order: the renderer goes first, then the adapters and file
    // layer it was given, and the folder last. Keep temp at the top and renderer below adapters.
    TempFolder temp;
    WinFile_Z files;
    GlAdapterSource adapters{nullptr};
    D3D_Renderer_Z renderer;
    bool ready = false;

private:
    PlatformFile* previous = nullptr;
};

void BM_ShaderLoadFromCache(benchmark::State& state)
{
    GlShaderBench bench;
    if (!bench.ready) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    PShaderDecl_Z* program = bench.renderer.DeclarePixelShader("bench.phl", "ph_bench", {"bSpecular"});
    // This untimed load fills the cache folder, so the loop below finds a file there from its
    // first iteration on. It also ends the run early if the program does not compile.
    if (bench.renderer.GetLoadedPixelShader(program) == nullptr) {
        state.SkipWithError("the bench program does not compile");
        return;
    }
    for (auto _ : state) {
        // Without the release, the next call would find the program already loaded and the loop
        // would time a mere lookup.
        program->Release();
        benchmark::DoNotOptimize(bench.renderer.GetLoadedPixelShader(program));
    }
    // Shows which path the last load took: 0 for the cache file, 1 for the source. A 1 here means
    // the times are not those of cache loads.
    state.counters["compiled"] = bench.renderer.GetShaders().CompiledFromSource() ? 1 : 0;
}
BENCHMARK(BM_ShaderLoadFromCache)->Unit(benchmark::kMicrosecond);

void BM_ShaderCompileFromSource(benchmark::State& state)
{
    GlShaderBench bench;
    if (!bench.ready) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    PShaderDecl_Z* program = bench.renderer.DeclarePixelShader("bench.phl", "ph_bench", {"bSpecular"});
    // The path has to match shaderCacheFolder in the fixture, with the declaration's own cacheName
    // as the file name.
    const std::string cacheFile = bench.temp / ("cache/" + std::string(program->cacheName));
    for (auto _ : state) {
        state.PauseTiming();
        program->Release();
        // Each compilation writes the cache file again, so it must go before every load or the
        // second iteration would read it back. In the first iteration there is no file yet, which
        // remove reports by returning false and not by throwing.
        std::filesystem::remove(cacheFile);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.renderer.GetLoadedPixelShader(program));
    }
    state.counters["compiled"] = bench.renderer.GetShaders().CompiledFromSource() ? 1 : 0;
}
BENCHMARK(BM_ShaderCompileFromSource)->Unit(benchmark::kMicrosecond);

} // namespace
