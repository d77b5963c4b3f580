/*
 * Runs the generator beside a longhand model that starts from the same sixteen words, then checks
 * how words become floats. Generators that start alike stay in step as long as each takes one word
 * per draw, and the comparisons depend on this.
 */
#include "engine/maths/WellRandom.h"

#include <gtest/gtest.h>

#include <array>

namespace {

/// WELL512a in the shape it was published: rows V0, VM1, VM2, the last row VRm1, and the
/// temperings z0, z1, z2 written as the matrices they stand for.
class ReferenceWell {
public:
    uint32_t Next()
    {
        auto mat0Neg = [](int t, uint32_t v) { return v ^ (v << t); };
        auto mat0Pos = [](int t, uint32_t v) { return v ^ (v >> t); };
        auto mat4Neg = [](int t, uint32_t b, uint32_t v) { return v ^ ((v << t) & b); };
        const uint32_t v0 = rows[i];
        const uint32_t vm1 = rows[(i + 13) % 16];
        const uint32_t vm2 = rows[(i + 9) % 16];
        // All four rows are read before any is written, because this one is overwritten below with
        // the output.
        const uint32_t z0 = rows[(i + 15) % 16];
        const uint32_t z1 = mat0Neg(16, v0) ^ mat0Neg(15, vm1);
        const uint32_t z2 = mat0Pos(11, vm2);
        const uint32_t newV1 = z1 ^ z2;
        rows[i] = newV1;
        rows[(i + 15) % 16] = mat0Neg(2, z0) ^ mat0Neg(18, z1) ^ (z2 << 28) ^ mat4Neg(5, 0xDA442D24u, newV1);
        // Adding 15 modulo 16 steps back by one without going below zero, so the word just written
        // is the next call's v0.
        i = (i + 15) % 16;
        return rows[i];
    }

private:
    std::array<uint32_t, 16> rows = WellRandom::kInitialState;
    unsigned i = 0;
};

} // namespace

TEST(WellRandom, FollowsThePublishedRecurrenceFromItsStartWords)
{
    WellRandom generator;
    ReferenceWell reference;
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(generator.Next(), reference.Next()) << "draw " << i;
}

TEST(WellRandom, FirstWordsOfEveryRun)
{
    WellRandom generator;
    // There is no seeding here, so a default generator starts every run with these words.
    EXPECT_EQ(generator.Next(), 0x2B9C003Eu);
    EXPECT_EQ(generator.Next(), 0x58972AA3u);
    EXPECT_EQ(generator.Next(), 0x49E2D7CDu);
}

TEST(WellRandom, FloatsTakeTheLow23Bits)
{
    WellRandom words;
    WellRandom units;
    WellRandom signedValues;
    for (int i = 0; i < 10000; ++i) {
        // 23 bits fit a float exactly, so the comparisons can be exact. The largest value is
        // 8388607 / 8388608, still below 1; the signed form doubles it and subtracts 1.
        const float low23 = static_cast<float>(words.Next() & 0x7FFFFFu);
        const float unit = units.Unit();
        const float signedValue = signedValues.Signed();
        ASSERT_EQ(unit, low23 / 8388608.0f);
        ASSERT_EQ(signedValue, low23 / 4194304.0f - 1.0f);
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        ASSERT_GE(signedValue, -1.0f);
        ASSERT_LT(signedValue, 1.0f);
    }
}

TEST(WellRandom, FreeFunctionsDrawFromTheSharedGenerator)
{
    // This is a copy, taken before the first shared draw. The shared generator may be at any point
    // of its sequence, and the copy then follows it draw by draw.
    WellRandom copy = SharedWellRandom();
    EXPECT_EQ(NextWellRandom(), static_cast<int32_t>(copy.Next()));
    EXPECT_EQ(RandomUnit(), copy.Unit());
    EXPECT_EQ(RandomSigned(), copy.Signed());
    const float unit = copy.Unit();
    EXPECT_FLOAT_EQ(RandomBetween(10.0f, 20.0f), 10.0f + 10.0f * unit);
}
