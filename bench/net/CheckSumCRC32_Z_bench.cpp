/*
 * Times the two checksums over the same generated bytes, so their rates can be compared size by
 * size. The input is built before the timed loop.
 */
#include "net/CheckSumCRC32_Z.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

// The CRC-32 of a packet of 1,000 bytes and of a 64 KB block: ours beside zlib's crc32.
namespace {

std::vector<uint8_t> Bytes(size_t size)
{
    std::vector<uint8_t> out(size);
    // Multiplying by 131 alone would repeat every 256 bytes; the shifted term breaks that up. Byte
    // 0 is 0, while byte 256 is 8 (33536 + 8, cut to 8 bits).
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(i * 131 + (i >> 5));
    return out;
}

void BM_CheckSumCRC32(benchmark::State& state)
{
    const std::vector<uint8_t> data = Bytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckSumCRC32_Z::Compute(0, data.data(), data.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CheckSumCRC32)->Arg(1000)->Arg(65536);

void BM_ZlibCrc32(benchmark::State& state)
{
    const std::vector<uint8_t> data = Bytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, data.data(), static_cast<uInt>(data.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ZlibCrc32)->Arg(1000)->Arg(65536);

} // namespace
