/*
 * Turns floats into small integers on the wire and back. A scalar is scaled, rounded and limited
 * to its byte count, a vector runs one scalar codec over consecutive floats, and a rotation
 * becomes an axis times its angle in a single 32-bit word. Integers travel low byte first. The
 * Unpack methods here do not check how much input is left, so the caller must do that first, as
 * the field codecs do.
 */
#include "net/CompVal_Z.h"

#include <cmath>
#include <cstring>

namespace {

// ToWord and FromWord must share this value, or rotations would come back scaled.
constexpr double kPi = 3.141592;

float ReadFloat(ComByteStream& stream)
{
    float value;
    // memcpy works at any alignment, which a cast to a float pointer would not.
    std::memcpy(&value, stream.src, 4);
    stream.src += 4;
    stream.read += 4;
    return value;
}

void WriteFloat(ComByteStream& stream, float value)
{
    std::memcpy(stream.dst, &value, 4);
    stream.dst += 4;
    stream.written += 4;
}

int32_t SignExtend(uint32_t value, int bits)
{
    const uint32_t sign = 1u << (bits - 1);
    // Drops higher bits, so callers can pass a shifted word unmasked. For 10 bits, 0x3FF becomes
    // 1023 ^ 512 = 511, and 511 - 512 = -1.
    value &= (sign << 1) - 1;
    return static_cast<int32_t>(value ^ sign) - static_cast<int32_t>(sign);
}

} // namespace

CompVal_Z::~CompVal_Z() = default;

// With 2 bytes and a range of 300, the scale is 32768 / 300 = 109.23, the step about 0.00916, and
// the integers run from -32768 to 32767.
CompValFloat_Z::CompValFloat_Z(int byteCount, float range)
    : bytes(byteCount),
      scale(static_cast<double>(1u << (8 * byteCount - 1)) / range),
      step(range / static_cast<double>(1u << (8 * byteCount - 1))),
      low(-static_cast<int32_t>(1u << (8 * byteCount - 1))),
      high(static_cast<int32_t>(1u << (8 * byteCount - 1)) - 1)
{
}

// Limited first and then taken down, so that the largest value stays the largest integer. A value
// that is no number packs as 0.
int32_t CompValFloat_Z::Quantise(float value) const
{
    // Adding a half before the floor rounds to the nearest step. At 2 bytes and range 300, 1.5
    // gives 164.34, so 164, which decodes to about 1.5015; 300 itself is limited to 32767 and
    // decodes to about 299.99.
    double q = static_cast<double>(value) * scale + 0.5;
    if (std::isnan(q))
        return 0;
    q = q < low ? low : (q > high ? high : q);
    return static_cast<int32_t>(std::floor(q));
}

float CompValFloat_Z::Decode(int32_t q) const
{
    return static_cast<float>(q * step);
}

void CompValFloat_Z::Pack(ComByteStream& stream) const
{
    const auto q = static_cast<uint32_t>(Quantise(ReadFloat(stream)));
    for (int i = 0; i < bytes; ++i)
        stream.Put(static_cast<uint8_t>(q >> (8 * i)));
}

void CompValFloat_Z::Unpack(ComByteStream& stream) const
{
    uint32_t q = 0;
    for (int i = 0; i < bytes; ++i)
        q |= static_cast<uint32_t>(stream.Take()) << (8 * i);
    // The bytes were gathered unsigned, so the sign has to be restored from the top bit of the
    // packed width.
    WriteFloat(stream, Decode(SignExtend(q, 8 * bytes)));
}

void CompValVec_Z::Pack(ComByteStream& stream) const
{
    for (int i = 0; i < count; ++i)
        component.Pack(stream);
}

void CompValVec_Z::Unpack(ComByteStream& stream) const
{
    for (int i = 0; i < count; ++i)
        component.Unpack(stream);
}

uint32_t CompValQuat_32_Z::ToWord(const float quat[4])
{
    double w = quat[3];
    // Rounding can push w slightly past 1, which would make sqrt and acos return NaN. A NaN w
    // becomes -1, which ends as no rotation.
    if (w > 1.0)
        w = 1.0;
    if (w < -1.0 || std::isnan(w))
        w = -1.0;
    const double s = std::sqrt(1.0 - w * w);
    double v[3] = {0.0, 0.0, 0.0};
    // Near zero rotation the axis is undefined and the division below would blow up, so v stays
    // zero.
    if (s > 0.000001) {
        double angle = 2.0 * std::acos(w);
        double sign = 1.0;
        // Takes the shorter way round: 270 degrees about y becomes 90 degrees about -y. This keeps
        // each component of a unit quaternion within half a turn, the range that the scales cover.
        if (angle > kPi) {
            angle = 2.0 * kPi - angle;
            sign = -1.0;
        }
        for (int i = 0; i < 3; ++i)
            v[i] = sign * quat[i] / s * angle;
    }
    // y gets 12 bits, x and z 10 each. A quarter turn about y gives 1023.5, cut to 1023, which
    // decodes to about 89.96 degrees.
    const double scales[3] = {511.0 / kPi, 2047.0 / kPi, 511.0 / kPi};
    const int32_t limits[3] = {511, 2047, 511};
    int32_t c[3];
    for (int i = 0; i < 3; ++i) {
        const double t = std::trunc(v[i] * scales[i]);
        // The limits are symmetric, so -512 and -2048 are not sent. A NaN component becomes 0
        // before the cast, which is undefined for NaN.
        c[i] = std::isnan(t) ? 0 : static_cast<int32_t>(t < -limits[i] ? -limits[i] : (t > limits[i] ? limits[i] : t));
    }
    // The masks cut negative numbers to their field width, so that their sign bits don't spill
    // into the neighbouring field.
    return (static_cast<uint32_t>(c[0]) & 0x3FF) << 22 | (static_cast<uint32_t>(c[1]) & 0xFFF) << 10 |
           (static_cast<uint32_t>(c[2]) & 0x3FF);
}

void CompValQuat_32_Z::FromWord(uint32_t word, float quat[4])
{
    const double x = SignExtend(word >> 22, 10) * kPi / 511.0;
    const double y = SignExtend(word >> 10, 12) * kPi / 2047.0;
    const double z = SignExtend(word, 10) * kPi / 511.0;
    // The length of the vector is the angle itself; near zero there is no axis to divide out, so
    // the identity is returned.
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length < 0.000001) {
        quat[0] = quat[1] = quat[2] = 0.0f;
        quat[3] = 1.0f;
        return;
    }
    const double s = std::sin(length / 2.0) / length;
    quat[0] = static_cast<float>(x * s);
    quat[1] = static_cast<float>(y * s);
    quat[2] = static_cast<float>(z * s);
    quat[3] = static_cast<float>(std::cos(length / 2.0));
}

void CompValQuat_32_Z::Pack(ComByteStream& stream) const
{
    float quat[4];
    std::memcpy(quat, stream.src, sizeof(quat));
    stream.src += 16;
    stream.read += 16;
    const uint32_t word = ToWord(quat);
    for (int i = 0; i < 4; ++i)
        stream.Put(static_cast<uint8_t>(word >> (8 * i)));
}

void CompValQuat_32_Z::Unpack(ComByteStream& stream) const
{
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= static_cast<uint32_t>(stream.Take()) << (8 * i);
    float quat[4];
    FromWord(word, quat);
    for (float component : quat)
        WriteFloat(stream, component);
}

const CompValFloat100k_24_Z& CompValFloat100k_24_Z::Shared()
{
    // A function static is built on first use, so codecs made during start-up in other files find
    // it ready.
    static const CompValFloat100k_24_Z shared;
    return shared;
}

const CompValFloat100k_16_Z& CompValFloat100k_16_Z::Shared()
{
    static const CompValFloat100k_16_Z shared;
    return shared;
}

const CompValFloat1k_16_Z& CompValFloat1k_16_Z::Shared()
{
    static const CompValFloat1k_16_Z shared;
    return shared;
}

const CompValFloat300_16_Z& CompValFloat300_16_Z::Shared()
{
    static const CompValFloat300_16_Z shared;
    return shared;
}

const CompValQuat_32_Z& CompValQuat_32_Z::Shared()
{
    static const CompValQuat_32_Z shared;
    return shared;
}

const CompValVec_Z& CompValVec3100k_72_Z()
{
    // Calling Shared in the initialiser completes the component before the vector, so it is also
    // destroyed after it.
    static const CompValVec_Z shared(3, CompValFloat100k_24_Z::Shared());
    return shared;
}

const CompValVec_Z& CompValVec2100k_48_Z()
{
    static const CompValVec_Z shared(2, CompValFloat100k_24_Z::Shared());
    return shared;
}

const CompValVec_Z& CompValVec2100k_32_Z()
{
    static const CompValVec_Z shared(2, CompValFloat100k_16_Z::Shared());
    return shared;
}

const CompValVec_Z& CompValVec31k_48_Z()
{
    static const CompValVec_Z shared(3, CompValFloat1k_16_Z::Shared());
    return shared;
}

const CompValVec_Z& CompValVec3300_48_Z()
{
    static const CompValVec_Z shared(3, CompValFloat300_16_Z::Shared());
    return shared;
}
