/*
 * Turns build vertices into the packed bytes of a vertex format. The format code picks the stride
 * in VertexFormatSize and a branch in PackFullVertex or PackLightVertex, which writes fields at
 * fixed offsets; both vertex kinds share a helper where they fill the same fields. FloorBits lies
 * under the fixed-point and byte conversions. WriteFullVertices scatters vertices through a remap
 * table, while WriteLightVertex appends them one after another. Nothing is kept between calls, but
 * a stride and its offsets have to change together.
 */
#include "engine/render/VertexFormat.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

void Put32(uint8_t* out, uint32_t value)
{
    std::memcpy(out, &value, 4);   // the host is little-endian, as the stored layouts are
}

// Keeps the low 16 bits: a negative fixed-point value is stored in two's complement, a too large
// one wraps, and the out-of-range mark 0x80000000 from FloorBits becomes 0.
void Put16(uint8_t* out, uint32_t value)
{
    const uint16_t low = static_cast<uint16_t>(value);
    std::memcpy(out, &low, 2);
}

void PutFloats(uint8_t* out, const float* values, int count)
{
    std::memcpy(out, values, sizeof(float) * static_cast<size_t>(count));
}

// Rounds down, not towards zero: at scale 256, 1.5 gives 384 and -0.5 gives -128, of which Put16
// stores 0xFF80.
uint32_t Fixed(float value, float scale)
{
    return FloorBits(value * scale);
}

// The added half turns the floor into rounding to the nearest 1/256: 0.999 gives 255.744 + 0.5, so
// 256, where Fixed would give 255.
uint32_t Rounded8(float value)
{
    return FloorBits(value * 256.0f + 0.5f);
}

// Formats 32 to 37 (72 bytes).
void PackWide(const FullVertex& v, uint8_t* out)
{
    PutFloats(out, v.position, 3);
    Put32(out + 12, PackBiasedVector(v.normal));
    PutFloats(out + 16, v.axis1, 3);
    Put16(out + 28, Fixed(v.uv0[0], 256.0f));
    Put16(out + 30, Fixed(v.uv0[1], 256.0f));
    // The params differ in scale: the first keeps whole numbers only, the second steps of 1/16384,
    // and the three groups of four below 1/256, 1/4096 and 1/256.
    Put16(out + 32, Fixed(v.params[0], 1.0f));
    Put16(out + 34, Fixed(v.params[1], 16384.0f));
    Put32(out + 36, v.colour);
    Put32(out + 40, PackBiasedVector(v.axis2));
    Put32(out + 44, v.colour2);
    for (int i = 0; i < 4; ++i)
        Put16(out + 48 + 2 * i, Fixed(v.params[2 + i], 256.0f));
    for (int i = 0; i < 4; ++i)
        Put16(out + 56 + 2 * i, Fixed(v.params[6 + i], 4096.0f));
    for (int i = 0; i < 4; ++i)
        Put16(out + 64 + 2 * i, Fixed(v.params[10 + i], 256.0f));
}

// Formats 38 to 40 (36 bytes), shared by both vertex kinds.
void PackFoliage(const float* position, const float* uv0, const float* uv1, const float* params,
                 const float* axis, const float* normal, uint32_t colour, uint8_t* out)
{
    PutFloats(out, position, 3);
    Put16(out + 12, Fixed(uv0[0], 16384.0f));
    Put16(out + 14, Fixed(uv0[1], 16384.0f));
    Put16(out + 16, Fixed(params[0], 256.0f));
    Put16(out + 18, Fixed(params[1], 256.0f));
    Put32(out + 20, PackBiasedVector(axis));
    // A byte in steps of 1/16 spans 16 units before it wraps: 1.5 is stored as 24, but 16.0 gives
    // 256 and is stored as 0.
    out[24] = static_cast<uint8_t>(Fixed(uv1[0], 16.0f));
    out[25] = static_cast<uint8_t>(Fixed(uv1[1], 16.0f));
    out[26] = static_cast<uint8_t>(Fixed(params[2], 16.0f));
    out[27] = static_cast<uint8_t>(Fixed(params[3], 16.0f));
    Put32(out + 28, PackBiasedVector(normal));
    Put32(out + 32, colour);
}

void PackFormat41Coordinates(const float* uv0, const float* uv1, uint8_t* out)
{
    Put16(out + 28, Rounded8(uv0[0]));
    Put16(out + 30, Rounded8(uv0[1]));
    Put16(out + 32, Rounded8(uv1[0]));
    Put16(out + 34, Rounded8(uv1[1]));
}

void PackSimple(const float* position, uint32_t colour, const float* uv0, uint8_t* out)
{
    PutFloats(out, position, 3);
    Put32(out + 12, colour);
    PutFloats(out + 16, uv0, 2);
}

void PackHalfCoordinates(const float* position, const float* uv0, uint8_t* out)
{
    PutFloats(out, position, 3);
    Put16(out + 12, FloatToHalf(uv0[0]));
    Put16(out + 14, FloatToHalf(uv0[1]));
}

void PackFloats42(const float* position, const float* normal, uint32_t colour, const float* uv0, uint8_t* out)
{
    PutFloats(out, position, 3);
    PutFloats(out + 12, normal, 3);
    Put32(out + 24, colour);
    PutFloats(out + 28, uv0, 2);
}

} // namespace

uint32_t VertexFormatSize(uint32_t format)
{
    if ((format >= 19 && format <= 22) || format == 30 || format == 31)
        return 24;
    if (format >= 32 && format <= 37)
        return 72;
    if (format >= 38 && format <= 42)
        return 36;
    return 0;
}

uint32_t FloorBits(float value)
{
    // A double holds both int32 limits exactly; as a float, 2147483647 would become 2147483648 and
    // let through a value whose cast is undefined. The negated test also catches NaN, which fails
    // both comparisons.
    const double floored = std::floor(static_cast<double>(value));
    if (!(floored >= -2147483648.0 && floored <= 2147483647.0))
        return 0x80000000u;
    return static_cast<uint32_t>(static_cast<int32_t>(floored));
}

uint16_t FloatToHalf(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int32_t exponent = static_cast<int32_t>((bits >> 23) & 0xFFu);
    const uint32_t mantissa = bits & 0x7FFFFFu;
    if ((bits & 0x7FFFFFFFu) == 0)
        return static_cast<uint16_t>(sign);
    if (exponent == 255) {
        if (mantissa == 0)
            return static_cast<uint16_t>(sign | 0x7C00u);
        // Bit 0x200 keeps the mantissa non-zero when the NaN's set bits are all among the 13
        // shifted out; without it the result would read as infinity.
        return static_cast<uint16_t>(sign | 0x7C00u | 0x200u | (mantissa >> 13));   // stays a NaN
    }
    // Moves the exponent from a bias of 127 to one of 15: 1.0 has 127, which becomes 15 and gives
    // 0x3C00. A float denormal lands on -112 and leaves below as a signed zero.
    const int32_t halfExponent = exponent - 127 + 15;
    if (halfExponent >= 31)
        return static_cast<uint16_t>(sign | 0x7C00u);
    if (halfExponent <= 0) {
        // Anything below 2^-25, half the smallest denormal half, rounds to zero; 2^-25 itself has
        // halfExponent -10 and shift 24, and rounds up to 1.
        if (halfExponent < -10)
            return static_cast<uint16_t>(sign);
        const uint32_t full = mantissa | 0x800000u;
        const uint32_t shift = static_cast<uint32_t>(14 - halfExponent);
        // The rounding carry may turn the largest denormal into the smallest normal half.
        return static_cast<uint16_t>(sign | ((full + (1u << (shift - 1))) >> shift));
    }
    // Adding instead of OR-ing lets a mantissa that rounds up to 0x400 carry into the exponent:
    // 65520 gives 0x7800 + 0x400 = 0x7C00, infinity.
    uint32_t half = (static_cast<uint32_t>(halfExponent) << 10) + ((mantissa + 0x1000u) >> 13);
    if (half >= 0x7C00u)
        half = 0x7C00u;   // the rounding carry overflowed into infinity
    return static_cast<uint16_t>(sign | half);
}

float HalfToFloat(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    const uint32_t mantissa = half & 0x3FFu;
    if (exponent == 0x1Fu)
        return std::bit_cast<float>(sign | 0x7F800000u | (mantissa << 13));
    if (exponent == 0) {
        // Denormal halves are mantissa x 2^-24.
        const float value = static_cast<float>(mantissa) * 5.9604644775390625e-8f;
        return sign != 0 ? -value : value;
    }
    // 112 is 127 - 15, the difference of the two biases.
    return std::bit_cast<float>(sign | ((exponent + 112u) << 23) | (mantissa << 13));
}

uint32_t PackUnitVector(const float* vector, float a)
{
    // -1, 0 and 1 become 1, 128 and 255. The mask wraps and does not clamp: 1.01 gives 256, stored
    // as 0, so components have to stay within -1 to 1.
    const uint32_t x = FloorBits(vector[0] * 127.0f + 128.0f) & 0xFFu;
    const uint32_t y = FloorBits(vector[1] * 127.0f + 128.0f) & 0xFFu;
    const uint32_t z = FloorBits(vector[2] * 127.0f + 128.0f) & 0xFFu;
    const uint32_t w = FloorBits(a * 255.0f) & 0xFFu;
    return w << 24 | x << 16 | y << 8 | z;
}

uint32_t PackBiasedVector(const float* vector)
{
    // Four floats are read, so a three-float vector is not enough. -1, 0 and 1 become 0, 127 and
    // 254.
    uint32_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = FloorBits((vector[i] + 1.0f) * 127.0f) & 0xFFu;
    return bytes[3] << 24 | bytes[0] << 16 | bytes[1] << 8 | bytes[2];
}

void PackFullVertex(uint32_t format, const FullVertex& v, uint8_t* out)
{
    if ((format >= 19 && format <= 22)) {
        PackSimple(v.position, v.colour, v.uv0, out);
    } else if (format == 30 || format == 31) {
        PackHalfCoordinates(v.position, v.uv0, out);
    } else if (format >= 32 && format <= 37) {
        PackWide(v, out);
    } else if (format >= 38 && format <= 40) {
        PackFoliage(v.position, v.uv0, v.uv1, v.params, v.axis2, v.normal, v.colour, out);
    } else if (format == 41) {
        PutFloats(out, v.position, 3);
        Put32(out + 12, PackUnitVector(v.normal, 0.0f));
        Put32(out + 16, v.colour);
        Put32(out + 20, PackUnitVector(v.axis1, 0.0f));
        Put32(out + 24, PackUnitVector(v.axis2, 0.0f));
        PackFormat41Coordinates(v.uv0, v.uv1, out);
    } else if (format == 42) {
        PackFloats42(v.position, v.normal, v.colour, v.uv0, out);
    }
}

void PackLightVertex(uint32_t format, const LightVertex& v, uint8_t* out)
{
    if ((format >= 19 && format <= 22)) {
        PackSimple(v.position, v.colour, v.uv0, out);
    } else if (format == 30 || format == 31) {
        PackHalfCoordinates(v.position, v.uv0, out);
    } else if (format >= 32 && format <= 37) {
        // This kind fills only part of the 72 bytes: 16 to 27, 44 to 47 and 52 to 71 keep what the
        // buffer held, so a caller that needs fixed values there has to set them first.
        PutFloats(out, v.position, 3);
        Put32(out + 12, PackBiasedVector(v.normal));
        Put16(out + 28, Fixed(v.uv0[0], 256.0f));
        Put16(out + 30, Fixed(v.uv0[1], 256.0f));
        Put16(out + 32, Fixed(v.params[0], 1.0f));
        Put16(out + 34, Fixed(v.params[1], 16384.0f));
        Put32(out + 36, v.colour);
        Put32(out + 40, PackBiasedVector(v.axis));
        Put16(out + 48, Fixed(v.params[2], 256.0f));
        Put16(out + 50, Fixed(v.params[3], 256.0f));
    } else if (format >= 38 && format <= 40) {
        PackFoliage(v.position, v.uv0, v.uv1, v.params, v.axis, v.normal, v.colour, out);
    } else if (format == 41) {
        PutFloats(out, v.position, 3);
        Put32(out + 12, PackUnitVector(v.normal, 0.0f));
        Put32(out + 16, v.colour);
        Put32(out + 24, PackUnitVector(v.axis, 0.0f));
        PackFormat41Coordinates(v.uv0, v.uv1, out);
    } else if (format == 42) {
        PackFloats42(v.position, v.normal, v.colour, v.uv0, out);
    }
}

void WriteFullVertices(uint32_t format, const BuildMesh& mesh, const uint16_t* map, uint32_t mapLength,
                       uint8_t* output)
{
    const uint32_t stride = VertexFormatSize(format);
    for (uint16_t index = mesh.vertices.GetHead(); index != 0; index = mesh.vertices.Next(index)) {
        // The range test comes first because it guards the read of map. A vertex mapped to 3 in a
        // 36-byte format lands at byte 108.
        if (index >= mapLength || map[index] == 0xFFFF)
            continue;
        PackFullVertex(format, mesh.vertices[index], output + static_cast<size_t>(map[index]) * stride);
    }
}

uint8_t* WriteLightVertex(uint32_t format, uint8_t* output, const LightVertex& vertex)
{
    PackLightVertex(format, vertex, output);
    return output + VertexFormatSize(format);
}
