/*
 * Exercises the searches, range clear, counts and resize of a bit array on small arrays from two
 * helpers, one setting listed bits and the other setting all of them. Many of the sizes are not
 * multiples of 32, so the last word is only partly in use and an answer from beyond the count
 * would show. A search returns a bit index, or -1 when it finds nothing.
 */
#include "engine/collision/BitArray.h"

#include <gtest/gtest.h>

namespace {

// Relies on Resize handing out clear bits: only the listed ones are set afterwards.
BitArray WithBits(int32_t bitCount, std::initializer_list<int32_t> set)
{
    BitArray bits;
    bits.Resize(bitCount);
    for (int32_t i : set)
        bits.Set(i);
    return bits;
}

BitArray AllSet(int32_t bitCount)
{
    BitArray bits;
    bits.Resize(bitCount);
    for (int32_t i = 0; i < bitCount; ++i)
        bits.Set(i);
    return bits;
}

} // namespace

TEST(BitArray, EmptyArrayFindsNothing)
{
    const BitArray empty;
    EXPECT_EQ(BitArrayFindNext(0, true, empty), -1);
    EXPECT_EQ(BitArrayFindNext(0, false, empty), -1);
    EXPECT_EQ(BitArrayFindPrevSet(10, empty), -1);
    EXPECT_EQ(empty.CountSet(), 0);
    EXPECT_EQ(empty.CountSetUpTo(5), 0);
}

TEST(BitArray, SearchesStopAtTheBitCount)
{
    // Bits 40 to 63 of the second word are clear, but lie past the count.
    const BitArray full = AllSet(40);
    EXPECT_EQ(BitArrayFindNext(0, false, full), -1);
    EXPECT_EQ(BitArrayFindNext(35, false, full), -1);
    EXPECT_EQ(BitArrayFindNext(39, true, full), 39);
    EXPECT_EQ(BitArrayFindNext(40, true, full), -1);

    // Bit 32 is the lowest bit of the second word. A search from 33 has to mask it off, while one
    // from 5 has to cross a first word with nothing set.
    const BitArray onlyBit32 = WithBits(64, {32});
    EXPECT_EQ(BitArrayFindNext(33, true, onlyBit32), -1);
    EXPECT_EQ(BitArrayFindNext(32, true, onlyBit32), 32);
    EXPECT_EQ(BitArrayFindNext(0, true, onlyBit32), 32);
    EXPECT_EQ(BitArrayFindNext(5, true, onlyBit32), 32);
    EXPECT_EQ(BitArrayFindNext(32, false, onlyBit32), 33);
    // A negative start counts as 0.
    EXPECT_EQ(BitArrayFindNext(-4, false, onlyBit32), 0);
}

TEST(BitArray, FindsTheFirstClearSlotAcrossWords)
{
    BitArray bits = AllSet(100);
    bits.Clear(70);
    bits.Clear(99);
    EXPECT_EQ(BitArrayFindNext(0, false, bits), 70);
    EXPECT_EQ(BitArrayFindNext(71, false, bits), 99);
    EXPECT_EQ(BitArrayFindNext(64, false, bits), 70);
}

TEST(BitArray, FindPrevSetWalksDown)
{
    const BitArray bits = WithBits(80, {3, 40});
    EXPECT_EQ(BitArrayFindPrevSet(79, bits), 40);
    EXPECT_EQ(BitArrayFindPrevSet(40, bits), 40);
    EXPECT_EQ(BitArrayFindPrevSet(39, bits), 3);
    EXPECT_EQ(BitArrayFindPrevSet(2, bits), -1);
    // A start past the end falls back to the last bit, while a negative one finds nothing.
    EXPECT_EQ(BitArrayFindPrevSet(500, bits), 40);
    EXPECT_EQ(BitArrayFindPrevSet(-3, bits), -1);
}

TEST(BitArray, ClearRangeTouchesOnlyTheRange)
{
    BitArray bits = AllSet(100);
    // The last index comes first and both ends are included: bits 5 to 70 go, leaving 0 to 4 and
    // 71 to 99.
    ClearBitRange(70, 5, bits);
    EXPECT_EQ(bits.CountSetUpTo(4), 5);
    EXPECT_EQ(BitArrayFindNext(0, false, bits), 5);
    EXPECT_EQ(BitArrayFindNext(5, true, bits), 71);
    EXPECT_EQ(bits.CountSet(), 5 + 29);

    BitArray word = AllSet(32);
    ClearBitRange(9, 9, word);
    EXPECT_EQ(word.CountSet(), 31);
    EXPECT_FALSE(word.Test(9));
    ClearBitRange(31, 0, word);
    EXPECT_EQ(word.CountSet(), 0);

    // A range running past the count stops at it.
    BitArray tail = AllSet(40);
    ClearBitRange(1000, 38, tail);
    EXPECT_EQ(tail.CountSet(), 38);
}

TEST(BitArray, CountsUpToAnIndex)
{
    const BitArray bits = WithBits(70, {0, 31, 32, 69});
    EXPECT_EQ(bits.CountSetUpTo(-1), 0);
    EXPECT_EQ(bits.CountSetUpTo(0), 1);
    EXPECT_EQ(bits.CountSetUpTo(31), 2);
    EXPECT_EQ(bits.CountSetUpTo(32), 3);
    EXPECT_EQ(bits.CountSetUpTo(68), 3);
    EXPECT_EQ(bits.CountSet(), 4);
}

TEST(BitArray, GrowingStartsTheNewBitsClear)
{
    BitArray bits = AllSet(40);
    // Shrinking drops bits 20 to 39, which were set; growing again must not bring them back.
    bits.Resize(20);
    bits.Resize(64);
    EXPECT_EQ(bits.CountSet(), 20);
    EXPECT_EQ(BitArrayFindNext(0, false, bits), 20);
}
