/*
 * Writes small images through the world tool's writer and checks that NoiseSampleGrid reads the
 * same values back, for row formats and for the block format 6. GridOf parses the header and
 * builds the grid, and ExpectSamples compares single samples and 4 x 4 windows with the source
 * values. The constructor accepts any arguments; Check gives nullptr for a usable grid and a
 * reason otherwise, so it comes before the first read.
 */
#include "worldgen/terrain/NoiseSampleGrid.h"

#include "tests/worldgen/terrain/NoiseImages.h"
#include "worldgen/terrain/NoiseBlocks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The grid is built on a pointer into image.bytes, so the image has to stay alive and unchanged
// while the grid is in use.
NoiseSampleGrid GridOf(const TestImage& image)
{
    NoiseImage header;
    EXPECT_TRUE(NoiseImage::Read(image.bytes.data(), image.bytes.size(), "test image", header));
    return NoiseSampleGrid(header.samples, header.sampleBytes, header.RowPitch(), header.width, header.height,
                           image.layout.format);
}

// The ASSERTs end this helper at the first wrong sample, which keeps a broken format from printing
// one failure for every window.
void ExpectSamples(const TestImage& image)
{
    NoiseSampleGrid grid = GridOf(image);
    ASSERT_EQ(grid.Check(), nullptr);
    for (int32_t z = 0; z < image.layout.height; ++z) {
        for (int32_t x = 0; x < image.layout.width; ++x)
            ASSERT_EQ(grid.At(x, z), image.Value(x, z)) << x << "," << z;
    }
    // Every 4 x 4 window, across blocks and pairs, reads what At reads, from the stored bytes and
    // again once the grid is unpacked.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            grid.Unpack();
        // The window's first corner stops 4 short of the edge, so no window reaches outside: a
        // width of 9 allows x0 from 0 to 5.
        for (int32_t z0 = 0; z0 + 4 <= image.layout.height; ++z0) {
            for (int32_t x0 = 0; x0 + 4 <= image.layout.width; ++x0) {
                float window[4][4];
                grid.Window(x0, z0, window);
                for (int32_t r = 0; r < 4; ++r) {
                    for (int32_t c = 0; c < 4; ++c)
                        ASSERT_EQ(window[r][c], image.Value(x0 + c, z0 + r))
                            << pass << ": " << x0 << "," << z0 << " +" << c << "," << r;
                }
            }
        }
    }
}

// Stores the low byte first, whatever the host's byte order. The caller makes sure that four bytes
// exist from at on.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

TEST(NoiseSampleGrid, EveryFormatRoundTripsThroughTheWriterAndReadsWholeWindows)
{
    struct Case { uint8_t format; int32_t width; int32_t top; float rowFactor; };
    // The larger row factors leave padding after each row, and 2.75 * 7 = 19.25 gives a pitch of
    // 19 bytes, so 16-bit rows start at odd offsets. Format 2 is tried with odd and even widths
    // because its samples are stored in pairs, and a width of 9 leaves the last one without a
    // partner.
    const Case cases[] = {
        {1, 9, 255, 0.0f}, {1, 9, 255, 3.0f},
        {2, 9, 4095, 0.0f}, {2, 10, 4095, 0.0f}, {2, 9, 4095, 2.5f},
        {3, 7, 65535, 0.0f}, {3, 7, 65535, 2.75f},
        {4, 6, 2000000000, 0.0f}, {4, 6, 2000000000, 5.0f},
        {6, 12, 255, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << int(c.format) << " width " << c.width << " row factor "
                                        << c.rowFactor);
        // Seeded from the format, so a failure repeats with the same samples.
        std::mt19937 random(c.format);
        std::uniform_int_distribution<int64_t> sample(0, c.top);
        ExpectSamples(MakeImage(c.width, 8, c.format, [&](int32_t, int32_t) { return float(sample(random)); },
                                c.rowFactor));
    }
}

TEST(NoiseSampleGrid, FloatSamplesRoundTrip)
{
    // Covers negative and fractional values. A pitch of 4.5 * 6 = 27 bytes is not a multiple of 4,
    // so most rows start at an unaligned float.
    ExpectSamples(MakeImage(6, 5, 5, [](int32_t x, int32_t z) { return -1.25f * float(x) + 0.001f * float(z); }, 4.5f));
}

TEST(NoiseSampleGrid, TwelveBitPairsShareTheirMiddleByte)
{
    const TestImage image = MakeImage(6, 5, 2, [](int32_t x, int32_t) { return x == 0 ? float(0xABC) : x == 1 ? float(0x123) : 0.0f; });
    // The first byte holds the low 8 bits of 0xABC. The second holds its top 4 bits, A, in the low
    // half and the low 4 bits of 0x123, 3, in the high half. The third holds the remaining 0x12.
    const uint8_t* pair = image.bytes.data() + NoiseImage::kHeaderBytes;
    EXPECT_EQ(pair[0], 0xBC);
    EXPECT_EQ(pair[1], 0x3A);
    EXPECT_EQ(pair[2], 0x12);
}

TEST(NoiseSampleGrid, BlockWithTopBaseAndTopDeltaYields4350)
{
    // 4350 = 4095 + 255, the largest 12-bit base plus the largest 8-bit delta. The other samples
    // equal the base, so their delta is 0.
    const TestImage image = MakeImage(8, 8, 6, [](int32_t x, int32_t z) { return x == 1 && z == 2 ? 4350.0f : 4095.0f; });
    const NoiseSampleGrid grid = GridOf(image);
    ASSERT_EQ(grid.Check(), nullptr);
    EXPECT_EQ(grid.At(1, 2), 4350.0f);
    EXPECT_EQ(grid.BlockDescriptor(1, 2) & noiseblocks::kBaseMask, 4095u);
    EXPECT_EQ(grid.At(0, 0), 4095.0f);
}

TEST(NoiseSampleGrid, BlocksKeepFourAndEightBitPatternsApart)
{
    // Left blocks vary by at most 15 (4-bit patterns), right blocks by up to 200 (8-bit).
    const TestImage image = MakeImage(8, 8, 6, [](int32_t x, int32_t z) {
        // On the left x + z is at most 3 + 7 = 10. On the right a block spans 3 * 40 + 3 = 123,
        // too much for 4 bits but within 8.
        return x < 4 ? 1000.0f + float((x + z) % 16) : 3000.0f + float(x * 40 + z);
    });
    const NoiseSampleGrid grid = GridOf(image);
    ASSERT_EQ(grid.Check(), nullptr);
    // Pattern numbers below NibblePatterns() are 4-bit and the rest 8-bit. BlockDescriptor takes
    // sample coordinates, so x = 4 names the second block.
    EXPECT_LT(grid.BlockDescriptor(0, 0) >> noiseblocks::kPatternShift, grid.NibblePatterns());
    EXPECT_GE(grid.BlockDescriptor(4, 0) >> noiseblocks::kPatternShift, grid.NibblePatterns());
    ExpectSamples(image);
}

TEST(NoiseSampleGrid, RefusesGridsItsBytesCannotHold)
{
    const TestImage rows = MakeRandomImage(9, 9, 3, 1);
    const TestImage blocks = MakeRandomImage(8, 8, 6, 2);
    NoiseImage rowHeader;
    NoiseImage blockHeader;
    ASSERT_TRUE(NoiseImage::Read(rows.bytes.data(), rows.bytes.size(), "rows", rowHeader));
    ASSERT_TRUE(NoiseImage::Read(blocks.bytes.data(), blocks.bytes.size(), "blocks", blockHeader));
    std::vector<uint8_t> badPattern(blockHeader.samples, blockHeader.samples + blockHeader.sampleBytes);
    // The block table ends the data, so this replaces the last block's descriptor: base 4095 in
    // the low 12 bits and the highest pattern number in the upper 20.
    PutU32(badPattern, badPattern.size() - 4, 4095u | 0xFFFFFu << 12);
    std::vector<uint8_t> overlapping(badPattern);
    PutU32(overlapping, 0, 1000);

    struct Case { const char* what; const uint8_t* data; size_t size; int32_t pitch; int32_t width; int32_t height; uint8_t format; };
    // Several cases sit one step past a limit: nine 2-byte samples need a pitch of 18, so 17 is
    // refused.
    const Case cases[] = {
        {"one byte short", rowHeader.samples, rowHeader.sampleBytes - 1, 18, 9, 9, 3},
        {"pitch below a row", rowHeader.samples, rowHeader.sampleBytes, 17, 9, 9, 3},
        {"unknown format", rowHeader.samples, rowHeader.sampleBytes, 18, 9, 9, 7},
        {"narrower than 5", rowHeader.samples, rowHeader.sampleBytes, 18, 4, 9, 3},
        {"4 x 4 grid", rowHeader.samples, rowHeader.sampleBytes, 18, 4, 4, 1},
        {"blocks not a multiple of 4", blockHeader.samples, blockHeader.sampleBytes, 0, 8, 6, 6},
        {"block table cut", blockHeader.samples, blockHeader.sampleBytes - 1, 0, 8, 8, 6},
        {"block header cut", blockHeader.samples, 7, 0, 8, 8, 6},
        {"pattern beyond the stored ones", badPattern.data(), badPattern.size(), 0, 8, 8, 6},
        {"patterns overlap the table", overlapping.data(), overlapping.size(), 0, 8, 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(NoiseSampleGrid(c.data, c.size, c.pitch, c.width, c.height, c.format).Check(), nullptr);
    }
    // The unaltered grids pass, which shows that the refusals above come from the changed argument
    // or bytes.
    EXPECT_EQ(NoiseSampleGrid(rowHeader.samples, rowHeader.sampleBytes, 18, 9, 9, 3).Check(), nullptr);
    EXPECT_EQ(NoiseSampleGrid(blockHeader.samples, blockHeader.sampleBytes, 0, 8, 8, 6).Check(), nullptr);
}
