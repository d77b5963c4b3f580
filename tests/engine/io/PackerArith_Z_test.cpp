/*
 * Checks the arithmetic coder's Pack and Unpack by round trips, by fixed packed bytes, and against
 * a slow packer and unpacker written here that move one bit at a time. The block they share is two
 * little-endian 32-bit numbers, the block's total size and the unpacked size, then the coded bits
 * from byte 8, then one closing byte. The slow pair drives the model classes directly and does its
 * own interval arithmetic, so a slip in the coder's many-bit steps shows up as a difference.
 * Refused input must leave the job's data as it was.
 */
#include "engine/io/ModelOrder0C.h"
#include "engine/io/ModelOrder1C.h"
#include "engine/io/PackerArith_Z.h"
#include "tests/support/SampleBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

uint32_t ArithReadLe32(const uint8_t* p)
{
    // Each byte is widened before its shift, since a plain int shifted by 24 would overflow for a
    // top byte of 0x80 or more. The caller must have four readable bytes at p.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

std::vector<uint8_t> ArithAllByteValues(int rounds)
{
    std::vector<uint8_t> bytes;
    for (int r = 0; r < rounds; ++r) {
        // Even rounds count up and odd rounds down, so three rounds give 768 bytes with a doubled
        // value at each turn: 255, 255 and then 0, 0.
        for (int v = 0; v < 256; ++v)
            bytes.push_back(static_cast<uint8_t>(r % 2 ? 255 - v : v));
    }
    return bytes;
}

std::vector<uint8_t> PackedByArithCoder(int32_t kind, const std::vector<uint8_t>& input, bool fastLoops = true)
{
    PackerArith_Z::Job job{kind, {}, fastLoops};
    // A refusal is recorded but does not stop the caller, which then gets whatever data the job
    // holds.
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
    // Byte 254 has cases of its own because symbol 254 is the escape outside the uniform table, so
    // the byte itself can be coded only through that table.
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {'A'}},
        {"byte 254 alone", {254}},
        {"all byte values", ArithAllByteValues(3)},
        {"only 254", std::vector<uint8_t>(1000, 254)},
        {"zeros", std::vector<uint8_t>(20000, 0)},
        {"text", TextBytes(60000, 8)},
        {"random", RandomBytes(30000, 21)},
    };
    for (int32_t kind : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", model " << kind);
            const std::vector<uint8_t> block = PackedByArithCoder(kind, c.input);
            // Eight header bytes and the closing byte make 9 the least size. Stopping here keeps
            // the two header reads below inside the block.
            ASSERT_GE(block.size(), 9u);
            EXPECT_EQ(ArithReadLe32(block.data()), block.size());
            EXPECT_EQ(ArithReadLe32(block.data() + 4), c.input.size());
            // The job starts with stale bytes, so Unpack has to replace them and not append to
            // them, even when the result is empty.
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
    // The first number counts the whole block: 0x13 is 19, for 8 header bytes, 10 coded bytes and
    // the closing zero. The second, 0x0B, is the 11 letters.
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
        EXPECT_EQ(PackedByArithCoder(c.kind, std::vector<uint8_t>(c.input.begin(), c.input.end())), c.block);
    }
}

TEST(ArithPacker, PacksRepetitiveDataSmall)
{
    const std::vector<uint8_t> text = TextBytes(100000, 2);
    EXPECT_LT(PackedByArithCoder(1, text).size(), PackedByArithCoder(0, text).size());
    EXPECT_LT(PackedByArithCoder(0, text).size(), text.size() * 7 / 10);
    // The limit includes the 9 bytes of header and closing zero, which leaves fewer than 55 for
    // the codes of 100000 zeros.
    EXPECT_LT(PackedByArithCoder(1, std::vector<uint8_t>(100000, 0)).size(), 64u);
}

// The block's last byte and anything behind the total are never needed by the decoder.
TEST(ArithPacker, ReadsOnlyTheTotalsBytes)
{
    const std::vector<uint8_t> input = TextBytes(5000, 6);
    std::vector<uint8_t> block = PackedByArithCoder(1, input);
    block.back() = 0xA5;
    // The size passed to Unpack is now three more than the total in the header, and such a block
    // must still be accepted.
    block.insert(block.end(), {0xFF, 0xFF, 0xFF});
    PackerArith_Z::Job job{1, {}};
    ASSERT_TRUE(PackerArith_Z::Unpack(job, block.data(), block.size()));
    EXPECT_EQ(job.data, input);
}

TEST(ArithPacker, RefusesUnknownModelKinds)
{
    const uint8_t input[] = {1, 2, 3};
    // Kind 2 lies just above the known kinds and -1 just below them. The marker byte 9 shows that
    // neither refusal touched the data.
    PackerArith_Z::Job job{2, {9}};
    EXPECT_FALSE(PackerArith_Z::Pack(job, input, sizeof input));
    EXPECT_EQ(job.data, std::vector<uint8_t>{9});
    const std::vector<uint8_t> block = PackedByArithCoder(1, {1, 2, 3});
    job.modelKind = -1;
    EXPECT_FALSE(PackerArith_Z::Unpack(job, block.data(), block.size()));
    EXPECT_EQ(job.data, std::vector<uint8_t>{9});
}

TEST(ArithPacker, RefusesCorruptBlocks)
{
    const std::vector<uint8_t> good = PackedByArithCoder(1, TextBytes(2000, 4));
    // The header still names the full size, one more than the bytes that are left.
    std::vector<uint8_t> totalPastBlock = good;
    totalPastBlock.pop_back();
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
    };
    // The size bytes 01 00 00 01 read as 16777217, one above 2 to the 24th. E8 03 reads as 1000,
    // so the end symbol comes long before enough bytes are out.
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
        // The marker byte 7 must survive even the last two cases, which are refused only for what
        // their coded bits decode to.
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
        const std::vector<uint8_t> good = PackedByArithCoder(kind, input);
        for (size_t at = 0; at < good.size(); ++at) {
            std::vector<uint8_t> block = good;
            // Flips four bits of the byte. The loop starts at 0, so the two header numbers are
            // damaged in their turn as well.
            block[at] ^= 0x5A;
            PackerArith_Z::Job job{kind, {}};
            if (PackerArith_Z::Unpack(job, block.data(), block.size())) {
                // Compared with the block's own size field and not with input.size(), because
                // damage at bytes 4 to 7 changes the size asked for.
                EXPECT_EQ(job.data.size(), ArithReadLe32(block.data() + 4));
            }
        }
    }
}

namespace {

// A fresh model of the kind (0: order 0, 1: order 1), reset.
std::unique_ptr<ModelI> MakeReferenceModel(int32_t kind)
{
    std::unique_ptr<ModelI> model;
    if (kind == 0)
        model = std::make_unique<ModelOrder0C>();
    else
        model = std::make_unique<ModelOrder1C>();
    model->Reset();
    return model;
}

// The coder's rules applied one bit at a time, as the format states them (bytes past the stream read
// as 0): Unpack applies them many bits at once and must agree on any stream, damaged ones included.
bool ReferenceUnpack(int32_t kind, const std::vector<uint8_t>& block, std::vector<uint8_t>& out)
{
    // The header is taken as it stands: total must not exceed block.size(), or nextBit would read
    // past the block. The test below damages bytes from 8 on only, which keeps this true.
    const uint32_t total = ArithReadLe32(block.data());
    const uint32_t unpacked = ArithReadLe32(block.data() + 4);
    std::unique_ptr<ModelI> model = MakeReferenceModel(kind);
    size_t bit = 0;
    auto nextBit = [&]() -> uint32_t {
        // Bits come highest first from byte 8 on: bit 0 is 0x80 of byte 8 and bit 9 is 0x40 of
        // byte 9.
        const size_t byte = 8 + bit / 8;
        const uint32_t value = byte < total ? (block[byte] >> (7 - bit % 8)) & 1 : 0;
        ++bit;
        return value;
    };
    // low and high are the inclusive ends of a 31-bit interval, and code is the 31-bit window of
    // the stream that is placed in it. With 31 bits a doubling still fits: 2 * 0x7FFFFFFF + 1 is
    // 0xFFFFFFFF.
    uint32_t low = 0;
    uint32_t high = 0x7FFFFFFF;
    uint32_t code = 0;
    for (int i = 0; i < 31; ++i)
        code = 2 * code + nextBit();
    out.clear();
    while (out.size() < unpacked) {
        // The division drops a remainder, so the top of the interval may belong to no symbol. With
        // the full interval and a scale of 257, unit is 8355967 and the highest 129 codes give a
        // target of 257, which is refused.
        const uint32_t unit = (high - low + 1) / model->GetScale();
        const uint32_t target = (code - low) / unit;
        if (target >= model->GetScale())
            return false;
        // Read before the lookup, so that it speaks of the table the target was scaled for.
        const bool uniform = model->IsUniform();
        ArithRange range;
        const int symbol = model->DecodeLookup(target, range);
        const bool escape = symbol == 254 && !uniform;
        if (symbol < 256 && !escape) {
            out.push_back(static_cast<uint8_t>(symbol));
            // Leaves before the interval is narrowed, so the last byte costs no further bits and
            // the packer's tail is never decoded.
            if (out.size() == unpacked)
                break;
        }
        // high is set first because both new ends are measured from the old low. With scale 4 and
        // the range 1 to 2, the full interval becomes 0x20000000 to 0x3FFFFFFF.
        high = low + unit * range.high - 1;
        low = low + unit * range.low;
        // While the interval lies in one half, its top bit is settled and shifted out, and a new
        // bit enters code. The interval 0x20000000 to 0x3FFFFFFF loses a 0 and then a 1 and is
        // full again.
        for (;;) {
            if (high < 0x40000000u) {
                low = 2 * low;
                high = 2 * high + 1;
                code = 2 * code + nextBit();
            } else if (low >= 0x40000000u) {
                low = 2 * low - 0x80000000u;
                high = 2 * high - 0x7FFFFFFFu;
                code = 2 * code - 0x80000000u + nextBit();
            } else {
                break;
            }
        }
        // The interval now spans the middle, and while it keeps to the two middle quarters these
        // are stretched to full width. low stays below 0x40000000 and high at or above it, so the
        // loop before need not run again, and the interval ends wider than 0x20000000.
        while (low >= 0x20000000u && high < 0x60000000u) {
            low = 2 * low - 0x40000000u;
            high = 2 * high - 0x3FFFFFFFu;
            code = 2 * code - 0x40000000u + nextBit();
        }
        // An escape yields no byte, so the model is not updated and the next pass decodes the byte
        // itself.
        if (escape)
            continue;
        model->Update(symbol);
        if (symbol == 256)
            return false;
    }
    return true;
}

} // namespace

// Both builds of the coder's loops (the one for any processor and the one picked where the processor
// has the newer instructions) must agree with the rules.
TEST(ArithPacker, DecodesDamagedStreamsAsTheOneBitRulesDo)
{
    for (int32_t kind : {0, 1}) {
        for (const std::vector<uint8_t>& input : {TextBytes(800, 9), RandomBytes(300, 3)}) {
            const std::vector<uint8_t> good = PackedByArithCoder(kind, input);
            // Starts behind the header, which ReferenceUnpack relies on. Every third byte is
            // changed, once in its lowest bit and once in all eight.
            for (size_t at = 8; at < good.size(); at += 3) {
                for (uint8_t flip : {0x01, 0xFF}) {
                    std::vector<uint8_t> block = good;
                    block[at] ^= flip;
                    std::vector<uint8_t> expected;
                    const bool decodes = ReferenceUnpack(kind, block, expected);
                    for (bool fastLoops : {true, false}) {
                        SCOPED_TRACE(testing::Message() << "model " << kind << ", byte " << at << " ^ " << int{flip}
                                                        << (fastLoops ? ", fast loops" : ", portable loops"));
                        PackerArith_Z::Job job{kind, {}, fastLoops};
                        ASSERT_EQ(PackerArith_Z::Unpack(job, block.data(), block.size()), decodes);
                        // After a refusal expected may hold the bytes decoded so far, so contents
                        // are compared only on success.
                        if (decodes) {
                            EXPECT_TRUE(job.data == expected);
                        }
                    }
                }
            }
        }
    }
}

namespace {

// The coder's rules applied one bit at a time, pending underflow bits held back until a settled bit
// decides them, as the format states them: Pack puts the pending bits out at once and lets a carry
// decide them later, and must agree bit for bit, the last bits of a block included.
std::vector<uint8_t> ReferencePack(int32_t kind, const std::vector<uint8_t>& input)
{
    std::unique_ptr<ModelI> model = MakeReferenceModel(kind);
    std::vector<uint8_t> coded;
    uint32_t bits = 0;
    uint32_t filled = 0;
    auto put = [&](uint32_t bit) {
        bits = bits << 1 | bit;
        if (++filled == 8) {
            coded.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            filled = 0;
        }
    };
    uint32_t low = 0;
    uint32_t high = 0x7FFFFFFF;
    uint32_t pending = 0;
    // Pending bits are the opposite of the bit that settles them: with two pending, a 0 puts out 0
    // 1 1 and a 1 puts out 1 0 0.
    auto putDecided = [&](uint32_t bit) {
        put(bit);
        for (; pending > 0; --pending)
            put(bit ^ 1);
    };
    auto encode = [&](int byte) {
        LookupStatus status;
        // On an escape this pass codes the escape's range and the next one looks the same byte up
        // again. The model is updated once, after the byte, in step with ReferenceUnpack.
        do {
            ArithRange range;
            status = model->EncodeLookup(byte, range);
            const uint32_t unit = (high - low + 1) / range.scale;
            high = low + unit * range.high - 1;
            low = low + unit * range.low;
            for (;;) {
                if (high < 0x40000000u) {
                    putDecided(0);
                    low = 2 * low;
                    high = 2 * high + 1;
                } else if (low >= 0x40000000u) {
                    putDecided(1);
                    low = 2 * low - 0x80000000u;
                    high = 2 * high - 0x7FFFFFFFu;
                } else {
                    break;
                }
            }
            while (low >= 0x20000000u && high < 0x60000000u) {
                ++pending;
                low = 2 * low - 0x40000000u;
                high = 2 * high - 0x3FFFFFFFu;
            }
        } while (status == LookupStatus::Escape);
        model->Update(byte);
    };
    for (uint8_t byte : input)
        encode(byte);
    // Codes zero bytes behind the input, at least one, until a whole byte has come out. The
    // header's size does not count them, so unpacking ends before them.
    const size_t before = coded.size();
    while (coded.size() == before)
        encode(0);
    // Either ending, followed by zeros, names a value inside the interval: 1 gives 0x40000000, and
    // 0 then 1 gives 0x20000000. Pending bits after the 1 are zeros, which the padding and the
    // zeros read past the end supply. After the 0 they are ones and must be written.
    if (low >= 0x20000000u) {
        put(1);
    } else {
        put(0);
        for (uint32_t i = 0; i <= pending; ++i)
            put(1);
    }
    while (filled != 0)
        put(0);
    // Room for the header, filled in last because the total counts these 8 bytes, the coded bytes
    // and the closing zero.
    std::vector<uint8_t> block(8);
    block.insert(block.end(), coded.begin(), coded.end());
    block.push_back(0);
    const uint32_t total = static_cast<uint32_t>(block.size());
    const uint32_t size = static_cast<uint32_t>(input.size());
    for (int i = 0; i < 4; ++i) {
        block[i] = static_cast<uint8_t>(total >> (8 * i));
        block[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    return block;
}

} // namespace

// Many short blocks: their ends fall at every place in the coder's words, with and without pending
// bits, and skewed counts make long runs of pending bits and carries across words.
TEST(ArithPacker, PacksAsTheOneBitRulesDo)
{
    for (int32_t kind : {0, 1}) {
        for (bool fastLoops : {true, false}) {
            for (uint32_t seed = 1; seed <= 40; ++seed) {
                // Lengths run from 7 to 280 bytes. Values that are not multiples of 8 become one
                // letter chosen by the seed, 'b' for seed 1.
                std::vector<uint8_t> input = RandomBytes(seed * 7, seed);
                for (size_t i = 0; i < input.size(); ++i) {
                    // Mostly one byte value, some others: counts far apart.
                    if (input[i] % 8 != 0)
                        input[i] = static_cast<uint8_t>('a' + seed % 3);
                }
                SCOPED_TRACE(testing::Message() << "model " << kind << ", seed " << seed
                                                << (fastLoops ? ", fast loops" : ", portable loops"));
                EXPECT_EQ(PackedByArithCoder(kind, input, fastLoops), ReferencePack(kind, input));
            }
            const std::vector<uint8_t> text = TextBytes(2000, 4);
            EXPECT_EQ(PackedByArithCoder(kind, text, fastLoops), ReferencePack(kind, text));
        }
    }
}
