/*
 * Times the engine's packers against LZ4 and zlib, for packing and for unpacking. A benchmark
 * function fetches its corpus, does one untimed pack to learn the packed sizes, and wraps the two
 * competing jobs in lambdas. RunBeside then calls both lambdas in turn, adds up their thread time
 * apart and turns the sums into counters. The lambdas capture by reference, so the buffers and
 * packers they use belong to the benchmark function and outlive the run.
 */
#include "bench/engine/io/ThreadSeconds.h"
#include "engine/io/Pack_Z.h"
#include "engine/io/PackerArith_Z.h"
#include "engine/io/UnPack_Z.h"
#include "tests/support/PackerCorpora.h"

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zlib.h>

#include <ctime>
#include <string>
#include <vector>

// Each packer beside its library peer on the same two fixed inputs of about 1 MB (argument 0:
// script-like text, 1: binary resource-like data): the LZ packer beside LZ4, the arithmetic packer
// (second argument: order-0 or order-1 model) beside zlib at level 6. Every iteration runs ours and
// then the peer once, so that both see the same machine; the counters give both speeds in MB/s,
// "ratio" = our speed / the peer's, and both packed sizes in bytes.
namespace {

// Both inputs are built on the first call, whichever one is asked for, and live until the program
// ends, so the returned reference stays valid. The benchmarks call this before their timed loop,
// which keeps the building out of the figures.
const std::vector<uint8_t>& Corpus(int64_t which)
{
    static const std::vector<uint8_t> text = packer_corpora::MakeText();
    static const std::vector<uint8_t> binary = packer_corpora::MakeBinary();
    return which == 0 ? text : binary;
}

// Processor time of this thread, so that other work on a shared machine counts for neither side.
template <class Work>
double Seconds(Work& work)
{
    const double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

/// Runs ours and the peer once per iteration and reports both speeds, their ratio and packed sizes.
template <class Ours, class Peer>
void RunBeside(benchmark::State& state, const char* peerName, Ours ours, Peer peer, size_t packed, size_t peerPacked)
{
    // The two sums stay apart because the framework's own time column covers both jobs of an
    // iteration together.
    double oursSeconds = 0.0;
    double peerSeconds = 0.0;
    for (auto _ : state) {
        oursSeconds += Seconds(ours);
        peerSeconds += Seconds(peer);
    }
    const size_t input = Corpus(state.range(0)).size();
    // Megabytes here are 10^6 unpacked bytes over all iterations, the same amount for both sides
    // and for packing and unpacking alike.
    const double megabytes = static_cast<double>(state.iterations()) * static_cast<double>(input) / 1e6;
    state.counters["MB/s"] = megabytes / oursSeconds;
    state.counters[std::string(peerName) + " MB/s"] = megabytes / peerSeconds;
    // Speed is megabytes over seconds and the megabytes cancel out, so the times stand swapped: 2
    // s for ours and 4 s for the peer give 4 / 2 = 2, ours being twice as fast.
    state.counters["ratio"] = peerSeconds / oursSeconds;
    state.counters["packed"] = static_cast<double>(packed);
    state.counters[std::string(peerName) + " packed"] = static_cast<double>(peerPacked);
    state.SetLabel(state.range(0) == 0 ? "text" : "binary");
}

std::vector<char> Lz4Packed(const std::vector<uint8_t>& input)
{
    // LZ4_compressBound gives the worst-case size, so incompressible input fits too; the vector is
    // then cut to the bytes written.
    std::vector<char> out(static_cast<size_t>(LZ4_compressBound(static_cast<int>(input.size()))));
    const int size = LZ4_compress_default(reinterpret_cast<const char*>(input.data()), out.data(),
                                          static_cast<int>(input.size()), static_cast<int>(out.size()));
    out.resize(static_cast<size_t>(size));
    return out;
}

std::vector<Bytef> ZlibPacked(const std::vector<uint8_t>& input)
{
    std::vector<Bytef> out(compressBound(static_cast<uLong>(input.size())));
    // compress2 reads size as the room in out and overwrites it with the packed length, which the
    // resize below relies on.
    uLongf size = static_cast<uLongf>(out.size());
    compress2(out.data(), &size, input.data(), static_cast<uLong>(input.size()), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

void BM_LzPackBesideLz4(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Corpus(state.range(0));
    Pack_Z packer;
    std::vector<char> lz4(static_cast<size_t>(LZ4_compressBound(static_cast<int>(input.size()))));
    const size_t lz4Packed = Lz4Packed(input).size();
    auto ours = [&] {
        packer.Pack(input.data(), static_cast<uint32_t>(input.size()));
        benchmark::DoNotOptimize(packer.Output());
    };
    auto peer = [&] {
        benchmark::DoNotOptimize(LZ4_compress_default(reinterpret_cast<const char*>(input.data()), lz4.data(),
                                                      static_cast<int>(input.size()), static_cast<int>(lz4.size())));
    };
    // Needed before RunBeside: PackedSize() is read as an argument, before the first timed call
    // has packed anything.
    packer.Pack(input.data(), static_cast<uint32_t>(input.size()));
    RunBeside(state, "LZ4", ours, peer, packer.PackedSize(), lz4Packed);
}

void BM_LzUnpackBesideLz4(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Corpus(state.range(0));
    Pack_Z packer;
    packer.Pack(input.data(), static_cast<uint32_t>(input.size()));
    const std::vector<char> lz4 = Lz4Packed(input);
    // Both decoders write to this one buffer, which has exactly the unpacked size, so they work on
    // the same memory.
    std::vector<uint8_t> out(input.size());
    auto ours = [&] {
        if (UnPack_Z::Decode(packer.Output(), packer.PackedSize(), out.data(), static_cast<uint32_t>(out.size())) !=
            LzStatus::Ok)
            state.SkipWithError("LZ block refused");
        benchmark::DoNotOptimize(out.data());
    };
    auto peer = [&] {
        if (LZ4_decompress_safe(lz4.data(), reinterpret_cast<char*>(out.data()), static_cast<int>(lz4.size()),
                                static_cast<int>(out.size())) < 0)
            state.SkipWithError("LZ4 block refused");
        benchmark::DoNotOptimize(out.data());
    };
    RunBeside(state, "LZ4", ours, peer, packer.PackedSize(), lz4.size());
}

void BM_ArithPackBesideZlib(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Corpus(state.range(0));
    // The second argument picks the model; the data vector starts empty and Pack fills it.
    PackerArith_Z::Job job{static_cast<int32_t>(state.range(1)), {}};
    std::vector<Bytef> zlib(compressBound(static_cast<uLong>(input.size())));
    const size_t zlibPacked = ZlibPacked(input).size();
    auto ours = [&] {
        PackerArith_Z::Pack(job, input.data(), input.size());
        benchmark::DoNotOptimize(job.data.data());
    };
    auto peer = [&] {
        // Set again on every call, as compress2 leaves the packed length in it.
        uLongf size = static_cast<uLongf>(zlib.size());
        compress2(zlib.data(), &size, input.data(), static_cast<uLong>(input.size()), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(zlib.data());
    };
    PackerArith_Z::Pack(job, input.data(), input.size());
    RunBeside(state, "zlib", ours, peer, job.data.size(), zlibPacked);
}

void BM_ArithUnpackBesideZlib(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Corpus(state.range(0));
    PackerArith_Z::Job packed{static_cast<int32_t>(state.range(1)), {}};
    PackerArith_Z::Pack(packed, input.data(), input.size());
    // A second job receives the unpacked bytes, so the packed block in the first stays unchanged
    // from one iteration to the next.
    PackerArith_Z::Job job{packed.modelKind, {}};
    const std::vector<Bytef> zlib = ZlibPacked(input);
    std::vector<Bytef> out(input.size());
    auto ours = [&] {
        if (!PackerArith_Z::Unpack(job, packed.data.data(), packed.data.size()))
            state.SkipWithError("arithmetic block refused");
        benchmark::DoNotOptimize(job.data.data());
    };
    auto peer = [&] {
        uLongf size = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &size, zlib.data(), static_cast<uLong>(zlib.size())) != Z_OK)
            state.SkipWithError("zlib block refused");
        benchmark::DoNotOptimize(out.data());
    };
    RunBeside(state, "zlib", ours, peer, packed.data.size(), zlib.size());
}

} // namespace

BENCHMARK(BM_LzPackBesideLz4)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzUnpackBesideLz4)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// ArgsProduct runs all four pairs of input and model: (0,0), (0,1), (1,0) and (1,1).
BENCHMARK(BM_ArithPackBesideZlib)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArithUnpackBesideZlib)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
