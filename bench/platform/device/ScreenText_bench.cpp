// One frame of screen drawing on the device renderer: 10,000 glyphs of DrawString (100 lines of
// 100 characters, one colour change a line) or 5,000 rectangles in two alternating states, recorded
// through the screen ring and executed by EndRender. Argument 0 runs on the recording null device,
// 1 on a headless OpenGL device (llvmpipe on machines without a GPU), skipped when none opens.
// Items are vertices; "records" counts the draw records of a frame.

#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/device/NullAdapterSource.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kTextLines = 100;
constexpr int kTextColumns = 100;
constexpr int kScreenRects = 5000;

// The renderer of one benchmark run on the back end of the argument; null when it cannot be made.
struct ScreenBenchDevice {
    host::NullRecorder recorder;
    NullAdapterSource nullSource{recorder};
    GlAdapterSource glSource{nullptr};
    D3D_Renderer_Z renderer;

    bool Create(bool gl)
    {
        if (gl) {
            std::unique_ptr<host::GfxAdapter> probe;
            if (glSource.Open(probe) != host::GfxResult::Ok)
                return false;
        }
        D3D_Renderer_Z::Environment env;
        env.adapters = gl ? static_cast<AdapterSource*>(&glSource) : &nullSource;
        env.wait = [](uint32_t) {};
        renderer.SetEnvironment(env);
        return renderer.CreateDevice(640, 480, 0, true);
    }
};

template <class Draw>
void RunScreenFrames(benchmark::State& state, Draw draw)
{
    auto device = std::make_unique<ScreenBenchDevice>();
    if (!device->Create(state.range(0) != 0)) {
        state.SkipWithError("no device for this back end");
        return;
    }
    D3D_Renderer_Z& renderer = device->renderer;
    uint64_t vertices = 0;
    int32_t records = 0;
    const auto frame = [&] {
        renderer.BeginRender();
        renderer.SetCurrentViewport(Renderer_Z::kOverlayViewport);
        draw(renderer);
        records = renderer.GetRecordCount();
        const ScreenRing& ring = renderer.GetScreenRing();
        vertices = static_cast<uint64_t>(ring.usedBuffers - 1) * ScreenRing::kVerticesPerBuffer +
                   static_cast<uint64_t>(ring.nextIndex);
        renderer.EndRender(0.02f);
        device->recorder.ClearLines();
    };
    frame();
    for (auto _ : state)
        frame();
    state.counters["records"] = records;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vertices));
    renderer.Close();
}

void BM_ScreenTextFrame(benchmark::State& state)
{
    std::string line = "^900";
    for (int i = 0; i < kTextColumns; ++i)
        line += static_cast<char>('!' + i % 90);
    RunScreenFrames(state, [&line](D3D_Renderer_Z& renderer) {
        const Float4 colour{1.0f, 1.0f, 1.0f, 1.0f};
        for (int y = 0; y < kTextLines; ++y)
            renderer.DrawString(Vec2f(0.0f, static_cast<float>(y) * 4.0f), line.c_str(), colour, 0.05f, 1.0f, 1);
    });
}
BENCHMARK(BM_ScreenTextFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ScreenRectFrame(benchmark::State& state)
{
    RunScreenFrames(state, [](D3D_Renderer_Z& renderer) {
        const Float4 opaque{0.2f, 0.4f, 0.6f, 1.0f};
        const Float4 blended{0.2f, 0.4f, 0.6f, 0.5f};
        for (int i = 0; i < kScreenRects; ++i) {
            const auto x = static_cast<float>(i % 80 * 8);
            const auto y = static_cast<float>(i / 80 * 7);
            const Float4& colour = (i / 50) % 2 == 0 ? opaque : blended;
            renderer.DrawRect2D(Vec2f(x, y), Vec2f(x + 6.0f, y + 5.0f), Vec2f(), Vec2f(1.0f, 1.0f), colour, colour,
                                0.05f, 1);
        }
    });
}
BENCHMARK(BM_ScreenRectFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
