// Frame time at 800 x 600 on OpenGL (llvmpipe on a headless EGL context when there is no display)
// of split viewport 0 with its render passes: the high-dynamic-range chain (scene copy, luminance
// reduction and adaptation, bright pass, bloom and streaks, tone mapping), the low-dynamic-range
// glow (copy, threshold, smear, composite), and neither (no post-processing). The scene is the
// same in all three: a clear and 64 screen rectangles, recorded and executed through the renderer;
// each frame ends with a read-back of the back buffer so that the driver's queued work is counted.
// The world's own drawing is not part of it: the passes' cost is what the three rows differ by.

#include "engine/scene/Material_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/os/Options.h"
#include "platform/os/WinFile_Z.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int32_t kPassFrameWidth = 800;
constexpr int32_t kPassFrameHeight = 600;
constexpr int kPassFrameRects = 64;
constexpr uint32_t kViewportGlowFlag = 0x800;

enum class PassVariant { Hdr, LdrGlow, None };

class PassFrameScene {
public:
    ~PassFrameScene()
    {
        renderer.Close();
        if (filesInstalled)
            SetPlatformFile(previousFiles);
    }

    bool Open(PassVariant variant)
    {
        previousFiles = SetPlatformFile(&files);
        filesInstalled = true;
        uint8_t bytes[Options::kFileBytes] = {};
        // "VideoHDRI" is the seventh setting; the others keep the values an empty file gives.
        bytes[6 * 4] = variant == PassVariant::Hdr ? 1 : 0;
        if (!options.ReadFileBytes(bytes, sizeof bytes))
            return false;
        D3D_Renderer_Z::Environment env;
        env.adapters = &glSource;
        env.options = &options;
        env.wait = [](uint32_t) {};
        env.shaderFolder = RIDGE_SHADER_FOLDER;
        bloom.colour[0] = bloom.colour[1] = bloom.colour[2] = 0.6f;
        bloom.opacity = 0.5f;
        env.screenEffectData = [this] {
            ScreenEffectData data;
            data.bloomMaterial = &bloom;
            return data;
        };
        renderer.SetEnvironment(env);
        if (!renderer.CreateDevice(kPassFrameWidth, kPassFrameHeight, 0, true))
            return false;
        if ((variant == PassVariant::Hdr) != (renderer.capabilities.highDynamicRange != 0))
            return false;
        if (variant == PassVariant::None)
            renderer.capabilities.postProcessing = 0;
        renderer.capabilities.stencilShadows = 0;
        Viewport_Z& viewport = renderer.GetViewport(0);
        viewport.SetRect(0, 0, kPassFrameWidth, kPassFrameHeight);
        viewport.flags = variant == PassVariant::LdrGlow ? kViewportGlowFlag : 0u;
        return true;
    }

    void RenderFrame()
    {
        renderer.BeginRender();
        renderer.DrawViewport(0, 0.02f);
        const Float4 sky{0.3f, 0.4f, 0.6f, 1.0f};
        renderer.QueueClear(0, 0, kPassFrameWidth, kPassFrameHeight, &sky, 1.0f, 0, 2);
        renderer.BeginDrawRecord(nullptr, 0);
        for (int i = 0; i < kPassFrameRects; ++i) {
            const float x = static_cast<float>(i % 8) * 100.0f;
            const float y = static_cast<float>(i / 8) * 75.0f;
            const Float4 colour{0.1f * static_cast<float>(i % 10), 0.8f, 0.5f, 1.0f};
            renderer.DrawRect2D({x, y}, {x + 60.0f, y + 40.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, colour, colour, 0.5f, 0);
        }
        renderer.QueuePostPasses(0);
        renderer.EndRender(0.02f);
    }

    D3D_Renderer_Z renderer;

private:
    Options options;
    Material_Z bloom;
    GlAdapterSource glSource{nullptr};
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;
    bool filesInstalled = false;
};

void RunPassFrames(benchmark::State& state, PassVariant variant)
{
    PassFrameScene scene;
    if (!scene.Open(variant)) {
        state.SkipWithError("no OpenGL 3.3 context with the asked dynamic range");
        return;
    }
    host::GfxDevice& device = *scene.renderer.GetDevice();
    std::unique_ptr<host::GfxSurface> copy;
    device.CreateOffscreenPlainSurface(kPassFrameWidth, kPassFrameHeight, host::GfxFormat::A8R8G8B8,
                                       host::GfxPool::SystemMem, copy);
    scene.RenderFrame();    // warm-up: programs, packet pools and record lists
    for (auto _ : state) {
        scene.RenderFrame();
        if (copy)
            device.GetRenderTargetData(*device.GetBackBuffer(), *copy);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FrameWithHdrChainOnGl(benchmark::State& state)
{
    RunPassFrames(state, PassVariant::Hdr);
}
BENCHMARK(BM_FrameWithHdrChainOnGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameWithLdrGlowOnGl(benchmark::State& state)
{
    RunPassFrames(state, PassVariant::LdrGlow);
}
BENCHMARK(BM_FrameWithLdrGlowOnGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameWithoutPostProcessingOnGl(benchmark::State& state)
{
    RunPassFrames(state, PassVariant::None);
}
BENCHMARK(BM_FrameWithoutPostProcessingOnGl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
