#include "engine/io/Pack_Z.h"
#include "engine/io/UnPack_Z.h"
#include "tests/support/PackerCorpora.h"
#include "tests/support/ReferenceLzPack.h"
#include "tests/support/SampleBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

struct Item {
    bool match;
    uint32_t length;
    uint32_t distance;
};

struct Group {
    uint32_t mode;
    uint32_t start; ///< unpacked offset of the group's first item
    std::vector<Item> items;
};

uint32_t ReadLe32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Reads the groups of a packed block as the format lays them out, independently of UnPack_Z.
std::vector<Group> ParseGroups(const uint8_t* block)
{
    const uint32_t unpacked = ReadLe32(block);
    const uint8_t* p = block + 8;
    std::vector<Group> groups;
    uint32_t out = 0;
    while (out < unpacked) {
        const uint32_t control = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
        p += 4;
        Group group{control & 3, out, {}};
        const uint32_t bits = 14 - group.mode;
        for (int i = 0; i < 30 && out < unpacked; ++i) {
            if (control & (0x80000000u >> i)) {
                const uint32_t v = uint32_t{p[0]} << 8 | p[1];
                p += 2;
                const Item item{true, (v >> bits) + 3, (v & ((1u << bits) - 1)) + 1};
                group.items.push_back(item);
                out += item.length;
            } else {
                ++p;
                group.items.push_back(Item{false, 1, 0});
                ++out;
            }
        }
        groups.push_back(group);
    }
    return groups;
}

std::vector<uint8_t> PackToVector(Pack_Z& packer, const std::vector<uint8_t>& input)
{
    packer.Pack(input.data(), static_cast<uint32_t>(input.size()));
    return {packer.Output(), packer.Output() + packer.PackedSize()};
}

std::vector<uint8_t> Unpacked(const std::vector<uint8_t>& block)
{
    UnPack_Z unpack;
    EXPECT_EQ(unpack.Unpack(block.data(), block.size()), LzStatus::Ok);
    return {unpack.Buffer(), unpack.Buffer() + unpack.UnpackedSize()};
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST(LzPack, EmptyInputPacksToTheHeaderAlone)
{
    Pack_Z packer;
    EXPECT_EQ(packer.Pack(nullptr, 0), 0);
    const std::vector<uint8_t> block(packer.Output(), packer.Output() + packer.PackedSize());
    EXPECT_EQ(block, (std::vector<uint8_t>{0, 0, 0, 0, 8, 0, 0, 0}));
    EXPECT_TRUE(Unpacked(block).empty());
}

TEST(LzPack, PacksToTheStoredBytes)
{
    const std::string text = "ridge ridge ridge! ridged ridges";
    const std::vector<uint8_t> input(text.begin(), text.end());
    // One mode-3 group: six literals, a match of 11 from 6 back, "!", a match of 6 from 7 back,
    // "d", the same match again, "s".
    const std::vector<uint8_t> expected = {
        0x20, 0x00, 0x00, 0x00, 0x1B, 0x00, 0x00, 0x00, 0x02, 0xA0, 0x00, 0x03, 0x72, 0x69,
        0x64, 0x67, 0x65, 0x20, 0x40, 0x05, 0x21, 0x18, 0x06, 0x64, 0x18, 0x06, 0x73};
    Pack_Z packer;
    EXPECT_EQ(PackToVector(packer, input), expected);
    EXPECT_EQ(Unpacked(expected), input);
}

TEST(LzPack, RunOfOneBytePacksAsOneLiteralThenDistanceOneMatches)
{
    Pack_Z packer;
    const std::vector<uint8_t> input(1000, 'a');
    const std::vector<uint8_t> block = PackToVector(packer, input);
    // 1 literal + 29 matches of 34 bytes cover 987 bytes, one match of 13 the rest.
    EXPECT_EQ(block.size(), 8u + (4 + 1 + 29 * 2) + (4 + 2));
    const std::vector<Group> groups = ParseGroups(block.data());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].mode, 3u);
    EXPECT_FALSE(groups[0].items[0].match);
    for (const Group& g : groups) {
        for (size_t i = (&g == &groups[0]) ? 1 : 0; i < g.items.size(); ++i) {
            EXPECT_TRUE(g.items[i].match);
            EXPECT_EQ(g.items[i].distance, 1u);
        }
    }
    EXPECT_EQ(packer.Pack(input.data(), 1000), 100 - 77 * 100 / 1000);
    EXPECT_EQ(Unpacked(block), input);
}

TEST(LzPack, RoundTripsAndKeepsTheFormat)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> input;
    };
    std::vector<uint8_t> period7(50000);
    for (size_t i = 0; i < period7.size(); ++i)
        period7[i] = static_cast<uint8_t>("ridge!\n"[i % 7]);
    const Case cases[] = {
        {"one byte", {42}},
        {"two bytes", {1, 1}},
        {"three equal bytes", {7, 7, 7}},
        {"four equal bytes", {7, 7, 7, 7}},
        {"short text", TextBytes(100, 3)},
        {"text past the ring", TextBytes(200000, 1)},
        {"random past the ring", RandomBytes(70000, 9)},
        {"zeros", std::vector<uint8_t>(100000, 0)},
        {"period 7", period7},
        {"mixed", Concat({TextBytes(20000, 5), RandomBytes(30000, 2), std::vector<uint8_t>(5000, 0xFF),
                          TextBytes(40000, 5)})},
        {"no pairs repeat", PairUniqueBytes(40000)},
    };
    Pack_Z packer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> block = PackToVector(packer, c.input);
        EXPECT_EQ(ReadLe32(block.data()), c.input.size());
        EXPECT_EQ(ReadLe32(block.data() + 4), block.size());
        const std::vector<Group> groups = ParseGroups(block.data());
        for (size_t g = 0; g < groups.size(); ++g) {
            if (g + 1 < groups.size()) {
                EXPECT_EQ(groups[g].items.size(), 30u);
            }
            for (const Item& item : groups[g].items) {
                if (item.match) {
                    EXPECT_LE(item.length, (4u << groups[g].mode) + 2);
                }
            }
        }
        EXPECT_EQ(Unpacked(block), c.input);
        std::vector<uint8_t> exact(c.input.size());
        EXPECT_EQ(UnPack_Z::Decode(block.data(), block.size(), exact.data(), static_cast<uint32_t>(exact.size())),
                  LzStatus::Ok);
        EXPECT_EQ(exact, c.input);
    }
}

TEST(LzPack, FreeReleasesAndZeroesTheSizes)
{
    Pack_Z packer;
    const std::vector<uint8_t> input = TextBytes(5000, 4);
    packer.Pack(input.data(), 5000);
    packer.Free();
    EXPECT_EQ(packer.Output(), nullptr);
    EXPECT_EQ(packer.PackedSize(), 0u);
    EXPECT_EQ(packer.InputSize(), 0u);
    EXPECT_EQ(Unpacked(PackToVector(packer, input)), input);
}

// A 40-byte stretch repeated exactly 2^(14 - m) bytes later is found by mode m and taken in a
// group of that mode; one byte further it is out of mode m's window and a lower mode takes it.
TEST(LzPack, WindowEdgeIsExact)
{
    for (uint32_t m = 0; m < 4; ++m) {
        for (uint32_t extra = 0; extra < 2; ++extra) {
            const uint32_t distance = (16384u >> m) + extra;
            SCOPED_TRACE(testing::Message() << "mode " << m << " distance " << distance);
            std::vector<uint8_t> input = PairUniqueBytes(distance + 240);
            std::copy_n(input.begin(), 40, input.begin() + distance);
            Pack_Z packer;
            const std::vector<uint8_t> block = PackToVector(packer, input);
            EXPECT_EQ(Unpacked(block), input);
            std::set<uint32_t> modesWithTheMatch;
            for (const Group& g : ParseGroups(block.data())) {
                for (const Item& item : g.items) {
                    if (item.match) {
                        EXPECT_EQ(item.distance, distance);
                        modesWithTheMatch.insert(g.mode);
                    }
                }
            }
            std::set<uint32_t> expected{m};
            if (extra == 1)
                expected = m == 0 ? std::set<uint32_t>{} : std::set<uint32_t>{m - 1};
            EXPECT_EQ(modesWithTheMatch, expected);
        }
    }
}

TEST(LzPack, NearerOfEquallyLongCandidatesWins)
{
    std::vector<uint8_t> input = PairUniqueBytes(3000);
    for (size_t at : {1500, 2000})
        std::copy_n(input.begin() + 1000, 8, input.begin() + at);
    // The bytes after the three copies differ, so both earlier copies match the last one equally far.
    ASSERT_NE(input[1008], input[2008]);
    ASSERT_NE(input[1508], input[2008]);
    Pack_Z packer;
    const std::vector<uint8_t> block = PackToVector(packer, input);
    std::set<uint32_t> distances;
    for (const Group& g : ParseGroups(block.data())) {
        for (const Item& item : g.items) {
            if (item.match)
                distances.insert(item.distance);
        }
    }
    EXPECT_EQ(distances, std::set<uint32_t>{500});
    EXPECT_EQ(Unpacked(block), input);
}

// 80 distinct words, then the same words in an order in which no pair of neighbours repeats: every
// word of the second half is one match of exactly its length in every mode whose lengths reach it.
TEST(LzPack, TiedModesKeepTheirFixedPreference)
{
    struct Case {
        uint32_t wordLength;
        uint32_t mode;
    };
    const Case cases[] = {
        {5, 0},  // all four modes cover 150 bytes: mode 0 wins the tie
        {8, 3},  // modes 1 to 3 cover 240: mode 1 does not replace mode 3 on a tie
        {12, 3}, // modes 2 and 3 cover 360: mode 2 does not replace mode 3 on a tie
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "word length " << c.wordLength);
        std::vector<std::vector<uint8_t>> words;
        for (uint32_t w = 0; w < 80; ++w) {
            std::vector<uint8_t> word = RandomBytes(c.wordLength, 100 + w);
            word[0] = static_cast<uint8_t>(w + 1);
            words.push_back(word);
        }
        std::vector<uint8_t> input;
        for (const std::vector<uint8_t>& word : words)
            input.insert(input.end(), word.begin(), word.end());
        for (uint32_t i = 0; i < 80; ++i)
            input.insert(input.end(), words[i * 7 % 80].begin(), words[i * 7 % 80].end());

        Pack_Z packer;
        const std::vector<uint8_t> block = PackToVector(packer, input);
        EXPECT_EQ(Unpacked(block), input);
        int fullMatchGroups = 0;
        std::vector<Group> groups = ParseGroups(block.data());
        groups.pop_back(); // the group that reaches the end takes mode 3 whatever it covers
        for (const Group& g : groups) {
            const bool allMatches = g.items.size() == 30 &&
                std::all_of(g.items.begin(), g.items.end(), [&](const Item& item) {
                    return item.match && item.length == c.wordLength;
                });
            if (allMatches) {
                ++fullMatchGroups;
                EXPECT_EQ(g.mode, c.mode);
            }
        }
        EXPECT_GE(fullMatchGroups, 1);
    }
}

namespace {

// size bytes of a small alphabet: long runs of near-matches and many equally long candidates.
std::vector<uint8_t> AlphabetBytes(size_t size, uint32_t letters, uint32_t seed)
{
    std::vector<uint8_t> bytes = RandomBytes(size, seed);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>('a' + b % letters);
    return bytes;
}

// A block repeated with one byte in every stride changed: matches end just short of the longest.
std::vector<uint8_t> MutatedRepeats(size_t block, size_t copies, size_t stride)
{
    const std::vector<uint8_t> original = RandomBytes(block, 77);
    std::vector<uint8_t> bytes;
    for (size_t c = 0; c < copies; ++c) {
        std::vector<uint8_t> copy = original;
        for (size_t i = (c * 13) % stride; i < copy.size(); i += stride)
            copy[i] = static_cast<uint8_t>(copy[i] + c + 1);
        bytes.insert(bytes.end(), copy.begin(), copy.end());
    }
    return bytes;
}

// The same 60-byte stretch again just inside and just outside each mode's window.
std::vector<uint8_t> CopiesAtTheWindowEdges()
{
    std::vector<uint8_t> bytes = RandomBytes(64000, 5);
    size_t at = 100;
    for (uint32_t window : {2048u, 4096u, 8192u, 16384u}) {
        for (uint32_t extra : {0u, 1u}) {
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 60,
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + window + extra));
            at += window + 200;
        }
    }
    return bytes;
}

// Random bytes whose first eight come again exactly 65,536 bytes later and nowhere between: the
// chains keep only the low 16 bits of the positions they hold, and 65,536 bytes wrap them round.
std::vector<uint8_t> KeyAgainAfterSixteenBits()
{
    std::vector<uint8_t> bytes = RandomBytes(90000, 10);
    std::copy_n(bytes.begin(), 8, bytes.begin() + 65536);
    return bytes;
}

} // namespace

// The packer's match finder is built for speed; what it finds must be exactly what a plain walk of
// every candidate finds, or the packed bytes of the game's files would change.
TEST(LzPack, FindsTheSameMatchesAsAPlainChainWalk)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> input;
    };
    const std::vector<uint8_t> binary = packer_corpora::MakeBinary();
    const Case cases[] = {
        {"random", RandomBytes(40000, 3)},
        {"text", TextBytes(40000, 6)},
        {"binary records", std::vector<uint8_t>(binary.begin(), binary.begin() + 40000)},
        {"zeros", std::vector<uint8_t>(40000, 0)},
        {"two letters", AlphabetBytes(6000, 2, 8)},
        {"four letters", AlphabetBytes(20000, 4, 9)},
        {"mutated repeats, stride 20", MutatedRepeats(3000, 12, 20)},
        {"mutated repeats, stride 40", MutatedRepeats(700, 40, 40)},
        {"copies at the window edges", CopiesAtTheWindowEdges()},
        {"a key again 65,536 bytes later", KeyAgainAfterSixteenBits()},
        {"mixed", Concat({TextBytes(8000, 5), RandomBytes(30000, 2), std::vector<uint8_t>(5000, 0xFF),
                          AlphabetBytes(3000, 3, 4), TextBytes(10000, 5)})},
    };
    Pack_Z packer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = static_cast<uint32_t>(c.input.size());
        EXPECT_TRUE(PackToVector(packer, c.input) == reference_lz::Pack(c.input.data(), size));
    }
    // Every short length, where the end of the input cuts the matches and the trial groups.
    const std::vector<uint8_t> text = TextBytes(80, 12);
    for (uint32_t size = 0; size <= text.size(); ++size) {
        SCOPED_TRACE(testing::Message() << size << " bytes");
        const std::vector<uint8_t> input(text.begin(), text.begin() + size);
        EXPECT_TRUE(PackToVector(packer, input) == reference_lz::Pack(input.data(), size));
    }
}
