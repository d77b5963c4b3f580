/*
 * Pins the bytes written by the LZ packer and by the arithmetic coder with both models, by
 * comparing hashes of each input and of its three packed forms with a stored table. Inputs() and
 * kStored are walked side by side, so a new input needs a row at the same place with the same
 * name. Each packed form is also unpacked and compared with its input, since a matching hash alone
 * would not show that a block can be read back.
 */
#include "engine/io/Pack_Z.h"
#include "engine/io/PackerArith_Z.h"
#include "engine/io/UnPack_Z.h"
#include "tests/support/PackerCorpora.h"
#include "tests/support/SampleBytes.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

// Big files, interface texts and save files hold the packers' bytes, so a faster coder must still
// write exactly what the game has always written. The digests below were taken from the packers
// before their decoders and coders were reworked for speed; they change only with the formats.

namespace {

uint64_t Fnv1a64(const uint8_t* bytes, size_t size)
{
    // An empty input returns this start value unchanged, as the "empty" row's input digest shows.
    // Exclusive or first and multiply second is what makes this FNV-1a, and the product is meant
    // to wrap at 64 bits.
    uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001B3ull;
    }
    return hash;
}

uint64_t Fnv1a64(const std::vector<uint8_t>& bytes)
{
    return Fnv1a64(bytes.data(), bytes.size());
}

std::vector<uint8_t> Bytes(std::string_view text)
{
    // Takes the characters alone, with no closing zero, so "abracadabra" gives 11 bytes.
    return {text.begin(), text.end()};
}

std::vector<uint8_t> AllByteValues(int rounds)
{
    std::vector<uint8_t> bytes;
    for (int r = 0; r < rounds; ++r) {
        // Odd rounds run backwards, so the input holds both rising and falling sequences and each
        // value appears once per round.
        for (int v = 0; v < 256; ++v)
            bytes.push_back(static_cast<uint8_t>(r % 2 ? 255 - v : v));
    }
    return bytes;
}

// The name is only pointed to, so it must be a literal or outlive the entry.
struct Input {
    const char* name;
    std::vector<uint8_t> bytes;
};

// The benchmark corpora and the inputs of the packers' own tests.
std::vector<Input> Inputs()
{
    // The sizes and seeds are part of the fixtures: changing one changes the input's digest as
    // well as the packed ones.
    std::vector<Input> inputs;
    inputs.push_back({"text corpus", packer_corpora::MakeText()});
    inputs.push_back({"binary corpus", packer_corpora::MakeBinary()});
    inputs.push_back({"empty", {}});
    inputs.push_back({"one byte", Bytes("A")});
    inputs.push_back({"abracadabra", Bytes("abracadabra")});
    inputs.push_back({"byte 254 alone", {254}});
    inputs.push_back({"only 254", std::vector<uint8_t>(1000, 254)});
    inputs.push_back({"run of one byte", std::vector<uint8_t>(5000, 'x')});
    inputs.push_back({"zeros", std::vector<uint8_t>(20000, 0)});
    inputs.push_back({"all byte values", AllByteValues(3)});
    inputs.push_back({"pair-unique bytes", PairUniqueBytes(65536)});
    inputs.push_back({"short text", TextBytes(3000, 11)});
    inputs.push_back({"text", TextBytes(60000, 8)});
    inputs.push_back({"long text", TextBytes(100000, 2)});
    inputs.push_back({"random", RandomBytes(30000, 21)});
    return inputs;
}

/// FNV-1a 64 of an input and of its three packed forms.
struct Digests {
    const char* name;
    uint64_t input;
    uint64_t lz;
    uint64_t arithOrder0;
    uint64_t arithOrder1;
};

// Rows keep the order of Inputs(). The two arithmetic digests are equal for "empty" and "byte 254
// alone", where both models lead to the same block, and differ in the other rows.
constexpr Digests kStored[] = {
    {"text corpus", 0x395090CF0592403Cull, 0xDD60B2EC36C01AADull, 0x8625B494AB7413C2ull, 0x1D1B64FD92F236F9ull},
    {"binary corpus", 0x6C583F5C14FDE1C5ull, 0xEA7B2D98261BDC78ull, 0x231F6470A96325D3ull, 0x08BFB9FA448DEFC7ull},
    {"empty", 0xCBF29CE484222325ull, 0xA89D5874D9C81E4Dull, 0x7E9D7E952DB8F9DAull, 0x7E9D7E952DB8F9DAull},
    {"one byte", 0xAF63FC4C860222ECull, 0xCDADF6F8FD6E4E43ull, 0x2BB3B54A0D039606ull, 0x649E4C46C7DA736Dull},
    {"abracadabra", 0x14FF8122FDFF16B3ull, 0x3F88C32EA4C0A381ull, 0xE2AA6A2BD8185B53ull, 0xD6C2BF466DF8856Cull},
    {"byte 254 alone", 0xAF64734C8602ED21ull, 0xCDAE53F8FD6EEC4Aull, 0x25E45BC9ABC00CD1ull, 0x25E45BC9ABC00CD1ull},
    {"only 254", 0x15FE4900C8A5C145ull, 0x897E86AC4FDA55A0ull, 0xD52FA8625D61C067ull, 0x1709DCF205E503EBull},
    {"run of one byte", 0x5D45FA080BE4E345ull, 0xF0ED5B119088DC7Bull, 0x1CAB4C47AB72F8ECull, 0x5155370B10318EC5ull},
    {"zeros", 0x0ED9E7EE21F20DA5ull, 0x059DE4656A1FA88Bull, 0xBEBDF17A7CF89C10ull, 0x471C96ABD07F14FBull},
    {"all byte values", 0xF39519AC07BA8B25ull, 0x17659D3843649BBCull, 0x1F125233910ABF7Dull, 0xE0EE8A4BA88BECDCull},
    {"pair-unique bytes", 0x9DA42A8CD0DBB2A5ull, 0x2B347E5A6437531Aull, 0x05F2872F0AD159AAull, 0xD0BA5DD150B1AC80ull},
    {"short text", 0x0DB015929FB506B8ull, 0x4F88E801E1566C62ull, 0x1946E061E6073937ull, 0x8302FA8DA2AFC16Aull},
    {"text", 0x099CCBE916573002ull, 0x92E69101328A89DEull, 0x59025BD038EA31B4ull, 0xEFF0D5756B04A0F7ull},
    {"long text", 0x0A6E86505D103CA7ull, 0xF43763768518E160ull, 0xC17EBAEAD0E42554ull, 0xF734CD3B3788EAC2ull},
    {"random", 0x8671E171033AF77Dull, 0xD7EAF1F12F436AD1ull, 0xDA63A232DC3293D5ull, 0x92729D7CFEE655FCull},
};

std::vector<uint8_t> LzPacked(const std::vector<uint8_t>& input)
{
    Pack_Z packer;
    // The size is passed as 32 bits, so an input must stay below 4 GiB. The result is copied out
    // while packer still exists, as it is destroyed on return.
    packer.Pack(input.data(), static_cast<uint32_t>(input.size()));
    return {packer.Output(), packer.Output() + packer.PackedSize()};
}

std::vector<uint8_t> ArithPacked(int32_t kind, const std::vector<uint8_t>& input, bool fastLoops = true)
{
    PackerArith_Z::Job job{kind, {}, fastLoops};
    EXPECT_TRUE(PackerArith_Z::Pack(job, input.data(), input.size()));
    return job.data;
}

void ExpectLzRoundTrip(const std::vector<uint8_t>& block, const std::vector<uint8_t>& input)
{
    UnPack_Z unpack;
    // A failed ASSERT leaves only this helper, before the buffer is read, and the calling test
    // goes on with its next check.
    ASSERT_EQ(unpack.Unpack(block.data(), block.size()), LzStatus::Ok);
    // Comparing to a bool keeps a failure message free of the contents of two large buffers.
    EXPECT_TRUE(std::vector<uint8_t>(unpack.Buffer(), unpack.Buffer() + unpack.UnpackedSize()) == input);
}

void ExpectArithRoundTrip(int32_t kind, const std::vector<uint8_t>& block, const std::vector<uint8_t>& input)
{
    PackerArith_Z::Job job{kind, {}};
    ASSERT_TRUE(PackerArith_Z::Unpack(job, block.data(), block.size()));
    EXPECT_TRUE(job.data == input);
}

} // namespace

TEST(PackerFormats, PacksCorporaAndFixturesToTheStoredBytes)
{
    const std::vector<Input> inputs = Inputs();
    // Must come before the loop, which indexes kStored by the position in inputs.
    ASSERT_EQ(inputs.size(), std::size(kStored));
    std::string actual;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const Input& in = inputs[i];
        const Digests& stored = kStored[i];
        SCOPED_TRACE(in.name);
        // One side is made a string so that the characters are compared; two plain pointers would
        // compare by address.
        ASSERT_EQ(std::string(in.name), stored.name);
        const std::vector<uint8_t> lz = LzPacked(in.bytes);
        const std::vector<uint8_t> order0 = ArithPacked(0, in.bytes);
        const std::vector<uint8_t> order1 = ArithPacked(1, in.bytes);
        const Digests got{in.name, Fnv1a64(in.bytes), Fnv1a64(lz), Fnv1a64(order0), Fnv1a64(order1)};
        // A changed input is a changed fixture, not a changed format: say which it is.
        EXPECT_EQ(got.input, stored.input) << "the input itself changed";
        EXPECT_EQ(got.lz, stored.lz) << "LZ block";
        EXPECT_EQ(got.arithOrder0, stored.arithOrder0) << "arithmetic block, order 0";
        EXPECT_EQ(got.arithOrder1, stored.arithOrder1) << "arithmetic block, order 1";
        // The coder's loops built for any processor, which run where the faster build cannot: the
        // fixtures only, since the corpora take most of the time under the sanitizers.
        if (in.bytes.size() < packer_corpora::kCorpusSize) {
            // order0 and order1 were hashed above, so equality with them holds the portable loops
            // to the same stored digests.
            EXPECT_TRUE(ArithPacked(0, in.bytes, false) == order0) << "arithmetic block, order 0, portable loops";
            EXPECT_TRUE(ArithPacked(1, in.bytes, false) == order1) << "arithmetic block, order 1, portable loops";
        }
        ExpectLzRoundTrip(lz, in.bytes);
        ExpectArithRoundTrip(0, order0, in.bytes);
        ExpectArithRoundTrip(1, order1, in.bytes);
        // A row takes 102 characters besides the name, so with the closing zero a name of up to 57
        // fits. snprintf would cut a longer row short and not write past the buffer.
        char line[160];
        std::snprintf(line, sizeof line, "    {\"%s\", 0x%016" PRIX64 "ull, 0x%016" PRIX64 "ull, 0x%016" PRIX64
                      "ull, 0x%016" PRIX64 "ull},\n", got.name, got.input, got.lz, got.arithOrder0, got.arithOrder1);
        actual += line;
    }
    // Prints rows in the form kStored is written in. Failures inside the helpers count here too,
    // but a failed ASSERT in this body returns earlier and prints no table.
    if (HasFailure())
        std::printf("Digests of this build:\n%s", actual.c_str());
}
