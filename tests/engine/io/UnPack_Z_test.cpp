#include "engine/io/Pack_Z.h"
#include "engine/io/UnPack_Z.h"
#include "tests/support/SampleBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Header(uint32_t unpacked, uint32_t packed)
{
    return {uint8_t(unpacked), uint8_t(unpacked >> 8), uint8_t(unpacked >> 16), uint8_t(unpacked >> 24),
            uint8_t(packed),   uint8_t(packed >> 8),   uint8_t(packed >> 16),   uint8_t(packed >> 24)};
}

// A hand-made block: the header, then the given group bytes; the packed size counts them all.
std::vector<uint8_t> Block(uint32_t unpacked, std::vector<uint8_t> groups)
{
    std::vector<uint8_t> block = Header(unpacked, static_cast<uint32_t>(8 + groups.size()));
    block.resize(8 + groups.size());
    std::copy(groups.begin(), groups.end(), block.begin() + 8);
    return block;
}

std::vector<uint8_t> PackedText(size_t size)
{
    const std::vector<uint8_t> text = TextBytes(size, 11);
    Pack_Z packer;
    packer.Pack(text.data(), static_cast<uint32_t>(text.size()));
    return {packer.Output(), packer.Output() + packer.PackedSize()};
}

void SetLe32(std::vector<uint8_t>& block, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

TEST(LzUnpack, DecodesHandMadeGroups)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        std::string expected;
    };
    const Case cases[] = {
        // Mode 0: "ab" then a match of 3 from 2 back (code (0 << 14) + 1) reaches the first byte.
        {"distance equal to the bytes written", Block(5, {0x20, 0, 0, 0, 'a', 'b', 0x00, 0x01}), "ababa"},
        // Mode 3: "x", then a match of 34 from 1 back (code (31 << 11) + 0).
        {"longest match of mode 3", Block(35, {0x40, 0, 0, 3, 'x', 0xF8, 0x00}), std::string(35, 'x')},
        // Flags past the unpacked size are set but never looked at.
        {"stops at the unpacked size", Block(2, {0x3F, 0xFF, 0xFF, 0xFC, 'x', 'y'}), "xy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnPack_Z unpack;
        ASSERT_EQ(unpack.Unpack(c.block.data(), c.block.size()), LzStatus::Ok);
        EXPECT_TRUE(unpack.Owned());
        EXPECT_EQ(unpack.PackedSize(), c.block.size());
        EXPECT_EQ(std::string(unpack.Buffer(), unpack.Buffer() + unpack.UnpackedSize()), c.expected);
    }
}

TEST(LzUnpack, RefusesCorruptBlocks)
{
    const std::vector<uint8_t> good = PackedText(3000);
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        LzStatus status;
    };
    std::vector<uint8_t> cut = good;
    cut.resize(good.size() - 1);
    std::vector<uint8_t> cutAndResized = cut;
    SetLe32(cutAndResized, 4, static_cast<uint32_t>(cut.size()));
    std::vector<uint8_t> packedSizeTooSmall = good;
    SetLe32(packedSizeTooSmall, 4, static_cast<uint32_t>(good.size() - 5));
    std::vector<uint8_t> unpackedSizeOneMore = good;
    SetLe32(unpackedSizeOneMore, 0, 3001);
    std::vector<uint8_t> unpackedSizeHuge = good;
    SetLe32(unpackedSizeHuge, 0, 0xFFFFFFFFu);

    const Case cases[] = {
        {"shorter than the header", {1, 0, 0, 0, 8, 0, 0}, LzStatus::BadHeader},
        {"packed size below the header", Header(0, 7), LzStatus::BadHeader},
        {"packed size past the block", cut, LzStatus::BadHeader},
        {"cut and the packed size says so", cutAndResized, LzStatus::Truncated},
        {"packed size smaller than the groups", packedSizeTooSmall, LzStatus::Truncated},
        {"unpacked size one more than the groups give", unpackedSizeOneMore, LzStatus::Truncated},
        {"unpacked size beyond any packed size", unpackedSizeHuge, LzStatus::BadHeader},
        {"no control word", Header(1, 8), LzStatus::BadHeader},
        {"control word cut", Block(1, {0, 0, 0}), LzStatus::Truncated},
        {"literal missing", Block(2, {0, 0, 0, 0, 'a'}), LzStatus::Truncated},
        {"code word cut", Block(4, {0x40, 0, 0, 0, 'a', 0x00}), LzStatus::Truncated},
        {"match before the output starts", Block(4, {0x40, 0, 0, 0, 'a', 0x00, 0x01}), LzStatus::BadDistance},
        {"match as the first item", Block(3, {0x80, 0, 0, 0, 0x00, 0x00}), LzStatus::BadDistance},
        {"match past the unpacked size", Block(5, {0x40, 0, 0, 0, 'a', 0xC0, 0x00}), LzStatus::BadLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnPack_Z unpack;
        EXPECT_EQ(unpack.Unpack(c.block.data(), c.block.size()), c.status);
        EXPECT_EQ(unpack.Buffer(), nullptr);
        EXPECT_EQ(unpack.UnpackedSize(), 0u);
    }
}

TEST(LzUnpack, RefusesADestinationTooSmall)
{
    const std::vector<uint8_t> block = PackedText(100);
    std::vector<uint8_t> destination(99);
    UnPack_Z unpack;
    EXPECT_EQ(unpack.Unpack(block.data(), block.size(), destination.data(), destination.size()),
              LzStatus::DestinationTooSmall);
    destination.resize(100);
    EXPECT_EQ(unpack.Unpack(block.data(), block.size(), destination.data(), destination.size()), LzStatus::Ok);
    EXPECT_FALSE(unpack.Owned());
    EXPECT_EQ(unpack.Buffer(), destination.data());
    EXPECT_EQ(destination, TextBytes(100, 11));
}

// Every single-byte change of a packed block either decodes or is refused, within bounds (the
// sanitizer build checks the bounds).
TEST(LzUnpack, DamagedBlocksStayInBounds)
{
    const std::vector<uint8_t> good = PackedText(400);
    for (size_t at = 0; at < good.size(); ++at) {
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> block = good;
            block[at] ^= flip;
            UnPack_Z unpack;
            const LzStatus status = unpack.Unpack(block.data(), block.size());
            if (status == LzStatus::Ok) {
                EXPECT_LE(unpack.PackedSize(), block.size());
            } else {
                EXPECT_EQ(unpack.Buffer(), nullptr);
            }
        }
    }
}

namespace {

// The format decoded one item and one byte at a time, as plainly as it is laid out.
std::vector<uint8_t> ReferenceDecode(const std::vector<uint8_t>& block)
{
    const uint32_t unpacked = uint32_t{block[0]} | uint32_t{block[1]} << 8 | uint32_t{block[2]} << 16 |
                              uint32_t{block[3]} << 24;
    std::vector<uint8_t> out;
    size_t at = 8;
    while (out.size() < unpacked) {
        const uint32_t control = uint32_t{block[at]} << 24 | uint32_t{block[at + 1]} << 16 |
                                 uint32_t{block[at + 2]} << 8 | block[at + 3];
        at += 4;
        const uint32_t bits = 14 - (control & 3);
        for (int i = 0; i < 30 && out.size() < unpacked; ++i) {
            if (!(control & (0x80000000u >> i))) {
                out.push_back(block[at++]);
                continue;
            }
            const uint32_t code = uint32_t{block[at]} << 8 | block[at + 1];
            at += 2;
            const size_t from = out.size() - ((code & ((1u << bits) - 1)) + 1);
            for (uint32_t k = 0; k < (code >> bits) + 3; ++k)
                out.push_back(out[from + k]);
        }
    }
    return out;
}

// Groups of mode m: 60 literals, then a group of 30 matches of one distance and length, then
// enough literal groups that the match group is followed by room for its longest possible output.
std::vector<uint8_t> RepeatedMatchBlock(uint32_t mode, uint32_t distance, uint32_t length)
{
    const uint32_t bits = 14 - mode;
    const uint32_t longest = (4u << mode) + 2;
    std::vector<uint8_t> groups;
    auto literalGroup = [&](uint8_t first) {
        groups.insert(groups.end(), {0, 0, 0, static_cast<uint8_t>(mode)});
        for (uint8_t i = 0; i < 30; ++i)
            groups.push_back(static_cast<uint8_t>(first + 7 * i));
    };
    literalGroup(1);
    literalGroup(50);
    groups.insert(groups.end(), {0xFF, 0xFF, 0xFF, static_cast<uint8_t>(0xFC | mode)});
    const uint32_t code = (length - 3) << bits | (distance - 1);
    for (int i = 0; i < 30; ++i)
        groups.insert(groups.end(), {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)});
    const uint32_t tailGroups = (30 * longest + 29) / 30 + 1;
    for (uint32_t g = 0; g < tailGroups; ++g)
        literalGroup(static_cast<uint8_t>(100 + g));
    return Block(60 + 30 * length + 30 * tailGroups, groups);
}

} // namespace

// Matches of every length of every mode, from every distance up to past the widest move, decode to
// the same bytes whichever way the destination is given: exactly sized (no byte to spare), with spare
// bytes, or owned.
TEST(LzUnpack, WideCopiesRepeatEveryPattern)
{
    for (uint32_t mode = 0; mode < 4; ++mode) {
        for (uint32_t distance = 1; distance <= 40; ++distance) {
            for (uint32_t length = 3; length <= (4u << mode) + 2; ++length) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << ", distance " << distance << ", length " << length);
                const std::vector<uint8_t> block = RepeatedMatchBlock(mode, distance, length);
                const std::vector<uint8_t> expected = ReferenceDecode(block);

                std::vector<uint8_t> exact(expected.size());
                ASSERT_EQ(UnPack_Z::Decode(block.data(), block.size(), exact.data(), static_cast<uint32_t>(exact.size())),
                          LzStatus::Ok);
                EXPECT_TRUE(exact == expected);

                std::vector<uint8_t> roomy(expected.size() + 100, 0xEE);
                UnPack_Z unpack;
                ASSERT_EQ(unpack.Unpack(block.data(), block.size(), roomy.data(), roomy.size()), LzStatus::Ok);
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), roomy.begin()));

                ASSERT_EQ(unpack.Unpack(block.data(), block.size()), LzStatus::Ok);
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), unpack.Buffer()));
            }
        }
    }
}

namespace {

// Mode-0 groups far into the output (behind 16,500 literals): items picked at random, literal runs
// of every length between matches reaching 1 to 16 bytes back, overlapping or not.
std::vector<uint8_t> NearMatchBlock(uint32_t seed)
{
    std::vector<uint8_t> groups;
    uint32_t unpacked = 0;
    for (int g = 0; g < 550; ++g) {
        groups.insert(groups.end(), {0, 0, 0, 0});
        for (int i = 0; i < 30; ++i)
            groups.push_back(static_cast<uint8_t>(g * 31 + i * 7));
        unpacked += 30;
    }
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int g = 0; g < 400; ++g) {
        // Denser or sparser flags from group to group.
        const uint32_t flags = (next() & next() & ~3u) | ((g % 3 == 0) ? next() & ~3u : 0);
        groups.insert(groups.end(), {static_cast<uint8_t>(flags >> 24), static_cast<uint8_t>(flags >> 16),
                                     static_cast<uint8_t>(flags >> 8), static_cast<uint8_t>(flags)});
        for (int i = 0; i < 30; ++i) {
            if (!(flags & (0x80000000u >> i))) {
                groups.push_back(static_cast<uint8_t>(next()));
                ++unpacked;
                continue;
            }
            const uint32_t length = 3 + next() % 4;
            const uint32_t code = (length - 3) << 14 | (next() % 16);
            groups.insert(groups.end(), {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)});
            unpacked += length;
        }
    }
    return Block(unpacked, groups);
}

} // namespace

// Far into the output, short matches of mode 0 move byte by byte from the bytes just written: every
// mix of literal runs and near matches, overlapping or not, gives the bytes of the plain decoding.
TEST(LzUnpack, NearMatchesFarIntoTheOutput)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const std::vector<uint8_t> block = NearMatchBlock(seed);
        const std::vector<uint8_t> expected = ReferenceDecode(block);

        std::vector<uint8_t> exact(expected.size());
        ASSERT_EQ(UnPack_Z::Decode(block.data(), block.size(), exact.data(), static_cast<uint32_t>(exact.size())),
                  LzStatus::Ok);
        EXPECT_TRUE(exact == expected);

        UnPack_Z unpack;
        ASSERT_EQ(unpack.Unpack(block.data(), block.size()), LzStatus::Ok);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), unpack.Buffer()));
    }
}
