/*
 * Builds small WAVE files in memory and passes them to ReadWavFile. One helper writes the chunks
 * with a chosen encoding, channel count and sample size, so a test changes just the property it is
 * about. The tests cover a readable file with a ragged end, and refusals that must leave the
 * caller's output untouched.
 */
#include "tools/sound/WavFileReader.h"

#include "engine/kernel/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A WAVE file with a skipped "LIST" chunk before its format, as editors write them.
std::vector<uint8_t> WavBytes(uint16_t encoding, uint16_t channels, uint16_t bits, std::vector<uint8_t> samples)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteBytes("RIFF", 4);
    // The RIFF size stays 0, and the reading test still expects success, so the reader must not
    // depend on it.
    w.WriteU32(0);
    w.WriteBytes("WAVE", 4);
    w.WriteBytes("LIST", 4);
    // The size says 3 while 4 bytes follow. A reader that skipped just 3 would look for the format
    // chunk one byte too early.
    w.WriteU32(3);
    w.WriteBytes("abc\0", 4);              // odd size, padded
    w.WriteBytes("fmt ", 4);
    w.WriteU32(16);
    w.WriteU16(encoding);
    w.WriteU16(channels);
    w.WriteU32(22050);
    w.WriteU32(22050u * channels * bits / 8);
    w.WriteU16(static_cast<uint16_t>(channels * bits / 8));
    w.WriteU16(bits);
    w.WriteBytes("data", 4);
    w.WriteU32(static_cast<uint32_t>(samples.size()));
    w.WriteBytes(samples.data(), samples.size());
    return bytes;
}

TEST(WavFileReader, ReadsTheFormatAndWholeFramesOfSamples)
{
    // Two 16-bit channels make 4-byte frames, so 7 bytes hold one whole frame and 3 bytes over.
    const std::vector<uint8_t> bytes = WavBytes(1, 2, 16, {1, 2, 3, 4, 5, 6, 7});
    WavFileContent content;
    std::string error;
    ASSERT_TRUE(ReadWavFile(bytes.data(), bytes.size(), content, error)) << error;
    EXPECT_EQ(content.sampleRate, 22050u);
    EXPECT_EQ(content.channels, 2);
    EXPECT_EQ(content.bits, 16);
    EXPECT_EQ(content.samples, (std::vector<uint8_t>{1, 2, 3, 4})) << "a trailing partial frame is dropped";
}

TEST(WavFileReader, RefusesWhatItCannotPlayAndLeavesTheOutputAsItWas)
{
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    // The data chunk still claims 4 bytes after the cut, but just 1 is left.
    std::vector<uint8_t> cut = WavBytes(1, 1, 16, {1, 2, 3, 4});
    cut.resize(cut.size() - 3);
    const Case cases[] = {
        {"not a WAVE file", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"compressed", WavBytes(2, 1, 16, {0, 0})},
        {"24-bit", WavBytes(1, 1, 24, {0, 0, 0})},
        {"three channels", WavBytes(1, 3, 16, {0, 0, 0, 0, 0, 0})},
        {"data past the end", cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavFileContent content;
        // A marker value: if it is still 7 after the refusal, the reader did not write the rate
        // before failing.
        content.sampleRate = 7;
        std::string error;
        EXPECT_FALSE(ReadWavFile(c.bytes.data(), c.bytes.size(), content, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(content.sampleRate, 7u);
    }
}

} // namespace
