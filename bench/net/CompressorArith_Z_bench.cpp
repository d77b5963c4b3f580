/*
 * Times packing and unpacking with both codecs on identical packets. The unpacking runs compress
 * once before the timed loop, and all four rates count unpacked bytes, so the two directions
 * compare directly.
 */
#include "net/CompressorArith_Z.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

// One game-like packet of 100 to 1,000 bytes (the argument): the records of a few replicated cars,
// coded and decoded by our compressor and by zlib's compress2 (level 6) and uncompress. The
// counters give the packed sizes.
namespace {

std::vector<uint8_t> Packet(size_t size)
{
    std::vector<uint8_t> out;
    // The fixed seed gives the same packet on every run and to both codecs.
    uint32_t state = 1;
    while (out.size() < size) {
        state = state * 214013u + 2531011u;
        // Takes 15 bits from the upper half of the state; the first value is 41.
        const uint32_t r = (state >> 16) & 0x7FFF;
        // Six of the ten bytes are constant and the other four derive from r, so the packet has
        // both repetition and noise. With r = 41 they are 1, 0, 0 and 41.
        const uint8_t record[] = {0x21, 0x00, static_cast<uint8_t>(r & 3), 0x10, static_cast<uint8_t>(r >> 7),
                                  static_cast<uint8_t>(r >> 9), 0x42, 0x00, static_cast<uint8_t>(r), 0x3F};
        out.insert(out.end(), record, record + sizeof(record));
    }
    // Cuts the last record when the size is no multiple of ten: 105 bytes are cut from 110. The
    // sizes used here lose nothing.
    out.resize(size);
    return out;
}

void BM_CompressorArithCompress(benchmark::State& state)
{
    const std::vector<uint8_t> input = Packet(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> out(4096);
    CompressorArith_Z compressor;
    unsigned packed = 0;
    for (auto _ : state) {
        packed = compressor.Compress(out.data(), out.size(), input.data(), input.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["packed"] = packed;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CompressorArithCompress)->Arg(100)->Arg(300)->Arg(1000);

void BM_CompressorArithDecompress(benchmark::State& state)
{
    const std::vector<uint8_t> input = Packet(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> packed(4096);
    CompressorArith_Z compressor;
    // Compress sees the full 4096 bytes of room, because its arguments are evaluated before resize
    // shrinks the vector to the packed length.
    packed.resize(compressor.Compress(packed.data(), packed.size(), input.data(), input.size()));
    std::vector<uint8_t> out(input.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(compressor.Decompress(out.data(), out.size(), packed.data(), packed.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CompressorArithDecompress)->Arg(100)->Arg(300)->Arg(1000);

void BM_ZlibCompress2(benchmark::State& state)
{
    const std::vector<uint8_t> input = Packet(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> out(4096);
    uLongf packed = 0;
    for (auto _ : state) {
        // compress2 reads the room available from this variable and overwrites it with the packed
        // length, so it has to be set again before each call.
        packed = out.size();
        compress2(out.data(), &packed, input.data(), input.size(), 6);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["packed"] = static_cast<double>(packed);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ZlibCompress2)->Arg(100)->Arg(300)->Arg(1000);

void BM_ZlibUncompress(benchmark::State& state)
{
    const std::vector<uint8_t> input = Packet(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> packed(4096);
    uLongf packedSize = packed.size();
    compress2(packed.data(), &packedSize, input.data(), input.size(), 6);
    std::vector<uint8_t> out(input.size());
    for (auto _ : state) {
        // Also both capacity and result, hence renewed per iteration.
        uLongf size = out.size();
        // The vector keeps its 4096 bytes here, so the packed length comes from packedSize and not
        // from packed.size().
        uncompress(out.data(), &size, packed.data(), packedSize);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ZlibUncompress)->Arg(100)->Arg(300)->Arg(1000);

} // namespace
