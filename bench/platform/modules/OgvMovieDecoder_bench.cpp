// Playing a 1280 x 720 Ogg Theora movie: each iteration decodes one frame, converts it to 32-bit pixels
// and, in the GL variant, uploads it into the movie's texture (llvmpipe when headless), as a playing
// movie does each frame. Frames per second are the iterations' rate. The movie (24 frames of moving bars)
// is encoded once at start.

#include "engine/scene/Bitmap_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/host/movie/OgvWriter.h"
#include "platform/modules/OgvMovieDecoder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBenchMovieWidth = 1280;
constexpr uint32_t kBenchMovieHeight = 720;
constexpr uint32_t kBenchMovieFrames = 24;

// The movie is encoded on the first call and kept for the rest of the process, so both benchmarks
// play the same bytes. They call this before their timed loops, which keeps the encoding out of
// the results. If the writer cannot begin, the bytes stay empty.
const std::vector<uint8_t>& BenchMovieBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        host::OgvWriter writer;
        host::OgvWriterSettings settings;
        settings.width = kBenchMovieWidth;
        settings.height = kBenchMovieHeight;
        settings.rate = 24;
        std::vector<uint8_t> out;
        if (!writer.Begin(settings))
            return out;
        // Filled with 255 because the loop below writes only the first three bytes of a pixel; the
        // fourth keeps this value in every frame.
        std::vector<uint8_t> pixels(size_t{kBenchMovieWidth} * kBenchMovieHeight * 4, 255);
        for (uint32_t frame = 0; frame < kBenchMovieFrames; ++frame) {
            for (uint32_t y = 0; y < kBenchMovieHeight; ++y)
                for (uint32_t x = 0; x < kBenchMovieWidth; ++x) {
                    uint8_t* pixel = &pixels[(size_t{y} * kBenchMovieWidth + x) * 4];
                    // A ramp that moves 16 pixels to the left per frame. The cast wraps it at 256:
                    // in the last frame x = 1279 gives (1279 + 368) / 5 = 329, stored as 73.
                    pixel[0] = static_cast<uint8_t>((x + frame * 16) / 5);
                    pixel[1] = static_cast<uint8_t>(y / 3);
                    // A checkerboard of 64-pixel squares that switch between 0 and 200 with every
                    // frame, so no part of the picture stays the same from one frame to the next.
                    pixel[2] = static_cast<uint8_t>(((x / 64 + y / 64 + frame) % 2) * 200);
                }
            writer.AddFrame(pixels.data(), kBenchMovieWidth * 4);
        }
        writer.Finish(out);
        return out;
    }();
    return bytes;
}

// Plays one frame and steps on. The check for the end comes first, so the 25th call goes back to
// frame 0 before it decodes; that jump is part of the measured time. The buffer must hold a full
// frame of 1280 * 4 = 5120 bytes per row.
void PlayBenchFrame(OgvMovieDecoder& decoder, std::vector<uint8_t>& pixels)
{
    if (decoder.FrameNum() >= decoder.FrameCount())
        decoder.Goto(0);
    decoder.DoFrame();
    decoder.CopyToBuffer(pixels.data(), kBenchMovieWidth * 4, kBenchMovieHeight, false);
    decoder.NextFrame();
}

void BM_MovieDecode1280x720(benchmark::State& state)
{
    OgvMovieDecoder decoder(nullptr, 0, 0);
    std::string error;
    // Opening the movie happens once and is not timed.
    if (!decoder.Open(BenchMovieBytes(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<uint8_t> pixels(size_t{kBenchMovieWidth} * kBenchMovieHeight * 4);
    for (auto _ : state) {
        PlayBenchFrame(decoder, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovieDecode1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MovieDecodeAndUploadGl1280x720(benchmark::State& state)
{
    // Declared before the renderer that is given its address, so it is destroyed after it.
    GlAdapterSource adapters(nullptr);
    D3D_Renderer_Z renderer;
    D3D_Renderer_Z::Environment env;
    env.adapters = &adapters;
    env.wait = [](uint32_t) {};
    renderer.SetEnvironment(env);
    OgvMovieDecoder decoder(nullptr, 0, 0);
    std::string error;
    Bitmap_Z bitmap;
    // The size and both formats must be set before CreateBitmapTexture, which gets them through
    // the bitmap.
    bitmap.width = static_cast<int32_t>(kBenchMovieWidth);
    bitmap.height = static_cast<int32_t>(kBenchMovieHeight);
    bitmap.format = bitmap.deviceFormat = BitmapFormat::BM_888;
    // The order of the conditions counts: the texture needs the device, and || stops at the first
    // failure. A negative result from CreateBitmapTexture means that no texture was made.
    if (!decoder.Open(BenchMovieBytes(), error) || !renderer.CreateDevice(64, 64, 0, true) ||
        renderer.CreateBitmapTexture(0, bitmap, host::GfxPool::Managed) < 0) {
        state.SkipWithError("no movie or no GL device");
        renderer.Close();
        return;
    }
    std::vector<uint8_t> pixels(size_t{kBenchMovieWidth} * kBenchMovieHeight * 4);
    for (auto _ : state) {
        PlayBenchFrame(decoder, pixels);
        // The last argument is the row size in bytes, the same one that PlayBenchFrame used to
        // fill the buffer.
        renderer.UpdateTextureRows(bitmap, pixels.data(), kBenchMovieHeight, kBenchMovieWidth * 4);
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
    // The texture is released while the device still exists, and the bitmap's handle is then
    // cleared so that it no longer names a released texture.
    renderer.ReleaseTexture(bitmap.deviceTexture);
    bitmap.deviceTexture = Bitmap_Z::kNoDeviceTexture;
    renderer.Close();
}
BENCHMARK(BM_MovieDecodeAndUploadGl1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
