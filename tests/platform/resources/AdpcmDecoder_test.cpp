/*
 * Checks the ADPCM block decoder against hand-worked values, against a second decoder written out
 * in this test, and against the encoder. A block holds 64 samples per channel: the first comes
 * from the channel's four-byte header and the other 63 from four-bit codes. Codec builds the
 * decoder state from a wave format, and DecodeBlocks then turns whole blocks into interleaved
 * samples.
 */
#include "platform/resources/AdpcmDecoder.h"

#include "tools/sound/AdpcmEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// A plain decoder written from the format's description, one nibble at a time.
std::vector<int16_t> ReferenceDecode(const std::vector<uint8_t>& block, int channels)
{
    // Indexed by the step index, which must stay within 0 to 88.
    static const int steps[89] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
        31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
        130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
        544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
        2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
        9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    // Indexed by the code without its sign bit: small codes lower the step index by one, large
    // ones raise it by up to 8.
    static const int adjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    std::vector<int16_t> out(64 * channels);
    for (int c = 0; c < channels; ++c) {
        // The cast restores the sign of the 16-bit start value. Byte 2 of the header is the step
        // index, and byte 3 is not read.
        int p = static_cast<int16_t>(block[4 * c] | (block[4 * c + 1] << 8));
        int i = block[4 * c + 2];
        out[c] = static_cast<int16_t>(p);
        // The data has room for 64 codes per channel; the last one is left unused because the
        // header already supplied a sample.
        for (int n = 0; n < 63; ++n) {
            // Mono codes follow the header directly. Stereo data alternates four bytes per channel
            // after both headers: channel 1, code 10 is in byte 8 + 8 + 4 + 1 = 21. Even codes sit
            // in the low half of the byte.
            const int byte = channels == 1 ? 4 + n / 2 : 8 + (n / 8) * 8 + 4 * c + (n % 8) / 2;
            const int code = (n & 1) ? block[byte] >> 4 : block[byte] & 15;
            const int step = steps[i];
            // Each part is truncated on its own, and that must not be merged into one product:
            // step 7 with code 7 gives 0 + 7 + 3 + 1 = 11, while 7 * 15 / 8 would give 13.
            int diff = step / 8 + ((code & 4) ? step : 0) + ((code & 2) ? step / 2 : 0) + ((code & 1) ? step / 4 : 0);
            p += (code & 8) ? -diff : diff;
            p = std::clamp(p, -32768, 32767);
            // The index changes after the step was used, so a code affects the step of the next
            // sample, not its own.
            i = std::clamp(i + adjust[code & 7], 0, 88);
            out[(n + 1) * channels + c] = static_cast<int16_t>(p);
        }
    }
    return out;
}

AdpcmCodec Codec(uint16_t channels)
{
    AdpcmCodec codec;
    EXPECT_TRUE(InitDecoder(codec, AdpcmWaveFormat::Make(channels, 22050)));
    return codec;
}

} // namespace

TEST(AdpcmDecoder, DecodesACodeAsTheStepRuleSays)
{
    std::vector<uint8_t> block(36, 0);
    block[0] = 1000 & 0xFF;
    block[1] = 1000 >> 8;
    // The first code is the low half of the first data byte. With step index 0 it adds 11 to 1000.
    block[4] = 0x07;
    std::vector<int16_t> out(64);
    ASSERT_TRUE(DecodeBlocks(Codec(1), block.data(), out.data(), 1));
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], 1011);
    int32_t predictor = 1000;
    int32_t index = 0;
    DecodeAdpcmCode(predictor, index, 7);
    EXPECT_EQ(index, 8);
}

TEST(AdpcmDecoder, ClampsSamplesAtTheSixteenBitLimits)
{
    // With index 88 the step is 32767, so code 7 adds 4095 + 32767 + 16383 + 8191 = 61436 and
    // overshoots at once. Code 0xF is the same move downwards.
    for (const auto& [start, code, limit] : {std::tuple{32000, 0x7, 32767}, std::tuple{-32000, 0xF, -32768}}) {
        std::vector<uint8_t> block(36, static_cast<uint8_t>(code | (code << 4)));
        block[0] = static_cast<uint8_t>(start & 0xFF);
        block[1] = static_cast<uint8_t>((start >> 8) & 0xFF);
        block[2] = 88;
        block[3] = 0;
        std::vector<int16_t> out(64);
        ASSERT_TRUE(DecodeBlocks(Codec(1), block.data(), out.data(), 1));
        EXPECT_EQ(out[63], limit);
    }
}

TEST(AdpcmDecoder, RefusesFormatsItCannotDecode)
{
    AdpcmCodec codec;
    AdpcmWaveFormat stereo = AdpcmWaveFormat::Make(2, 44100);
    EXPECT_EQ(stereo.blockAlign, 72);
    EXPECT_EQ(AdpcmWaveFormat::Make(1, 44100).blockAlign, 36);
    // The block size of a mono format: valid in itself, but wrong for two channels.
    stereo.blockAlign = 36;
    EXPECT_FALSE(InitDecoder(codec, stereo));
    // The plus sign turns each lambda into a plain function pointer, since a braced list needs one
    // common type. Every change starts from a fresh valid format, so one wrong field alone must
    // cause the refusal.
    for (auto change : {+[](AdpcmWaveFormat& f) { f.formatTag = 1; }, +[](AdpcmWaveFormat& f) { f.extraSize = 0; },
                        +[](AdpcmWaveFormat& f) { f.channels = 3; }, +[](AdpcmWaveFormat& f) { f.bitsPerSample = 8; },
                        +[](AdpcmWaveFormat& f) { f.samplesPerBlock = 65; }}) {
        AdpcmWaveFormat format = AdpcmWaveFormat::Make(1, 22050);
        change(format);
        EXPECT_FALSE(InitDecoder(codec, format));
    }
}

TEST(AdpcmDecoder, StopsAtABlockWithABadStepIndexKeepingTheEarlierOnes)
{
    std::vector<uint8_t> blocks(3 * 36, 0x11);
    for (int b = 0; b < 3; ++b) {
        blocks[b * 36] = 100;
        blocks[b * 36 + 1] = 0;
        // 89 is one past the largest step index. It sits in the middle block, with valid blocks on
        // both sides.
        blocks[b * 36 + 2] = b == 1 ? 89 : 10;
    }
    // The 77 filler shows that the zeros checked below were written by the decoder. The third
    // block is valid by itself but must come out as silence too.
    std::vector<int16_t> out(3 * 64, 77);
    EXPECT_FALSE(DecodeBlocks(Codec(1), blocks.data(), out.data(), 3));
    EXPECT_EQ(out[0], 100);
    EXPECT_TRUE(std::all_of(out.begin() + 64, out.end(), [](int16_t s) { return s == 0; }));
}

TEST(AdpcmDecoder, DecodesRandomBlocksAsAPlainReferenceDecoder)
{
    // A fixed seed, so a failing trial repeats on the next run.
    std::mt19937 random(7);
    for (const uint16_t channels : {uint16_t{1}, uint16_t{2}}) {
        const AdpcmCodec codec = Codec(channels);
        for (int trial = 0; trial < 50; ++trial) {
            std::vector<uint8_t> block(codec.format.blockAlign);
            for (uint8_t& byte : block)
                byte = static_cast<uint8_t>(random());
            // Random bytes could hold a step index above 88, which the decoder refuses; this keeps
            // it in range. Header byte 3 stays random, so its value must not matter.
            for (int c = 0; c < channels; ++c)
                block[4 * c + 2] = static_cast<uint8_t>(random() % 89);
            std::vector<int16_t> out(64 * channels);
            ASSERT_TRUE(DecodeBlocks(codec, block.data(), out.data(), 1));
            EXPECT_EQ(out, ReferenceDecode(block, channels)) << channels << " channels, trial " << trial;
        }
    }
}

TEST(AdpcmEncoder, EncodesASineThatDecodesCloseToIt)
{
    for (const uint16_t channels : {uint16_t{1}, uint16_t{2}}) {
        std::vector<int16_t> samples(640 * channels);
        // The second channel is the first one inverted, so swapped channels would give large
        // errors instead of passing.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(8000 * std::sin(0.05 * static_cast<double>(i / channels)) * (i % channels ? -1 : 1));
        const std::vector<uint8_t> blocks = EncodeAdpcm(samples.data(), 640, channels);
        ASSERT_EQ(blocks.size(), 10u * 36 * channels);
        std::vector<int16_t> out(samples.size());
        ASSERT_TRUE(DecodeBlocks(Codec(channels), blocks.data(), out.data(), 10));
        // After the first block the step size has adapted to the signal.
        int worst = 0;
        // The bound of 600 is 7.5 percent of the amplitude of 8000.
        for (size_t i = 64 * channels; i < samples.size(); ++i)
            worst = std::max(worst, std::abs(out[i] - samples[i]));
        EXPECT_LT(worst, 600) << channels;
    }
}
