/*
 * Tests an arithmetic packer with two models, chosen by the job's kind 0 or 1. A packed block
 * starts with its total size and the unpacked size, both 32-bit little-endian, followed by the
 * code bytes. Pack and Unpack put their result into the job's data and leave that data alone when
 * they refuse, which the tests show by filling it beforehand.
 */
#include "engine/kernel/PackerArith_Z.h"
#include "tests/support/SampleBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

uint32_t ReadLe32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

std::vector<uint8_t> AllByteValues(int rounds)
{
    std::vector<uint8_t> bytes;
    // Odd rounds run downward, so a byte gets different followers: 65 comes before 66 in the first
    // round and before 64 in the second.
    for (int r = 0; r < rounds; ++r) {
        for (int v = 0; v < 256; ++v)
            bytes.push_back(static_cast<uint8_t>(r % 2 ? 255 - v : v));
    }
    return bytes;
}

std::vector<uint8_t> Packed(int32_t kind, const std::vector<uint8_t>& input)
{
    PackerArith_Z::Job job{kind, {}};
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(PackerArith_Z::Pack(job, input.data(), input.size()));
    return job.data;
}

} // namespace

TEST(ArithPacker, RoundTripsWithBothModels)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> input;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {'A'}},
        {"byte 254 alone", {254}},
        {"all byte values", AllByteValues(3)},
        {"only 254", std::vector<uint8_t>(1000, 254)},
        {"zeros", std::vector<uint8_t>(20000, 0)},
        {"text", TextBytes(60000, 8)},
        {"random", RandomBytes(30000, 21)},
    };
    for (int32_t kind : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", model " << kind);
            const std::vector<uint8_t> block = Packed(kind, c.input);
            ASSERT_GE(block.size(), 9u);
            EXPECT_EQ(ReadLe32(block.data()), block.size());
            EXPECT_EQ(ReadLe32(block.data() + 4), c.input.size());
            // The three old bytes must be gone afterwards: Unpack replaces the data and does not
            // append to it.
            PackerArith_Z::Job job{kind, {1, 2, 3}};
            ASSERT_TRUE(PackerArith_Z::Unpack(job, block.data(), block.size()));
            EXPECT_EQ(job.data, c.input);
        }
    }
}

TEST(ArithPacker, PacksToTheStoredBytes)
{
    struct Case {
        int32_t kind;
        std::string input;
        std::vector<uint8_t> block;
    };
    // The first word is the length of the whole block, header included: 0x13 is 19 bytes, 8 of
    // header and 11 of code. The second word, 0x0B, counts the 11 letters of the input.
    const Case cases[] = {
        {0, "abracadabra",
         {0x13, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x30, 0x8A, 0x7F, 0x02, 0xCC, 0xCB, 0x24, 0xBD, 0x2D,
          0xD8, 0x00}},
        {1, "abracadabra",
         {0x15, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x30, 0x68, 0x0D, 0x83, 0x4F, 0xDE, 0xF7, 0xD3, 0x4B,
          0x70, 0xFF, 0x20, 0x00}},
        // The tail alone: an escape from context 0 and byte 0 in the uniform table.
        {1, "", {0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input << ", model " << c.kind);
        EXPECT_EQ(Packed(c.kind, std::vector<uint8_t>(c.input.begin(), c.input.end())), c.block);
    }
}

TEST(ArithPacker, PacksRepetitiveDataSmall)
{
    const std::vector<uint8_t> text = TextBytes(100000, 2);
    EXPECT_LT(Packed(1, text).size(), Packed(0, text).size());
    EXPECT_LT(Packed(0, text).size(), text.size() * 7 / 10);
    // The limit of 64 bytes includes the 8-byte header, for 100,000 bytes of input.
    EXPECT_LT(Packed(1, std::vector<uint8_t>(100000, 0)).size(), 64u);
}

// The block's last byte and anything behind the total are never needed by the decoder.
TEST(ArithPacker, ReadsOnlyTheTotalsBytes)
{
    const std::vector<uint8_t> input = TextBytes(5000, 6);
    std::vector<uint8_t> block = Packed(1, input);
    block.back() = 0xA5;
    // The total in the header still gives the old length, so these three bytes lie behind the
    // block although they are within the size passed to Unpack.
    block.insert(block.end(), {0xFF, 0xFF, 0xFF});
    PackerArith_Z::Job job{1, {}};
    ASSERT_TRUE(PackerArith_Z::Unpack(job, block.data(), block.size()));
    EXPECT_EQ(job.data, input);
}

TEST(ArithPacker, RefusesUnknownModelKinds)
{
    const uint8_t input[] = {1, 2, 3};
    PackerArith_Z::Job job{2, {9}};
    EXPECT_FALSE(PackerArith_Z::Pack(job, input, sizeof input));
    EXPECT_EQ(job.data, std::vector<uint8_t>{9});
    const std::vector<uint8_t> block = Packed(1, {1, 2, 3});
    job.modelKind = -1;
    EXPECT_FALSE(PackerArith_Z::Unpack(job, block.data(), block.size()));
    EXPECT_EQ(job.data, std::vector<uint8_t>{9});
}

TEST(ArithPacker, RefusesCorruptBlocks)
{
    const std::vector<uint8_t> good = Packed(1, TextBytes(2000, 4));
    // The header keeps its total, which is now one byte more than the block holds.
    std::vector<uint8_t> totalPastBlock = good;
    totalPastBlock.pop_back();
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
    };
    // Each block breaks one rule. The first four fail on their sizes: the unpacked size in the
    // fourth reads 0x01000001, or 16,777,217. The last two have a plausible header, for 1,000 and
    // 10 bytes, and fail while the code is decoded.
    const Case cases[] = {
        {"shorter than the header", {9, 0, 0, 0, 0, 0, 0}},
        {"total below the header", {7, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"total past the block", totalPastBlock},
        {"unpacked size too large", {9, 0, 0, 0, 0x01, 0x00, 0x00, 0x01, 0}},
        // All ones first decode the end symbol of the fresh context table.
        {"end symbol before the unpacked size", {12, 0, 0, 0, 0xE8, 0x03, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        // A 0 bit escapes to the uniform table; the ones after it point past its total.
        {"code outside every range", {13, 0, 0, 0, 10, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackerArith_Z::Job job{1, {7}};
        EXPECT_FALSE(PackerArith_Z::Unpack(job, c.block.data(), c.block.size()));
        EXPECT_EQ(job.data, std::vector<uint8_t>{7});
    }
}

// Every single-byte change of a packed block decodes to some bytes of the right size or is refused,
// within bounds (the sanitizer build checks the bounds).
TEST(ArithPacker, DamagedBlocksStayInBounds)
{
    const std::vector<uint8_t> input = TextBytes(300, 5);
    for (int32_t kind : {0, 1}) {
        const std::vector<uint8_t> good = Packed(kind, input);
        for (size_t at = 0; at < good.size(); ++at) {
            std::vector<uint8_t> block = good;
            // The mask is not 0, so the byte does change, and each pass starts again from the good
            // block.
            block[at] ^= 0x5A;
            PackerArith_Z::Job job{kind, {}};
            if (PackerArith_Z::Unpack(job, block.data(), block.size())) {
                // Damage to the size field can still decode, so the result is held to the changed
                // header and not to the input. With 300 bytes, 0x12C, a hit on the lowest byte
                // turns 0x2C into 0x76 and asks for 374.
                EXPECT_EQ(job.data.size(), ReadLe32(block.data() + 4));
            }
        }
    }
}
