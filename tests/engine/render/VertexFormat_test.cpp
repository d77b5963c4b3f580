/*
 * Pins the byte layouts that PackFullVertex writes for the numbered vertex formats. Each test
 * fills one full vertex, packs it into a buffer of exactly the format's stride and reads single
 * fields back at fixed offsets. Strides and the half-float conversion are checked directly.
 * Changing an offset, a scale or a rounding rule makes these tests fail.
 */
#include "engine/render/VertexFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Clears the whole struct first, so that a field a test does not set packs as zero. The normal
// points along z and its fourth component is 1.
FullVertex Vertex()
{
    FullVertex v;
    std::memset(&v, 0, sizeof(v));
    v.normal[2] = 1.0f;
    v.normal[3] = 1.0f;
    return v;
}

// The buffer has no slack beyond the stride. A format code of stride 0 would give an empty buffer,
// so callers pass listed codes only.
std::vector<uint8_t> Packed(uint32_t format, const FullVertex& v)
{
    std::vector<uint8_t> out(VertexFormatSize(format), 0);
    PackFullVertex(format, v, out.data());
    return out;
}

uint16_t Word16(const std::vector<uint8_t>& bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

} // namespace

TEST(VertexFormat, StridesByCodeAndZeroForUnlistedCodes)
{
    const struct {
        uint32_t format;
        uint32_t stride;
    } cases[] = {{19, 24}, {22, 24}, {23, 0}, {29, 0}, {30, 24}, {31, 24}, {32, 72}, {37, 72},
                 {38, 36}, {40, 36}, {41, 36}, {42, 36}, {43, 0}, {46, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VertexFormatSize(c.format), c.stride) << c.format;
}

TEST(VertexFormat, UpNormalPacksAsBiasedBytesAndAsAUnitVector)
{
    const std::vector<uint8_t> wide = Packed(32, Vertex());
    // A component n becomes 127 * n + 127, so 1 gives 254 and 0 gives 127. The z component comes
    // first and the fourth component last.
    EXPECT_EQ((std::vector<uint8_t>(wide.begin() + 12, wide.begin() + 16)), (std::vector<uint8_t>{254, 127, 127, 254}));
    const std::vector<uint8_t> foliage = Packed(38, Vertex());
    EXPECT_EQ((std::vector<uint8_t>(foliage.begin() + 28, foliage.begin() + 32)),
              (std::vector<uint8_t>{254, 127, 127, 254}));
    const std::vector<uint8_t> unit = Packed(41, Vertex());
    // This format maps 1 to 255 and 0 to 128, and its fourth byte is 0 although the vertex has 1
    // there.
    EXPECT_EQ((std::vector<uint8_t>(unit.begin() + 12, unit.begin() + 16)), (std::vector<uint8_t>{255, 128, 128, 0}));
}

TEST(VertexFormat, TextureCoordinateOneByFormatGroup)
{
    FullVertex v = Vertex();
    v.uv0[0] = 1.0f;
    EXPECT_EQ(Word16(Packed(32, v), 28), 256);
    EXPECT_EQ(Word16(Packed(37, v), 28), 256);
    EXPECT_EQ(Word16(Packed(38, v), 12), 16384);
    EXPECT_EQ(Word16(Packed(40, v), 12), 16384);
    EXPECT_EQ(Word16(Packed(41, v), 28), 256) << "floor(256.5)";
    // -0.001 * 256 is -0.256. Floor makes it -1, stored as 0xFFFF, where truncation would give 0.
    v.uv0[0] = -0.001f;
    EXPECT_EQ(Word16(Packed(32, v), 28), 0xFFFF) << "floor goes toward negative infinity";
}

TEST(VertexFormat, HalfFloats)
{
    // The values sit at the edges of the half format: 65504 is the largest finite half, and 65520
    // is halfway to the next step and rounds to infinity. 5.96e-8 is the smallest subnormal,
    // 6.0976e-5 the largest, and 1e-9 falls to zero.
    const struct {
        float value;
        uint16_t half;
    } cases[] = {
        {0.0f, 0x0000},       {1.0f, 0x3C00},          {-2.0f, 0xC000},       {65504.0f, 0x7BFF},
        {65520.0f, 0x7C00},   {1e10f, 0x7C00},         {-1e10f, 0xFC00},      {5.9604645e-8f, 0x0001},
        {6.097555e-5f, 0x03FF}, {1e-9f, 0x0000},       {0.5f, 0x3800},        {1.0009766f, 0x3C01},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
    // Many bit patterns are NaN, so the test asks only for a full exponent and a non-zero
    // mantissa.
    const uint16_t nan = FloatToHalf(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan & 0x7C00, 0x7C00);
    EXPECT_NE(nan & 0x3FF, 0);
}

TEST(VertexFormat, FloatLayoutsKeepTheFloats)
{
    FullVertex v = Vertex();
    v.position[0] = 1.5f;
    v.colour = 0x11223344u;
    v.uv0[1] = 0.25f;
    // Format 19 holds the position at 0, the colour at 12 and the texture coordinates at 16, so
    // the second coordinate is at 20. The fields are copied out because the byte buffer cannot be
    // read as floats directly.
    const std::vector<uint8_t> simple = Packed(19, v);
    float x = 0.0f, vCoord = 0.0f;
    uint32_t colour = 0;
    std::memcpy(&x, simple.data(), 4);
    std::memcpy(&colour, simple.data() + 12, 4);
    std::memcpy(&vCoord, simple.data() + 20, 4);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(colour, 0x11223344u);
    EXPECT_EQ(vCoord, 0.25f);
    const std::vector<uint8_t> mesh = Packed(42, v);
    float nz = 0.0f;
    std::memcpy(&nz, mesh.data() + 20, 4);
    std::memcpy(&colour, mesh.data() + 24, 4);
    EXPECT_EQ(nz, 1.0f);
    EXPECT_EQ(colour, 0x11223344u);
    // 0.25 is 2 to the power -2; with the half format's bias of 15 the exponent field is 13, and
    // 13 << 10 is 0x3400.
    EXPECT_EQ(Word16(Packed(30, v), 14), 0x3400) << "0.25 as a half float";
}
