/*
 * Checks a growable array whose element count and spare capacity share one 32-bit header, the
 * count from bit 14 up and the spare in the low 14 bits. Spare can therefore be at most 16,383 and
 * the count at most 262,143, and several tests start right next to those limits. Fill builds an
 * array through Add, while Shape forces an exact count and spare. The tests then compare count,
 * spare and often the block address, which shows whether the elements stayed in place.
 */
#include "engine/kernel/DynArray_Z.h"

#include "tests/support/ThrowingChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Goes through Add, so the spare left behind depends on Step: 9 adds with a step of 8 leave a
// block for 16 and thus 7 spare.
template <class T, uint32_t Step>
void Fill(DynArray_Z<T, Step>& array, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        array.Add(static_cast<T>(i));
}

/// An array with exactly that count and spare, its elements 0, 1, 2...
template <class T, uint32_t Step>
void Shape(DynArray_Z<T, Step>& array, uint32_t count, uint32_t spare)
{
    array.SetCount(count + spare, false);
    // The future spare positions are written too, while they still lie inside the count.
    for (uint32_t i = 0; i < count + spare; ++i)
        array[i] = static_cast<T>(i);
    // With keep, the elements given up become spare in the same block. This works only for a spare
    // of at most 16,383; above that the block would be reallocated and the requested shape lost.
    array.SetCount(count, true);
}

} // namespace

TEST(DynArray, GrowsByItsStep)
{
    struct Case { uint32_t adds; uint32_t count; uint32_t spare; };
    // The ninth Add finds no spare and makes room for 8 more, so 16 places hold 9 elements and 7
    // spare.
    const Case step8[] = {{1, 1, 7}, {8, 8, 0}, {9, 9, 7}, {16, 16, 0}, {17, 17, 7}};
    for (const Case& c : step8) {
        SCOPED_TRACE(c.adds);
        DynArray_Z<int32_t, 8> array;
        Fill(array, c.adds);
        EXPECT_EQ(array.GetCount(), c.count);
        EXPECT_EQ(array.GetSpare(), c.spare);
        // For 9 elements and 7 spare this is 9 * 16,384 + 7 = 147,463.
        EXPECT_EQ(array.GetHeader(), (c.count << 14) | c.spare);
        for (uint32_t i = 0; i < c.adds; ++i)
            ASSERT_EQ(array[i], static_cast<int32_t>(i));
    }
    DynArray_Z<int32_t, 32> wide;
    // 33 elements need two steps of 32, which leaves 64 - 33 = 31 spare.
    Fill(wide, 33);
    EXPECT_EQ(wide.GetCount(), 33u);
    EXPECT_EQ(wide.GetSpare(), 31u);
}

TEST(DynArray, AddVariantsReturnTheNewIndex)
{
    DynArray_Z<uint64_t, 8> array;
    EXPECT_EQ(array.Add(5), 0u);
    const uint32_t zeroed = array.AddZeroed();
    EXPECT_EQ(zeroed, 1u);
    EXPECT_EQ(array[zeroed], 0u);
    EXPECT_EQ(array.AddSlot(), 2u);
    EXPECT_EQ(array.GetCount(), 3u);
}

TEST(DynArray, AddingAnElementOfTheArrayItselfSurvivesTheGrowth)
{
    DynArray_Z<int32_t, 8> array;
    // Eight elements fill the block exactly, so the next Add must reallocate while its argument
    // still refers into the old block. The value has to be saved before that block goes away.
    Fill(array, 8);
    array.Add(array[3]);
    // Inserting at 0 shifts the elements up before the new one is written. A reference read after
    // the shift would find 6 at position 7 instead of 7. The 3 added above moves from index 8 to
    // 9.
    array.Insert(array[7], 0);
    EXPECT_EQ(array[9], 3);
    EXPECT_EQ(array[0], 7);
}

TEST(DynArray, InsertMovesLaterElementsUp)
{
    struct Case { uint32_t index; int32_t expected[5]; };
    // Index 4 equals the count, so the last case is an append and is still a valid position.
    const Case cases[] = {
        {0, {9, 0, 1, 2, 3}}, {2, {0, 1, 9, 2, 3}}, {4, {0, 1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        DynArray_Z<int32_t, 8> array;
        Fill(array, 4);
        array.Insert(9, c.index);
        ASSERT_EQ(array.GetCount(), 5u);
        // Four adds left 4 spare and the insert takes one of them, without growing the block.
        EXPECT_EQ(array.GetSpare(), 3u);
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(array[i], c.expected[i]);
    }
}

TEST(DynArray, RemovingNeverShrinksUntilSpareReachesTheHeaderLimit)
{
    DynArray_Z<int32_t, 8> array;
    // No spare at the start, so after n removals the spare is n for as long as the block is kept.
    Shape(array, 20000, 0);
    array.RemoveAt(0);
    EXPECT_EQ(array[0], 1);
    // Taken after the first removal; the address must then stay the same through the whole loop.
    const int32_t* block = array.GetArray();
    // Runs 16,381 times, which with the removal above makes 16,382, one short of the largest
    // spare.
    for (uint32_t i = 1; i < 16382; ++i)
        array.RemoveAt(array.GetCount() - 1);
    EXPECT_EQ(array.GetCount(), 20000u - 16382u);
    EXPECT_EQ(array.GetSpare(), 16382u);
    EXPECT_EQ(array.GetArray(), block);

    // This removal would bring the spare to 16,383, and the block is cut to fit instead. 3,617
    // elements remain, and as element 0 was removed, each value is its index plus one, so the last
    // is 3,617.
    array.RemoveAt(array.GetCount() - 1);
    EXPECT_EQ(array.GetCount(), 20000u - 16383u);
    EXPECT_EQ(array.GetSpare(), 0u);
    EXPECT_EQ(array[0], 1);
    EXPECT_EQ(array[array.GetCount() - 1], static_cast<int32_t>(array.GetCount()));
}

TEST(DynArray, RemovingWithSpareAlreadyAtTheLimitShrinksInsteadOfWrapping)
{
    DynArray_Z<int32_t, 8> array;
    // The spare bits are all ones here. Adding one to them would carry into the count, so 9
    // elements with 16,384 spare would read back as 10 elements with none.
    Shape(array, 10, 16383);
    array.RemoveAt(9);
    EXPECT_EQ(array.GetCount(), 9u);
    EXPECT_EQ(array.GetSpare(), 0u);
    EXPECT_EQ(array[8], 8);
}

TEST(DynArray, SetCountKeepsTheBlockOnlyWhenTheSpareCanTakeTheChange)
{
    struct Case { uint32_t count, spare, n; bool keep; uint32_t newCount, newSpare; bool sameBlock; };
    // In the last two rows the new spare would be 1000 + 1000 = 2,000, which fits, and 1000 +
    // 15,990 = 16,990, which does not.
    const Case cases[] = {
        {5, 3, 0, true, 0, 8, true},            // the elements become spare
        {5, 3, 0, false, 0, 0, false},          // the block is freed
        {5, 3, 5, false, 5, 3, true},           // same count: nothing happens
        {5, 3, 7, true, 7, 1, true},            // taken from the spare
        {5, 3, 9, true, 9, 0, false},           // more than the spare: exact block
        {5, 3, 6, false, 6, 0, false},          // no keep: exact block
        {16000, 1000, 15000, true, 15000, 2000, true},
        {16000, 1000, 10, true, 10, 0, false},  // spare would pass 16,383
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << "+" << c.spare << " -> " << c.n << (c.keep ? " keep" : ""));
        DynArray_Z<int32_t, 8> array;
        Shape(array, c.count, c.spare);
        const int32_t* block = array.GetArray();
        array.SetCount(c.n, c.keep);
        EXPECT_EQ(array.GetCount(), c.newCount);
        EXPECT_EQ(array.GetSpare(), c.newSpare);
        // Only a kept block is compared: a new block may happen to get the old address, so a
        // difference cannot be demanded.
        if (c.sameBlock) {
            EXPECT_EQ(array.GetArray(), block);
        }
        if (c.newCount + c.newSpare == 0) {
            EXPECT_EQ(array.GetArray(), nullptr);
        }
        // The surviving elements are checked without regard to keep. Going from 5 to 6 without
        // keep gives a new block, yet the first 5 values are still there.
        for (uint32_t i = 0; i < std::min(c.count, c.newCount); ++i)
            ASSERT_EQ(array[i], static_cast<int32_t>(i));
    }
}

TEST(DynArray, SetCountWithFillWritesOnlyTheNewElements)
{
    DynArray_Z<int32_t, 8> array;
    Fill(array, 3);
    // Three of the 5 spare places become elements 3 to 5 and get the fill value.
    array.SetCount(6, true, -1);
    const int32_t expected[] = {0, 1, 2, -1, -1, -1};
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(array[i], expected[i]);
}

TEST(DynArray, ClearKeepsTheBlockAsSpareOnlyWhileTheHeaderCanHoldIt)
{
    struct Case { uint32_t count, spare; uint32_t newSpare; bool freed; };
    // Clearing turns the count into spare: 16,000 + 383 is exactly 16,383 and fits, while one more
    // place no longer does and the block is freed.
    const Case cases[] = {
        {5, 3, 8, false}, {16000, 383, 16383, false}, {16000, 384, 0, true}, {16000, 1000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << "+" << c.spare);
        DynArray_Z<int32_t, 8> array;
        Shape(array, c.count, c.spare);
        array.Clear();
        EXPECT_EQ(array.GetCount(), 0u);
        EXPECT_EQ(array.GetSpare(), c.newSpare);
        EXPECT_EQ(array.GetArray() == nullptr, c.freed);
    }
}

TEST(DynArray, FreeAndShrinkToFit)
{
    DynArray_Z<int32_t, 8> array;
    Shape(array, 5, 3);
    array.ShrinkToFit();
    EXPECT_EQ(array.GetHeader(), 5u << 14);
    array.Free();
    EXPECT_EQ(array.GetHeader(), 0u);
    EXPECT_EQ(array.GetArray(), nullptr);

    Shape(array, 0, 8);
    array.Free();  // an array with no elements keeps its spare block
    EXPECT_EQ(array.GetSpare(), 8u);
    EXPECT_NE(array.GetArray(), nullptr);
    // Unlike Free, this releases the block even when there are no elements.
    array.ShrinkToFit();
    EXPECT_EQ(array.GetHeader(), 0u);
    EXPECT_EQ(array.GetArray(), nullptr);
}

TEST(DynArray, ReallocKeepsTheHeaderInStepWithTheBlock)
{
    DynArray_Z<int32_t, 8> array;
    Fill(array, 5);
    // The argument is the whole capacity, not the spare: 12 places less 5 elements leave 7.
    array.Realloc(12);
    EXPECT_EQ(array.GetCount(), 5u);
    EXPECT_EQ(array.GetSpare(), 7u);
    // A capacity below the count drops the elements at the end, so the count falls to 3 with it.
    array.Realloc(3);
    EXPECT_EQ(array.GetCount(), 3u);
    EXPECT_EQ(array.GetSpare(), 0u);
    EXPECT_EQ(array[2], 2);
    array.Realloc(0);
    EXPECT_EQ(array.GetHeader(), 0u);
    EXPECT_EQ(array.GetArray(), nullptr);
}

TEST(DynArray, GetAtOrNullAnswersNullOutsideTheCount)
{
    int a = 1, b = 2;
    DynArray_Z<int*, 8> array;
    array.Add(&a);
    array.Add(&b);
    EXPECT_EQ(array.GetAtOrNull(1), &b);
    // Index 2 is inside the block, which has room for 8, but past the count.
    EXPECT_EQ(array.GetAtOrNull(2), nullptr);
    EXPECT_EQ(array.GetAtOrNull(-1), nullptr);
}

TEST(DynArray, FreeOwnedFreesEachOwnedBlock)
{
    struct Record { int32_t a, b; char* owned; };
    DynArray_Z<Record, 8> array;
    for (int i = 0; i < 3; ++i)
        array.Add({i, i, static_cast<char*>(std::malloc(16))});
    array.FreeOwned(&Record::owned);  // the sanitizer build reports a leak if one is missed
    EXPECT_EQ(array.GetHeader(), 0u);
    EXPECT_EQ(array.GetArray(), nullptr);
}

TEST(DynArray, RefusesToPassTheHeaderLimits)
{
    // A failed check must surface as a CheckFailed exception here, so that the test can go on
    // after each refusal.
    ThrowingChecks checks;
    DynArray_Z<uint8_t, 8> array;
    array.SetCount(DynArray_Z<uint8_t, 8>::kMaxCount, false);
    EXPECT_THROW(array.Add(1), CheckFailed);
    EXPECT_THROW(array.Insert(1, 0), CheckFailed);
    EXPECT_EQ(array.GetCount(), 262143u);
    EXPECT_THROW(array.SetCount(262144, true), CheckFailed);
    // This capacity would leave 16,384 spare, one more than the header can hold.
    EXPECT_THROW(array.Realloc(262143 + 16384), CheckFailed);
    EXPECT_THROW(array.Insert(1, 262144), CheckFailed);
    EXPECT_THROW(array.RemoveAt(262143), CheckFailed);
    // The refused calls must leave the count as it was.
    EXPECT_EQ(array.GetCount(), 262143u);
}
