// Writing a 1280 x 720 capture as a TGA file (the screenshot path): the header, the rows and the
// temporary file renamed into place. Bytes per second count the file's bytes.

#include "engine/scene/Bitmap_Z.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void BM_WriteTga1280x720(benchmark::State& state)
{
    Bitmap_Z bitmap;
    if (!bitmap.Create(static_cast<uint8_t>(state.range(0)), 1280, 720, nullptr)) {
        state.SkipWithError("the bitmap was not made");
        return;
    }
    bitmap.Fill({0.2f, 0.4f, 0.6f, 1.0f});
    const std::string path = (std::filesystem::temp_directory_path() / "ridge_bench_capture.tga").string();
    for (auto _ : state) {
        if (!bitmap.WriteTga(path.c_str())) {
            state.SkipWithError("the file was not written");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (18 + bitmap.GetDataBytes()));
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteTga1280x720)->Arg(BitmapFormat::BM_888)->Arg(BitmapFormat::BM_8888)->Unit(benchmark::kMillisecond);

} // namespace
