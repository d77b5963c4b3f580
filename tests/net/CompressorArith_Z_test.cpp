/*
 * Compresses generated packets and decompresses them again, checking sizes, refusals and the exact
 * coded bytes. A packet starts with its unpacked size in two bytes, low byte first, followed by
 * raw bytes when it is short or by the coded stream otherwise. Text-like and noise packets come
 * from deterministic generators, so the same input can be built twice and compared with committed
 * files. Both directions report failure as size 0, which the helpers turn into an empty vector.
 */
#include "net/CompressorArith_Z.h"

#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The classic 15-bit generator, so that every machine codes the same inputs.
struct Lcg15 {
    // The unsigned state wraps modulo 2^32, which is well defined, so the sequence depends on the
    // seed alone.
    uint32_t state = 1;
    uint32_t Next()
    {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    }
};

// The default capacity leaves more than 4,000 bytes above the largest packet of 65,535, since
// noise comes out longer than it went in. A refusal gives 0, so the result is empty.
std::vector<uint8_t> Compressed(const std::vector<uint8_t>& input, size_t capacity = 70000)
{
    CompressorArith_Z compressor;
    std::vector<uint8_t> out(capacity);
    const unsigned size = compressor.Compress(out.data(), out.size(), input.data(), input.size());
    out.resize(size);
    return out;
}

std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& input)
{
    const std::vector<uint8_t> packed = Compressed(input);
    EXPECT_FALSE(packed.empty());
    // A second compressor does the decoding, so nothing the first one learnt while coding can help
    // it. The output has exactly the input's size, which proves that no spare room is needed.
    CompressorArith_Z compressor;
    std::vector<uint8_t> out(input.size());
    const unsigned size = compressor.Decompress(out.data(), out.size(), packed.data(), packed.size());
    EXPECT_EQ(size, input.size());
    out.resize(size);
    return out;
}

std::vector<uint8_t> TextPacket(size_t size)
{
    const std::string words = "car 12 pos 104.5 -33.25 7.0 speed 31.4 gear 3 rpm 5120 race lap 2 ";
    std::vector<uint8_t> out;
    // Each stretch of 97 bytes shifts the letters by 0, 1 or 2, so the packet isn't a plain
    // repetition of the phrase and the statistics change along the way.
    for (size_t i = 0; out.size() < size; ++i)
        out.push_back(static_cast<uint8_t>(words[i % words.size()] + (i / 97) % 3));
    return out;
}

std::vector<uint8_t> NoisePacket(size_t size, uint32_t seed)
{
    Lcg15 random{seed};
    std::vector<uint8_t> out(size);
    // Drops the three lowest of the 15 bits and keeps the next eight.
    for (uint8_t& byte : out)
        byte = static_cast<uint8_t>(random.Next() >> 3);
    return out;
}

} // namespace

TEST(CompressorArith, StoresShortPacketsRawAndCodesFromTwentyFourBytes)
{
    const std::vector<uint8_t> short23(23, 'a');
    const std::vector<uint8_t> packed23 = Compressed(short23);
    // Two bytes of size and 23 raw bytes make 25.
    ASSERT_EQ(packed23.size(), 25u);
    EXPECT_EQ(packed23[0], 23);
    EXPECT_EQ(packed23[1], 0);
    EXPECT_TRUE(std::equal(short23.begin(), short23.end(), packed23.begin() + 2));

    const std::vector<uint8_t> coded24(24, 'a');
    const std::vector<uint8_t> packed24 = Compressed(coded24);
    ASSERT_FALSE(packed24.empty());
    EXPECT_EQ(packed24[0], 24);
    // The raw form of 24 bytes would take 2 + 24 = 26, so anything below that shows that the coded
    // form was used.
    EXPECT_LT(packed24.size(), 26u) << "a run of one letter shrinks";
    EXPECT_EQ(RoundTrip(coded24), coded24);
}

TEST(CompressorArith, DecodesExactlyWhatItCodes)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> input;
    };
    std::vector<uint8_t> counting(65535);
    for (size_t i = 0; i < counting.size(); ++i)
        counting[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    const Case cases[] = {
        {"text", TextPacket(600)},
        {"noise the model cannot shrink", NoisePacket(1000, 7)},
        {"largest packet, with model restarts", counting},
        {"largest noise packet", NoisePacket(65535, 3)},
        {"every byte value", [] {
             std::vector<uint8_t> v(256 * 3);
             for (size_t i = 0; i < v.size(); ++i)
                 v[i] = static_cast<uint8_t>(255 - i % 256);
             return v;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoundTrip(c.input), c.input);
    }
    EXPECT_GT(Compressed(NoisePacket(1000, 7)).size(), 1000u) << "noise grows a little and still decodes";
    EXPECT_LT(Compressed(TextPacket(600)).size(), 300u);
}

TEST(CompressorArith, RandomPacketsOfEverySizeRoundTrip)
{
    Lcg15 random{11};
    for (int n = 0; n < 30; ++n) {
        // The sum spans 0 to 65535, the remainder 0 to 65534, and adding 1 gives 1 to 65535, so
        // neither an empty nor an oversized packet is drawn.
        size_t size = 1 + (random.Next() * 2 + (random.Next() & 1)) % 65535;
        // Only every sixth packet keeps its full range; the others are reduced to 1 to 1500 bytes.
        // Those sixths have an even n, so the large packets are all text.
        if (n % 6 != 0)
            size = 1 + size % 1500;
        std::vector<uint8_t> input = (n & 1) != 0 ? NoisePacket(size, random.Next()) : TextPacket(size);
        SCOPED_TRACE(size);
        ASSERT_EQ(RoundTrip(input), input);
    }
}

TEST(CompressorArith, CodingTwiceGivesTheSameBytes)
{
    const std::vector<uint8_t> input = TextPacket(5000);
    EXPECT_EQ(Compressed(input), Compressed(input));
    const std::vector<uint8_t> noise = NoisePacket(2000, 5);
    // The result is dropped on purpose: this call only puts different data through between the
    // codings. Each call builds its own compressor, so a difference would point to state kept
    // outside the object.
    Compressed(noise);
    EXPECT_EQ(Compressed(input), Compressed(input)) << "no state carries from one packet to the next";
}

TEST(CompressorArith, RefusesBadSizesAndShortInput)
{
    CompressorArith_Z compressor;
    std::vector<uint8_t> out(100);
    std::vector<uint8_t> packed = Compressed(TextPacket(80));
    ASSERT_FALSE(packed.empty());
    struct Case {
        const char* name;
        std::vector<uint8_t> input;
        size_t capacity;
    };
    // The first two bytes decide most cases: 10, 0 announces ten raw bytes where three follow, and
    // the packed text announces 80, one more than the capacity of 79.
    const Case cases[] = {
        {"one byte", {5}, 100},
        {"size 0", {0, 0, 1, 2}, 100},
        {"size above the capacity", packed, 79},
        {"raw form shorter than its size", {10, 0, 1, 2, 3}, 100},
        {"coded stream cut short", std::vector<uint8_t>(packed.begin(), packed.begin() + 6), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compressor.Decompress(out.data(), c.capacity, c.input.data(), c.input.size()), 0u);
    }
    // The same compressor decodes a good packet after five refusals, so a refused input must leave
    // nothing behind that spoils the next one.
    EXPECT_EQ(compressor.Decompress(out.data(), 80, packed.data(), packed.size()), 80u);

    // 65,536 is the first size that doesn't fit the two-byte field.
    std::vector<uint8_t> big(65536, 1);
    EXPECT_EQ(compressor.Compress(out.data(), out.size(), big.data(), big.size()), 0u) << "above 65,535";
    EXPECT_EQ(compressor.Compress(out.data(), out.size(), big.data(), 0), 0u);
    // 23 bytes are stored raw and need 25, but only 10 are offered.
    EXPECT_EQ(compressor.Compress(out.data(), 10, big.data(), 23), 0u) << "raw form past the capacity";
    const std::vector<uint8_t> noise = NoisePacket(500, 1);
    EXPECT_EQ(compressor.Compress(out.data(), out.size(), noise.data(), noise.size()), 0u)
        << "coded form past the capacity";
}

// The coded bytes of fixed packets are committed: a change of the model or the coder shows here.
// RIDGE_WRITE_GOLDEN=1 rewrites them after a deliberate change.
TEST(CompressorArith, CodesFixedPacketsAsCommitted)
{
    struct Case {
        const char* file;
        std::vector<uint8_t> input;
    };
    const Case cases[] = {
        {"net/compressed_text600.bin", TextPacket(600)},
        {"net/compressed_noise300.bin", NoisePacket(300, 9)},
        {"net/compressed_counting20000.bin", [] {
             std::vector<uint8_t> v(20000);
             // The largest square, 19999 x 19999, stays below 2^32, so the bytes are the same
             // whether size_t has 32 or 64 bits.
             for (size_t i = 0; i < v.size(); ++i)
                 v[i] = static_cast<uint8_t>((i * i) >> 5);
             return v;
         }()},
    };
    // Only the variable's presence counts; setting it to 0 also rewrites the files.
    const bool write = std::getenv("RIDGE_WRITE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> packed = Compressed(c.input);
        const std::string path = TestDataPath(c.file);
        if (write) {
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()),
                                                        static_cast<std::streamsize>(packed.size()));
            // After writing there is nothing to compare, so a rewriting run checks neither the
            // bytes nor the round trip.
            continue;
        }
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file.good());
        const std::vector<uint8_t> golden{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(packed, golden);
        // The committed bytes pin only the coder; this checks that the decoder still follows it.
        EXPECT_EQ(RoundTrip(c.input), c.input);
    }
}
