// Uploading bitmaps to device textures through the renderer: a 1024 x 1024 BM_888 image (widened to four
// bytes a texel at the locked pitch) and a 1024 x 1024 DXT5 mip chain down to 1 x 1, on the null back
// end (the copies alone) and on OpenGL (llvmpipe when headless: the copies and the driver's upload).
// Bytes per second count the bitmap's own bytes.

#include "engine/kernel/ByteReader.h"
#include "engine/scene/Bitmap_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/device/NullAdapterSource.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int32_t kUploadEdge = 1024;

// A full DXT5 chain: every level down to 1 x 1 holds at least one 16-byte block.
uint32_t Dxt5ChainBytes()
{
    uint32_t bytes = 0;
    for (uint32_t edge = kUploadEdge; edge >= 1; edge /= 2)
        bytes += ((edge + 3) / 4) * ((edge + 3) / 4) * 16;
    return bytes;
}

// The benchmark's bitmap of format range(0) (BM_888 or BM_DXT5), loaded as a big file hands it over.
bool MakeUploadBitmap(int64_t format, Bitmap_Z& bitmap)
{
    bitmap.width = kUploadEdge;
    bitmap.height = kUploadEdge;
    if (format == BitmapFormat::BM_888) {
        bitmap.format = BitmapFormat::BM_888;
    } else {
        bitmap.format = BitmapFormat::BM_DXT5;
        bitmap.mipCount = 10;
        bitmap.dataSize = Dxt5ChainBytes();
    }
    std::vector<uint8_t> bytes(bitmap.dataSize ? bitmap.dataSize : bitmap.GetDataSize());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    ByteReader cursor(bytes.data(), bytes.size());
    return bitmap.Load(cursor);
}

void RunUploads(benchmark::State& state, AdapterSource& adapters, host::NullRecorder* recorder)
{
    D3D_Renderer_Z renderer;
    D3D_Renderer_Z::Environment env;
    env.adapters = &adapters;
    env.wait = [](uint32_t) {};
    renderer.SetEnvironment(env);
    Bitmap_Z bitmap;
    if (!MakeUploadBitmap(state.range(0), bitmap) || !renderer.CreateDevice(64, 64, 0, true)) {
        state.SkipWithError("no device or no bitmap");
        return;
    }
    for (auto _ : state) {
        const int32_t index = renderer.CreateBitmapTexture(0, bitmap, host::GfxPool::Managed);
        if (index < 0) {
            state.SkipWithError("the upload was refused");
            break;
        }
        renderer.ReleaseTexture(index);
        bitmap.deviceTexture = Bitmap_Z::kNoDeviceTexture;
        if (recorder)
            recorder->ClearLines();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bitmap.GetDataBytes());
    renderer.Close();
}

void BM_BitmapUploadNull(benchmark::State& state)
{
    host::NullRecorder recorder;
    NullAdapterSource source(recorder);
    RunUploads(state, source, &recorder);
}
BENCHMARK(BM_BitmapUploadNull)->Arg(BitmapFormat::BM_888)->Arg(BitmapFormat::BM_DXT5)->ArgName("format")->Unit(benchmark::kMillisecond);

void BM_BitmapUploadGl(benchmark::State& state)
{
    GlAdapterSource source(nullptr);
    std::unique_ptr<host::GfxAdapter> probe;
    if (source.Open(probe) != host::GfxResult::Ok) {
        state.SkipWithError("no headless OpenGL 3.3 context");
        return;
    }
    probe.reset();
    RunUploads(state, source, nullptr);
}
BENCHMARK(BM_BitmapUploadGl)->Arg(BitmapFormat::BM_888)->Arg(BitmapFormat::BM_DXT5)->ArgName("format")->Unit(benchmark::kMillisecond);

} // namespace
