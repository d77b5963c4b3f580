/*
 * Times two decoders on the same IMA ADPCM data, the engine's DecodeBlocks and libsndfile. Both
 * benchmarks encode a synthetic signal once, outside the timed loop. The engine decodes the bare
 * blocks, while libsndfile gets them wrapped as a WAV file in memory, which it reads through
 * callbacks that share one buffer and one read position. Both report their throughput in bytes of
 * 16-bit PCM produced, so the rates can be compared.
 */
#include "engine/kernel/ByteWriter.h"
#include "platform/resources/AdpcmDecoder.h"
#include "tools/sound/AdpcmEncoder.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kFrames = 64 * 4096; // 4,096 blocks per channel

std::vector<uint8_t> Blocks(uint16_t channels)
{
    std::vector<int16_t> samples(kFrames * channels);
    // The slow sine follows the frame number and is the same in every channel; the fast one
    // follows the sample index, so stereo channels differ. The peak of 12000 + 3000 stays inside
    // 16 bits.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(0.013 * static_cast<double>(i / channels)) +
                                          3000 * std::sin(0.31 * static_cast<double>(i)));
    return EncodeAdpcm(samples.data(), kFrames, channels);
}

void DecodeEngine(benchmark::State& state)
{
    const auto channels = static_cast<uint16_t>(state.range(0));
    const std::vector<uint8_t> blocks = Blocks(channels);
    AdpcmCodec codec;
    InitDecoder(codec, AdpcmWaveFormat::Make(channels, 44100));
    const auto count = static_cast<uint32_t>(blocks.size() / codec.format.blockAlign);
    // Each block yields 64 frames, and a frame holds one sample for every channel.
    std::vector<int16_t> out(static_cast<size_t>(count) * 64 * channels);
    for (auto _ : state) {
        DecodeBlocks(codec, blocks.data(), out.data(), count);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size() * 2));
}

// The same blocks as a WAV file of IMA ADPCM (tag 0x11), which libsndfile decodes from memory.
struct MemoryWav {
    std::vector<uint8_t> bytes;
    sf_count_t at = 0;
};

sf_count_t MemLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryWav*>(user)->bytes.size());
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<MemoryWav*>(user);
    // The last case is SEEK_END, which counts from the file's length.
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->at : MemLength(user);
    file->at = base + offset;
    return file->at;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryWav*>(user);
    // A position at or past the end leaves nothing, so the read returns 0, the end of the file.
    const sf_count_t left = std::max<sf_count_t>(0, MemLength(user) - file->at);
    const sf_count_t n = std::min(count, left);
    std::memcpy(out, file->bytes.data() + file->at, static_cast<size_t>(n));
    file->at += n;
    return n;
}
// The file is opened for reading only; this fills the write slot of the callback table.
sf_count_t MemWrite(const void*, sf_count_t, void*)
{
    return 0;
}
sf_count_t MemTell(void* user)
{
    return static_cast<MemoryWav*>(user)->at;
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (const char* c = tag; *c; ++c)
        out.push_back(static_cast<uint8_t>(*c));
}

MemoryWav ImaWav(uint16_t channels, const std::vector<uint8_t>& blocks)
{
    const uint32_t align = AdpcmWaveFormat::BlockAlignFor(channels, 64);
    // In a WAV file's own IMA layout the block's last code is a 65th sample.
    const uint32_t samplesPerBlock = (align - 4 * channels) * 8 / (4 * channels) + 1;
    MemoryWav wav;
    std::vector<uint8_t>& b = wav.bytes;
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: the WAVE tag, the fmt chunk (8 + 20),
    // the fact chunk (8 + 4), the data header (8) and the blocks.
    ByteWriter(b).WriteU32(static_cast<uint32_t>(4 + 8 + 20 + 8 + 4 + 8 + blocks.size()));
    PutTag(b, "WAVEfmt ");
    ByteWriter(b).WriteU32(20);
    ByteWriter(b).WriteU16(static_cast<uint16_t>(0x11));
    ByteWriter(b).WriteU16(static_cast<uint16_t>(channels));
    ByteWriter(b).WriteU32(44100);
    // Average bytes a second, from whole blocks: 44100 / 65 is 678, times 36 gives 24408 for mono.
    ByteWriter(b).WriteU32(44100 / samplesPerBlock * align);
    ByteWriter(b).WriteU16(static_cast<uint16_t>(align));
    ByteWriter(b).WriteU16(static_cast<uint16_t>(4));
    // Two extension bytes follow, the samples per block; with them the fmt chunk has its 20 bytes.
    ByteWriter(b).WriteU16(static_cast<uint16_t>(2));
    ByteWriter(b).WriteU16(static_cast<uint16_t>(samplesPerBlock));
    PutTag(b, "fact");
    ByteWriter(b).WriteU32(4);
    // The fact chunk counts samples per channel: 4,096 blocks of 65 give 266240.
    ByteWriter(b).WriteU32(static_cast<uint32_t>(blocks.size() / align * samplesPerBlock));
    PutTag(b, "data");
    ByteWriter(b).WriteU32(static_cast<uint32_t>(blocks.size()));
    b.insert(b.end(), blocks.begin(), blocks.end());
    return wav;
}

void DecodeLibsndfile(benchmark::State& state)
{
    const auto channels = static_cast<uint16_t>(state.range(0));
    MemoryWav wav = ImaWav(channels, Blocks(channels));
    SF_VIRTUAL_IO io{&MemLength, &MemSeek, &MemRead, &MemWrite, &MemTell};
    // Twice kFrames, because the 65th sample of each block makes the output longer than the
    // encoded signal; one read takes it all.
    std::vector<int16_t> out(kFrames * 2 * channels);
    int64_t decoded = 0;
    for (auto _ : state) {
        // The previous pass left the position at the end of the data.
        wav.at = 0;
        // libsndfile wants the format field zero when it opens a file for reading.
        SF_INFO info{};
        SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &wav);
        if (!file) {
            state.SkipWithError("libsndfile refused the IMA ADPCM file");
            return;
        }
        // sf_read_short counts single samples over all channels, two bytes each.
        decoded += sf_read_short(file, out.data(), static_cast<sf_count_t>(out.size())) * 2;
        sf_close(file);
    }
    state.SetBytesProcessed(decoded);
}

} // namespace

BENCHMARK(DecodeEngine)->Arg(1)->Arg(2);
BENCHMARK(DecodeLibsndfile)->Arg(1)->Arg(2);
