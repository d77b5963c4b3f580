/*
 * Packs members through the field codecs, checks the wire bytes, and unpacks them again within the
 * loss that quantising allows. Two helpers hide the stream set-up: one packs a member into a byte
 * vector cut to the length written, the other feeds such a vector back and reports whether the
 * codec accepted it. The value codecs are also called directly, which separates rounding errors
 * from errors in the byte layout. A last check covers the conversion of seconds to ticks.
 */
#include "net/CompField_Z.h"
#include "net/ComObj_Z.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The 128-byte buffer must hold the longest packed member, here the 64 bytes of a full text.
// EXPECT is used because an ASSERT returns without a value, which a function returning a vector
// can't do.
std::vector<uint8_t> PackMember(uint32_t type, const void* member)
{
    std::vector<uint8_t> wire(128);
    ComByteStream stream;
    stream.src = static_cast<const uint8_t*>(member);
    stream.dst = wire.data();
    EXPECT_TRUE(PackByType(type, stream));
    wire.resize(stream.written);
    return wire;
}

// The stream carries the source size but no size for the destination, so the caller must supply a
// member large enough for the type: 17 bytes for the 16-character text, whose terminator is added
// on arrival.
bool UnpackMember(uint32_t type, const std::vector<uint8_t>& wire, void* member)
{
    ComByteStream stream;
    stream.src = wire.data();
    stream.srcSize = static_cast<uint32_t>(wire.size());
    stream.dst = static_cast<uint8_t*>(member);
    return UnpackByType(type, stream);
}

// The rotation's angle in [0, pi] and its axis pointing so that the angle is positive.
void AngleAxis(const float q[4], float& angle, float axis[3])
{
    const float s = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    // Because s is never negative, atan2 gives the half angle directly, even where q[3] is 0: a
    // half turn gives pi/2, doubled to pi. This avoids acos, which loses precision near the
    // identity.
    angle = 2.0f * std::atan2(s, q[3]);
    for (int i = 0; i < 3; ++i)
        axis[i] = s > 0.0f ? q[i] / s : 0.0f;
}

} // namespace

TEST(CompValues, ScalarQuantisersRoundAndLimitToTheirWidth)
{
    struct Case { const CompValFloat_Z& codec; float value; int32_t q; float decoded; };
    // The step is the range divided by 2^(bits - 1). For 1000 in 16 bits it is about 0.030518, so
    // 1.0 is 32.77 steps, rounds to 33 and decodes to 1.00708. The positive end has one step fewer
    // than the negative: 300 would be 32768 and is limited to 32767, while -300 fits exactly. NaN
    // becomes 0.
    const Case cases[] = {
        {CompValFloat1k_16_Z::Shared(), 1.0f, 33, 1.00708f},
        {CompValFloat300_16_Z::Shared(), 300.0f, 32767, 299.99084f},
        {CompValFloat300_16_Z::Shared(), -300.0f, -32768, -300.0f},
        {CompValFloat300_16_Z::Shared(), 0.004f, 0, 0.0f},
        {CompValFloat300_16_Z::Shared(), -0.01f, -1, -0.0091553f},
        {CompValFloat100k_24_Z::Shared(), 100000.0f, 8388607, 99999.99f},
        {CompValFloat100k_24_Z::Shared(), 250000.0f, 8388607, 99999.99f},
        {CompValFloat100k_24_Z::Shared(), -100000.0f, -8388608, -100000.0f},
        {CompValFloat100k_16_Z::Shared(), NAN, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.codec.Quantise(c.value), c.q);
        // The tolerance grows with the value because the expected decimals are themselves rounded;
        // the small constant keeps it above zero for a decoded 0.
        EXPECT_NEAR(c.codec.Decode(c.q), c.decoded, 0.0001f * std::fabs(c.decoded) + 0.00001f);
    }
    // Written as w bits, two's complement, low byte first.
    const float value = -100000.0f;
    // -100000 quantises to -8388608, which is 0x800000 and travels as 00 00 80. 1.0 is 83.89 steps
    // of 100000 / 2^23, rounds to 84 and travels as 54 00 00.
    EXPECT_EQ(PackMember(kCompVec2100k_48, std::vector<float>{value, 1.0f}.data()),
              (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x54, 0x00, 0x00}));
}

TEST(CompValues, TheIdentityRotationIsTheWordZero)
{
    const float identity[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(CompValQuat_32_Z::ToWord(identity), 0u);
    // Starts with values that differ from the identity in each component, so one that FromWord
    // left unwritten would show.
    float back[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    CompValQuat_32_Z::FromWord(0, back);
    EXPECT_EQ(back[0], 0.0f);
    EXPECT_EQ(back[1], 0.0f);
    EXPECT_EQ(back[2], 0.0f);
    EXPECT_EQ(back[3], 1.0f);
}

TEST(CompValues, HalfTurnsComeBackAsHalfTurnsAboutTheSameLine)
{
    const float axes[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6f, 0.8f, 0}, {-0.48f, 0.6f, 0.64f}};
    for (const auto& axis : axes) {
        const float half = static_cast<float>(M_PI / 2.0);
        const float q[4] = {axis[0] * std::sin(half), axis[1] * std::sin(half), axis[2] * std::sin(half),
                            std::cos(half)};
        float back[4];
        CompValQuat_32_Z::FromWord(CompValQuat_32_Z::ToWord(q), back);
        float angle;
        float gotAxis[3];
        AngleAxis(back, angle, gotAxis);
        EXPECT_NEAR(angle, M_PI, 0.01);
        const float dot = gotAxis[0] * axis[0] + gotAxis[1] * axis[1] + gotAxis[2] * axis[2];
        // A half turn about an axis and one about its opposite are the same rotation, so the sign
        // of the dot product carries no meaning and only its size is compared.
        EXPECT_NEAR(std::fabs(dot), 1.0f, 0.01f) << axis[0] << " " << axis[1] << " " << axis[2];
    }
}

TEST(CompFields, TheCodecTableGivesEachIdItsSizesAndWireLength)
{
    struct Case { uint32_t type; int size; int count; size_t wire; };
    const Case cases[] = {
        {kCompU_8, 1, 1, 1},           {kCompU_16, 2, 2, 2},        {kCompString_16, 16, 1, 1},
        {kCompVec31k_48, 6, 6, 6},     {kCompVec3300_48, 6, 6, 6},  {kCompVec3100k_72, 9, 9, 9},
        {kCompQuat_32, 4, 4, 4},       {kCompMov3100k, 30, 30, 30}, {kCompTIME_40, 5, 5, 5},
        {kCompVec2100k_48, 6, 6, 6},   {kCompString_64, 64, 1, 1},  {kCompU_32, 4, 4, 4},
        {kCompVec2100k_32, 6, 6, 4},   {kCompU_64, 8, 8, 8},
    };
    // With zeros as input each text is empty and packs to its terminator alone, hence a wire
    // length of 1 for members of 16 and 64 bytes.
    alignas(8) uint8_t zero[sizeof(ComMovedState)] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_NE(GetFieldCodec(c.type), nullptr);
        EXPECT_EQ(GetFieldCodec(c.type)->GetTypeId(), static_cast<int>(c.type));
        EXPECT_EQ(GetFieldCodecSize(c.type), c.size);
        EXPECT_EQ(GetFieldCodecCount(c.type), c.count);
        EXPECT_EQ(PackMember(c.type, zero).size(), c.wire);
    }
    for (const uint32_t bad : {0u, 15u, 255u}) {
        EXPECT_EQ(GetFieldCodec(bad), nullptr);
        EXPECT_EQ(GetFieldCodecSize(bad), 0);
        ComByteStream stream;
        EXPECT_FALSE(PackByType(bad, stream));
        EXPECT_FALSE(UnpackByType(bad, stream));
    }
}

TEST(CompFields, TextsArriveTerminatedWhateverTheirLength)
{
    char sixteen[17] = "ABCDEFGHIJKLMNOP";
    const std::vector<uint8_t> wire = PackMember(kCompString_16, sixteen);
    EXPECT_EQ(wire.size(), 16u) << "a full text travels without its terminator";
    char got[17];
    // The fill makes the terminator check real: got[16] is 0 afterwards only if unpacking wrote
    // it.
    std::memset(got, 'x', sizeof(got));
    ASSERT_TRUE(UnpackMember(kCompString_16, wire, got));
    EXPECT_STREQ(got, sixteen);

    char shorter[17] = "abc";
    EXPECT_EQ(PackMember(kCompString_16, shorter), (std::vector<uint8_t>{'a', 'b', 'c', 0}));

    char seventy[64];
    const std::string long70(70, 'z');
    std::memcpy(seventy, long70.data(), sizeof(seventy));  // 64 bytes, no terminator at all
    const std::vector<uint8_t> wire64 = PackMember(kCompString_64, seventy);
    EXPECT_EQ(wire64.size(), 64u);
    // The last of the 64 bytes is given up for the terminator, so 63 letters survive.
    EXPECT_EQ(wire64.back(), 0);
    char got64[64];
    ASSERT_TRUE(UnpackMember(kCompString_64, wire64, got64));
    EXPECT_EQ(std::string(got64), std::string(63, 'z'));

    std::vector<uint8_t> unterminated(64, 'q');
    ASSERT_TRUE(UnpackMember(kCompString_64, unterminated, got64));
    EXPECT_EQ(std::strlen(got64), 63u) << "a peer's 64 bytes without a terminator still end in one";

    // Two bytes contain neither a terminator nor the full 16 characters, so the end of the text
    // can't be found.
    EXPECT_FALSE(UnpackMember(kCompString_16, {'a', 'b'}, got)) << "the bytes end inside the text";
    EXPECT_FALSE(UnpackMember(kCompU_32, {1, 2, 3}, got)) << "three bytes of a u32";
}

TEST(CompFields, MovedStatesAndIntegersRoundTrip)
{
    ComMovedState state;
    state.position[0] = 1234.5f;
    state.velocity[1] = -12.25f;
    state.angularVelocity[2] = 3.0f;
    const uint8_t stamp[5] = {1, 2, 3, 4, 5};
    std::memcpy(state.time, stamp, 5);
    ComMovedState back;
    ASSERT_TRUE(UnpackMember(kCompMov3100k, PackMember(kCompMov3100k, &state), &back));
    EXPECT_NEAR(back.position[0], 1234.5f, 0.02f);
    EXPECT_NEAR(back.velocity[1], -12.25f, 0.01f);
    EXPECT_NEAR(back.angularVelocity[2], 3.0f, 0.01f);
    EXPECT_EQ(std::memcmp(back.time, stamp, 5), 0);

    // All eight bytes differ, so any swapped pair would show in the packed order.
    const uint64_t big = 0x0102030405060708ull;
    EXPECT_EQ(PackMember(kCompU_64, &big), (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(ComObjPeriods, SecondsBecomeThePowerOfTwoTicksBelow)
{
    struct Case { float seconds; uint32_t ticks; };
    // Taken as milliseconds, the inputs go to a nearby power of two, which can lie above them: 100
    // gives 128 and 500 gives 512, while 10000 gives 8192. 1.5, midway between 1 and 2, gives 2,
    // and zero stays 0.
    const Case cases[] = {{0.1f, 128}, {0.5f, 512}, {1.0f, 1024}, {2.0f, 2048}, {10.0f, 8192},
                          {0.001f, 1}, {0.0015f, 2}, {0.0f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ComObj_Z::SecondsToTicks(c.seconds), c.ticks) << c.seconds;
}
