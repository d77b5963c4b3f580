// Frames per second while recording an AVI capture at 800 x 600: each frame is opened, cleared,
// presented, grabbed from the back buffer into the capture's ring and, every 30 frames, written to
// the file (OpenGL on llvmpipe over a headless EGL context). Beside it the same frames without a
// capture, so the gap is what recording costs. The file goes to a temporary output folder.

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GlAdapterSource.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int32_t kAviBenchWidth = 800;
constexpr int32_t kAviBenchHeight = 600;
constexpr int32_t kAviBenchBuffers = 30;
constexpr int32_t kAviBenchRate = 30;

void RunAviFrames(benchmark::State& state, bool recording)
{
    GlAdapterSource adapters(nullptr);
    std::unique_ptr<host::GfxAdapter> probe;
    if (adapters.Open(probe) != host::GfxResult::Ok) {
        state.SkipWithError("no headless OpenGL 3.3 context");
        return;
    }
    probe.reset();
    std::string pattern = (std::filesystem::temp_directory_path() / "ridge-avi-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    char savedOutput[Globals::kPathBytes];
    std::memcpy(savedOutput, gData.paths[kPathOutput], sizeof savedOutput);
    std::strncpy(gData.paths[kPathOutput], pattern.c_str(), Globals::kPathBytes - 1);
    {
        D3D_Renderer_Z renderer;
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        env.wait = [](uint32_t) {};
        renderer.SetEnvironment(env);
        if (renderer.CreateDevice(kAviBenchWidth, kAviBenchHeight, 0, true)) {
            if (recording)
                renderer.MakeAVI(kAviBenchBuffers, kAviBenchRate);
            float shade = 0.0f;
            for (auto _ : state) {
                shade = shade >= 1.0f ? 0.0f : shade + 0.01f;
                renderer.SetGlobalColour(Float4{shade, 0.5f, 1.0f - shade, 1.0f});
                renderer.BeginRender();
                renderer.EndRender(0.02f);
            }
            renderer.CloseAVI();
            state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
        } else {
            state.SkipWithError("the device was not made");
        }
        renderer.Close();
    }
    std::memcpy(gData.paths[kPathOutput], savedOutput, sizeof savedOutput);
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

void BM_AviCaptureRecording(benchmark::State& state)
{
    RunAviFrames(state, true);
}

void BM_AviCaptureFramesOnly(benchmark::State& state)
{
    RunAviFrames(state, false);
}

} // namespace

BENCHMARK(BM_AviCaptureRecording)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_AviCaptureFramesOnly)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
