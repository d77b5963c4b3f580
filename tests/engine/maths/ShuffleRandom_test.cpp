/*
 * Compares the shuffled random generator with a plain 64-bit model of the same recurrence, then
 * fixes how it starts, how seeds map to sequences and how draws scale to ranges. Each draw changes
 * the state, so two generators can be compared only while both have made the same draws in the
 * same order. Several tests rely on this and line up a seeded generator with a fresh one by
 * dropping one value.
 */
#include "engine/maths/ShuffleRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>

namespace {

/// The generator as written down: 64-bit products instead of Schrage's method, the table filled
/// by step number (entry j holds the state after step 40 - j).
class ReferenceShuffle {
public:
    explicit ReferenceShuffle(int64_t start)
    {
        int64_t s = start;
        for (int step = 1; step <= 40; ++step) {
            // The state stays below 2^31, so the product stays below about 3.7e13 and cannot
            // overflow 64 bits.
            s = s * 16807 % 2147483647;
            // The first eight steps only stir the state. Steps 9 to 40 fill entries 31 down to 0,
            // so the whole table is written.
            if (40 - step < 32)
                table[40 - step] = s;
        }
        state = s;
        last = table[0];
    }

    float Next()
    {
        state = state * 16807 % 2147483647;
        // The previous output picks the entry. It is below 2^31, so shifting by 26 leaves an index
        // from 0 to 31.
        const int64_t j = last >> 26;
        // The old entry must be read before the new state replaces it: the value handed out is an
        // earlier state, not the one just computed.
        last = table[j];
        table[j] = state;
        // A float keeps 24 significant bits, so the largest states round up to 2^31 and the
        // quotient becomes 1.0. The cap keeps the result below one.
        return std::min(static_cast<float>(last) / 2147483648.0f, 0.99999988f);
    }

private:
    std::array<int64_t, 32> table{};
    int64_t state = 0;
    int64_t last = 0;
};

} // namespace

TEST(ShuffleRandom, MatchesTheGeneratorWrittenPlainly)
{
    // These seeds lie between 1 and the modulus minus 1. Zero would stay zero in the reference,
    // and a negative seed would give negative remainders.
    const int32_t seeds[] = {1, 2, 12345, 2147483646};
    for (int32_t seed : seeds) {
        SCOPED_TRACE(seed);
        ShuffleRandom generator;
        generator.Seed(seed);
        ReferenceShuffle reference(seed);
        reference.Next();   // the value that seeding throws away
        for (int i = 0; i < 100000; ++i)
            ASSERT_EQ(generator.Next(), reference.Next()) << "draw " << i;
    }
}

TEST(ShuffleRandom, FirstValuesOfAFreshGenerator)
{
    ShuffleRandom generator;
    EXPECT_FLOAT_EQ(generator.Next(), 893351816.0f / 2147483648.0f);
    EXPECT_FLOAT_EQ(generator.Next(), 197493099.0f / 2147483648.0f);
    EXPECT_FLOAT_EQ(generator.Next(), 1624379149.0f / 2147483648.0f);
}

TEST(ShuffleRandom, AnyPositiveStartActsAsStateMinusOne)
{
    ShuffleRandom minusOne(-1);
    const float first = minusOne.Next();
    // A positive constructor argument is a starting state, not a seed: 1 and 7 give the same first
    // value here, whereas Seed(5) and Seed(6) differ below.
    const int32_t starts[] = {ShuffleRandom::kInitialState, 1, 7, INT_MAX};
    for (int32_t start : starts) {
        SCOPED_TRACE(start);
        EXPECT_EQ(ShuffleRandom(start).Next(), first);
    }
}

TEST(ShuffleRandom, SeedMinusOneContinuesAsIfNeverSeeded)
{
    // Seeding draws one value and drops it, so the seeded sequence is the fresh one from its second value.
    ShuffleRandom fresh;
    ShuffleRandom seeded;
    seeded.Seed(-1);
    fresh.Next();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(seeded.Next(), fresh.Next()) << "draw " << i;
}

TEST(ShuffleRandom, SeedsGivingTheSameSequence)
{
    struct Case { int32_t a; int32_t b; };
    // The sign of a seed is ignored and 0 acts as 1. INT_MIN has its own case because its negation
    // does not fit in an int32_t.
    const Case cases[] = {
        {5, -5}, {0, 1}, {0, -1}, {INT_MAX, -INT_MAX},
        {INT_MIN, 1},   // -2^31 is 1 modulo 2^31 - 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        ShuffleRandom a;
        ShuffleRandom b;
        a.Seed(c.a);
        b.Seed(c.b);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(a.Next(), b.Next()) << "draw " << i;
    }
    ShuffleRandom five;
    ShuffleRandom six;
    five.Seed(5);
    six.Seed(6);
    EXPECT_NE(five.Next(), six.Next());
}

TEST(ShuffleRandom, ValuesStayBelowOne)
{
    ShuffleRandom generator;
    for (int i = 0; i < 100000; ++i) {
        const float value = generator.Next();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, ShuffleRandom::kLargest);
    }
}

TEST(ShuffleRandom, RangeStaysWithinItsBounds)
{
    struct Case { int32_t low; int32_t high; int draws; };
    const Case cases[] = {
        {3, 3, 1000}, {0, 9, 1000000}, {-3, -1, 10000}, {INT_MIN, INT_MAX, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        ShuffleRandom generator;
        int32_t lowest = INT_MAX;
        int32_t highest = INT_MIN;
        for (int i = 0; i < c.draws; ++i) {
            const int32_t value = generator.Range(c.low, c.high);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        EXPECT_GE(lowest, c.low);
        EXPECT_LE(highest, c.high);
        // The width is taken in 64 bits, since INT_MAX - INT_MIN overflows 32. Both ends are
        // expected to turn up only in narrow ranges; 10000 draws cannot be relied on to hit the
        // ends of the full one.
        if (int64_t{c.high} - c.low < 100) {
            EXPECT_EQ(lowest, c.low);
            EXPECT_EQ(highest, c.high);
        }
    }
}

TEST(ShuffleRandom, ReversedRangeRoundsDown)
{
    // A negative product is lowered before truncation: low 5, high 3 gives 3 or 4, never 5.
    ShuffleRandom generator;
    for (int i = 0; i < 10000; ++i) {
        const int32_t value = generator.Range(5, 3);
        ASSERT_TRUE(value == 3 || value == 4) << value;
    }
}

TEST(ShuffleRandom, FreeFunctionsDrawFromTheSharedGenerator)
{
    // Reseeding makes the result independent of what earlier tests drew from the shared generator.
    InitRandomSeed(42);
    ShuffleRandom local;
    local.Seed(42);
    EXPECT_EQ(RandomF(), local.Next());
    EXPECT_EQ(RandomRange(-10, 10), local.Range(-10, 10));
    EXPECT_EQ(RandomFloatRange(2.0f, 4.0f), local.FloatRange(2.0f, 4.0f));
    EXPECT_EQ(RandomF(), local.Next());
}

TEST(ShuffleRandom, FloatRangeScalesOneDraw)
{
    ShuffleRandom a;
    ShuffleRandom b;
    for (int i = 0; i < 100; ++i) {
        const float r = b.Next();
        ASSERT_FLOAT_EQ(a.FloatRange(-2.0f, 6.0f), -2.0f + r * 8.0f);
    }
}
