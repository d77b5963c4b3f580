/*
 * Hands Write a layout with a flat list of samples, then checks the encoded bytes, or that a
 * refusal gives an error and leaves the output alone. The layout braces hold width, height,
 * format, row factor and height divisor, in that order.
 */
#include "tools/worldtool/NoiseImageWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<float> Flat(int32_t width, int32_t height, float value)
{
    return std::vector<float>(size_t(width) * size_t(height), value);
}

} // namespace

TEST(NoiseImageWriter, WritesTheHeaderAndSharesPatterns)
{
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(NoiseImageWriter::Write({8, 8, 6, 0.0f, 2.0f}, Flat(8, 8, 300.0f), bytes, error)) << error;
    // Header, block header, one shared 4-bit pattern, four descriptors.
    ASSERT_EQ(bytes.size(), 20u + 8u + 8u + 16u);
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(bytes[4], 8);
    EXPECT_EQ(bytes[20], 1);         // N
    EXPECT_EQ(bytes[24], 3);         // T: the table at 4 + 4 T = 16 bytes into the samples
    // The first descriptor starts at 20 + 16 = 36 and begins with the low byte of the block's
    // base, 44 for 300. The divisor of 2 does not change this stored base.
    EXPECT_EQ(bytes[36], 300 & 255);
}

TEST(NoiseImageWriter, RefusesWhatAFormatCannotHold)
{
    struct Case { const char* what; NoiseImageLayout layout; float value; };
    const Case cases[] = {
        {"above 8 bits", {8, 8, 1, 0.0f, 1.0f}, 256.0f},
        {"negative", {8, 8, 3, 0.0f, 1.0f}, -1.0f},
        {"above 4350", {8, 8, 6, 0.0f, 1.0f}, 4351.0f},
        {"not a number", {8, 8, 5, 0.0f, 1.0f}, NAN},
        {"blocks of 6", {6, 8, 6, 0.0f, 1.0f}, 1.0f},
        {"rows narrower than the samples", {8, 8, 3, 1.5f, 1.0f}, 1.0f},
        {"zero divisor", {8, 8, 1, 0.0f, 0.0f}, 1.0f},
        {"format 0", {8, 8, 0, 0.0f, 1.0f}, 1.0f},
        {"too small", {4, 8, 1, 0.0f, 1.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two bytes are put in beforehand so that a failed Write that clears or extends the output
        // changes the size.
        std::vector<uint8_t> bytes{1, 2};
        std::string error;
        EXPECT_FALSE(NoiseImageWriter::Write(c.layout, Flat(c.layout.width, c.layout.height, c.value), bytes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(bytes.size(), 2u);
    }
}

TEST(NoiseImageWriter, RefusesABlockSpanningMoreThan255)
{
    std::vector<float> values = Flat(8, 8, 0.0f);
    // Index 9 is column 1 of row 1, inside the first block. The flat 300 above is accepted in this
    // format, so the span of 256 over a base of 0 is what causes the refusal.
    values[9] = 256.0f;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(NoiseImageWriter::Write({8, 8, 6, 0.0f, 1.0f}, values, bytes, error));
    EXPECT_EQ(error, "block 0,0 spans more than 255 above its base");
}
