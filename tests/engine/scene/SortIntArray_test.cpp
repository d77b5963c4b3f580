/*
 * Compares SortIntArray with std::sort on unsigned 32-bit values, from mixed small arrays through
 * counts of zero and one to large patterned inputs.
 */
#include "engine/scene/SortIntArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(SortIntArray, OrdersAsUnsignedNumbers)
{
    // Values on both sides of 0x80000000, which a signed comparison would put first, and a
    // duplicate 5.
    std::vector<uint32_t> values = {0xFFFFFFFFu, 5, 0x80000000u, 0, 7, 0x7FFFFFFFu, 5, 1, 3, 2, 9};
    std::vector<uint32_t> expected = values;
    std::sort(expected.begin(), expected.end());
    SortIntArray(values.data(), static_cast<int32_t>(values.size()));
    EXPECT_EQ(values, expected);
    EXPECT_EQ(values.back(), 0xFFFFFFFFu);
}

TEST(SortIntArray, CountsOfZeroAndOneChangeNothing)
{
    uint32_t one[] = {9, 3};
    // The second element is smaller, so reading past the count would swap the two.
    SortIntArray(one, 1);
    EXPECT_EQ(one[0], 9u);
    EXPECT_EQ(one[1], 3u);
    SortIntArray(one, 0);
    SortIntArray(nullptr, 0);
    EXPECT_EQ(one[0], 9u);
}

TEST(SortIntArray, SortsLargeAndHostileInputsWithinItsStack)
{
    // Inputs that push an unbalanced quicksort to deep pending ranges: sorted, reversed,
    // organ pipe, all equal, few values, and the classic median-of-middle killer pattern.
    const int32_t n = 20000;
    std::vector<std::vector<uint32_t>> inputs(6, std::vector<uint32_t>(n));
    uint32_t seed = 1;
    for (int32_t i = 0; i < n; ++i) {
        inputs[0][i] = static_cast<uint32_t>(i);
        inputs[1][i] = static_cast<uint32_t>(n - i);
        inputs[2][i] = static_cast<uint32_t>(i < n / 2 ? i : n - i);
        inputs[3][i] = 7;
        // A fixed seed gives the same sequence on each run; taking it modulo 3 leaves long runs of
        // duplicates.
        seed = seed * 214013u + 2531011u;
        inputs[4][i] = (seed >> 16) % 3;
        // Flipping the top bit moves this pattern into the upper half of the unsigned range.
        inputs[5][i] = static_cast<uint32_t>(i % 2 == 0 ? i : n + i) ^ 0x80000000u;
    }
    for (std::vector<uint32_t>& values : inputs) {
        std::vector<uint32_t> expected = values;
        std::sort(expected.begin(), expected.end());
        SortIntArray(values.data(), n);
        EXPECT_EQ(values, expected);
    }
}
