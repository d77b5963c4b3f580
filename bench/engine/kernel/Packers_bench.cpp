/*
 * Measures the LZ and arithmetic packers, LZ4 and zlib one at a time, packing and unpacking two
 * generated inputs. The generators start from fixed seeds, so a run sees the same bytes every
 * time. A benchmark takes its input from Corpus, sets up its buffers and, for unpacking, does one
 * pack before the timed loop, then hands the input and packed sizes to Report for the speed, the
 * packed share and the label.
 */
#include "engine/kernel/Pack_Z.h"
#include "engine/kernel/PackerArith_Z.h"
#include "engine/kernel/UnPack_Z.h"

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

// Every packer runs on the same two fixed inputs of about 1 MB: argument 0 is script-like text,
// argument 1 binary resource-like data (vertex records of floats and 16-bit indices).
namespace {

constexpr size_t kCorpusSize = 1 << 20;

// Steps the caller's state and returns its bits 16 to 30, a number from 0 to 32767. Starting from
// 1, the state becomes 214013 + 2531011 = 2745024, and 2745024 >> 16 gives 41.
uint32_t NextRandom(uint32_t& state)
{
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
}

std::vector<uint8_t> MakeText()
{
    static constexpr std::string_view kWords[] = {
        "SetParameter", "Vehicle", "road", "camera", "terrain", "wheel", "zone", "LoadObjectLib", "the", "and",
        "DB:>WORLD>LEVEL01>", "//", "=", "TRUE", "FALSE", "0.25", "12.5", "-3", "speed", "grip", "#IF", "#ENDIF"};
    std::vector<uint8_t> text;
    uint32_t state = 1;
    while (text.size() < kCorpusSize) {
        // A line has 2 to 7 words; the first draw, 41, gives 2 + 41 % 6 = 7.
        const uint32_t words = 2 + NextRandom(state) % 6;
        for (uint32_t w = 0; w < words; ++w) {
            const std::string_view word = kWords[NextRandom(state) % std::size(kWords)];
            text.insert(text.end(), word.begin(), word.end());
            text.push_back(w + 1 < words ? ' ' : '\n');
        }
    }
    // The loop stops only after a whole line, so the surplus is cut off to give exactly 1,048,576
    // bytes.
    text.resize(kCorpusSize);
    return text;
}

std::vector<uint8_t> MakeBinary()
{
    std::vector<uint8_t> bytes;
    uint32_t state = 7;
    auto put = [&](const void* p, size_t n) { bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n); };
    // One grid is 1024 vertices of 32 bytes and 961 cells of 12 index bytes, 32768 + 11532 = 44300
    // bytes; 24 grids pass the target and the last is cut short.
    while (bytes.size() < kCorpusSize) {
        // A 32 x 32 grid of vertices (position, normal, uv), then the indices of its triangles.
        const float base = static_cast<float>(NextRandom(state) % 100);
        for (int z = 0; z < 32; ++z) {
            for (int x = 0; x < 32; ++x) {
                // Without these steps of 1/256, from 0 to 63/256, the heights would be the same in
                // every row, since the sine depends on x alone.
                const float noise = static_cast<float>(NextRandom(state) % 64) / 256.0f;
                const float v[8] = {base + x * 0.5f, std::sin(x * 0.3f) + noise, base + z * 0.5f, 0.0f, 1.0f, 0.0f,
                                    x / 31.0f, z / 31.0f};
                put(v, sizeof v);
            }
        }
        for (uint16_t z = 0; z < 31; ++z) {
            for (uint16_t x = 0; x < 31; ++x) {
                // Index of the cell's first corner; 32 further on is the next row. Cell x = 0, z =
                // 1 gives i = 32 and the triangles 32, 33, 64 and 33, 65, 64. The highest index is
                // 1023, well within 16 bits.
                const uint16_t i = static_cast<uint16_t>(z * 32 + x);
                const uint16_t tri[6] = {i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 32),
                                         static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 33),
                                         static_cast<uint16_t>(i + 32)};
                put(tri, sizeof tri);
            }
        }
    }
    bytes.resize(kCorpusSize);
    return bytes;
}

// The first call builds both inputs, so it must come before a timed loop, as it does in the
// benchmarks below; later calls just return a reference.
const std::vector<uint8_t>& Corpus(int64_t which)
{
    static const std::vector<uint8_t> text = MakeText();
    static const std::vector<uint8_t> binary = MakeBinary();
    return which == 0 ? text : binary;
}

// Speed is counted in unpacked bytes for both directions, so packing and unpacking figures compare
// directly. A result of 524288 bytes from 1048576 shows as packed% 50. The first benchmark
// argument must be the input number, as the label is chosen from it.
void Report(benchmark::State& state, size_t input, size_t packed)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input));
    state.counters["packed%"] = 100.0 * static_cast<double>(packed) / static_cast<double>(input);
    state.SetLabel(state.range(0) == 0 ? "text" : "binary");
}

void BM_LzPack(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Corpus(state.range(0));
    Pack_Z packer;
    for (auto _ : state) {
        packer.Pack(input.data(), static_cast<uint32_t>(input.size()));
        benchmark::DoNotOptimize(packer.Output());
    }
    Report(state, input.size(), packer.PackedSize());
}

void BM_LzUnpack(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Corpus(state.range(0));
    Pack_Z packer;
    // Packed once, untimed. The loop reads the block from packer through Output(), so the packer
    // has to stay alive and must not pack again meanwhile.
    packer.Pack(input.data(), static_cast<uint32_t>(input.size()));
    std::vector<uint8_t> out(input.size());
    for (auto _ : state) {
        if (UnPack_Z::Decode(packer.Output(), packer.PackedSize(), out.data(), static_cast<uint32_t>(out.size())) !=
            LzStatus::Ok)
            state.SkipWithError("LZ block refused");
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, input.size(), packer.PackedSize());
}

void BM_ArithPack(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Corpus(state.range(0));
    PackerArith_Z::Job job{static_cast<int32_t>(state.range(1)), {}};
    for (auto _ : state) {
        PackerArith_Z::Pack(job, input.data(), input.size());
        benchmark::DoNotOptimize(job.data.data());
    }
    Report(state, input.size(), job.data.size());
}

void BM_ArithUnpack(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Corpus(state.range(0));
    PackerArith_Z::Job packed{static_cast<int32_t>(state.range(1)), {}};
    PackerArith_Z::Pack(packed, input.data(), input.size());
    PackerArith_Z::Job job{packed.modelKind, {}};
    for (auto _ : state) {
        if (!PackerArith_Z::Unpack(job, packed.data.data(), packed.data.size()))
            state.SkipWithError("arithmetic block refused");
        benchmark::DoNotOptimize(job.data.data());
    }
    Report(state, input.size(), packed.data.size());
}

void BM_Lz4Pack(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Corpus(state.range(0));
    std::vector<char> out(static_cast<size_t>(LZ4_compressBound(static_cast<int>(input.size()))));
    int packed = 0;
    for (auto _ : state) {
        packed = LZ4_compress_default(reinterpret_cast<const char*>(input.data()), out.data(),
                                      static_cast<int>(input.size()), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, input.size(), static_cast<size_t>(packed));
}

void BM_Lz4Unpack(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Corpus(state.range(0));
    std::vector<char> packed(static_cast<size_t>(LZ4_compressBound(static_cast<int>(input.size()))));
    // The buffer keeps its worst-case size, so the real block length is held apart and passed to
    // the decoder.
    const int packedSize = LZ4_compress_default(reinterpret_cast<const char*>(input.data()), packed.data(),
                                                static_cast<int>(input.size()), static_cast<int>(packed.size()));
    std::vector<char> out(input.size());
    for (auto _ : state) {
        if (LZ4_decompress_safe(packed.data(), out.data(), packedSize, static_cast<int>(out.size())) < 0)
            state.SkipWithError("LZ4 block refused");
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, input.size(), static_cast<size_t>(packedSize));
}

void BM_ZlibPack(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Corpus(state.range(0));
    std::vector<Bytef> out(compressBound(static_cast<uLong>(input.size())));
    uLongf packed = 0;
    for (auto _ : state) {
        // Room on entry, packed length on return. Without the reset the second call would be told
        // the buffer is only as large as the last packed result.
        packed = static_cast<uLongf>(out.size());
        compress2(out.data(), &packed, input.data(), static_cast<uLong>(input.size()), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, input.size(), packed);
}

void BM_ZlibUnpack(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Corpus(state.range(0));
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(input.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packedSize, input.data(), static_cast<uLong>(input.size()), Z_DEFAULT_COMPRESSION);
    std::vector<Bytef> out(input.size());
    for (auto _ : state) {
        // Starts each call as the full room in out, since uncompress overwrites it with the length
        // it wrote.
        uLongf outSize = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &outSize, packed.data(), packedSize) != Z_OK)
            state.SkipWithError("zlib block refused");
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, input.size(), packedSize);
}

} // namespace

BENCHMARK(BM_LzPack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzUnpack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Input and model are crossed, giving four runs; the LZ, LZ4 and zlib benchmarks take the input
// alone.
BENCHMARK(BM_ArithPack)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArithUnpack)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lz4Pack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lz4Unpack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibPack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUnpack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
