/*
 * Checks how a noise image header is parsed from raw bytes and which headers are refused. Header
 * writes the fields in stored order, and Read either fills an image or logs one line and returns
 * false. A filled image points into the caller's bytes, so the byte vector has to outlive it.
 */
#include "worldgen/terrain/NoiseImage.h"

#include "engine/kernel/ByteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Gives 24 bytes: a header of 20 and a single 4-byte sample. The fourth field is filler that the
// tests do not read back.
std::vector<uint8_t> Header(uint32_t width, uint32_t height, float rowFactor, float divisor)
{
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.WriteU32(width);
    writer.WriteU32(height);
    writer.WriteF32(rowFactor);
    writer.WriteU32(0xDEADBEEF);
    writer.WriteF32(divisor);
    writer.WriteU32(7);
    return bytes;
}

} // namespace

TEST(NoiseImage, ReadsTheHeaderOfAWorldNoiseObject)
{
    const std::vector<uint8_t> bytes = Header(64, 32, 1.5f, 4.0f);
    NoiseImage image;
    ASSERT_TRUE(NoiseImage::Read(bytes.data(), bytes.size(), "image", image));
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(image.RowPitch(), 96);
    EXPECT_EQ(image.heightDivisor, 4.0f);
    EXPECT_EQ(image.samples, bytes.data() + 20);
    EXPECT_EQ(image.sampleBytes, 4u);
    EXPECT_FLOAT_EQ(image.WorldScale(), 64.0f / 140000.0f);
}

TEST(NoiseImage, RowPitchIsTruncated)
{
    const std::vector<uint8_t> bytes = Header(9, 9, 1.5f, 1.0f);
    NoiseImage image;
    ASSERT_TRUE(NoiseImage::Read(bytes.data(), bytes.size(), "image", image));
    // 9 * 1.5 = 13.5, and the fraction is dropped rather than rounded up.
    EXPECT_EQ(image.RowPitch(), 13);
}

TEST(NoiseImage, RefusesABadHeaderAndLeavesTheImage)
{
    // The base for the short case, which keeps 19 bytes, one fewer than the header needs.
    const std::vector<uint8_t> good = Header(64, 32, 1.0f, 1.0f);
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    const Case cases[] = {
        {"short", std::vector<uint8_t>(good.begin(), good.begin() + 19)},
        {"width beyond 31 bits", Header(0x80000000u, 32, 1.0f, 1.0f)},
        {"negative row factor", Header(64, 32, -1.0f, 1.0f)},
        {"row factor not a number", Header(64, 32, NAN, 1.0f)},
        {"pitch beyond 31 bits", Header(0x7FFFFFFF, 32, 4.0f, 1.0f)},
        {"zero divisor", Header(64, 32, 1.0f, 0.0f)},
        {"infinite divisor", Header(64, 32, 1.0f, INFINITY)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoiseImage image;
        // A marker value: a refused read must leave the caller's image as it was, so 5 has to
        // survive.
        image.width = 5;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(NoiseImage::Read(c.bytes.data(), c.bytes.size(), "bad.img", image));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(">? NoiseImage: "), std::string::npos) << log;
        EXPECT_NE(log.find("bad.img"), std::string::npos) << log;
        EXPECT_EQ(image.width, 5);
    }
}
