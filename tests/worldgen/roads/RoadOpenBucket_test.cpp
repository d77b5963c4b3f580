/*
 * Checks a growing array of 64-bit entries: order is kept as it grows, emptying it keeps its
 * memory, and a swap trades everything.
 */
#include "worldgen/roads/RoadOpenBucket.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<uint64_t> Contents(RoadOpenBucket& bucket)
{
    return {bucket.begin(), bucket.end()};
}

} // namespace

TEST(RoadOpenBucket, AppendsKeepTheirOrderAcrossEveryGrowth)
{
    RoadOpenBucket bucket;
    std::vector<uint64_t> expected;
    for (uint64_t k = 0; k < 1000; ++k) {
        // The product wraps modulo 2^64, which scatters the values so that a misplaced entry would
        // show.
        const uint64_t entry = (k * 0x9E3779B97F4A7C15ull) ^ (k << 7);
        bucket.Append(entry);
        expected.push_back(entry);
    }
    EXPECT_EQ(bucket.Size(), expected.size());
    EXPECT_EQ(bucket.Back(), expected.back());
    EXPECT_EQ(Contents(bucket), expected);
}

TEST(RoadOpenBucket, ShrinkPopAndClearKeepTheFrontAndTheRoom)
{
    RoadOpenBucket bucket;
    for (uint64_t k = 1; k <= 40; ++k)
        bucket.Append(k);
    // Keeps the first ten entries; the pop then removes the 10.
    bucket.Shrink(10);
    bucket.PopBack();
    EXPECT_EQ(Contents(bucket), (std::vector<uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const uint64_t* room = bucket.begin();
    bucket.Clear();
    EXPECT_TRUE(bucket.Empty());
    bucket.Append(77);
    // An unchanged address shows that the memory was reused.
    EXPECT_EQ(bucket.begin(), room);
    EXPECT_EQ(Contents(bucket), std::vector<uint64_t>{77});
}

TEST(RoadOpenBucket, SwapTradesEntriesAndRoom)
{
    RoadOpenBucket a;
    RoadOpenBucket b;
    a.Append(1);
    a.Append(2);
    b.Append(3);
    a.Swap(b);
    EXPECT_EQ(Contents(a), std::vector<uint64_t>{3});
    EXPECT_EQ(Contents(b), (std::vector<uint64_t>{1, 2}));
    // Appending after the swap checks that size and room moved together.
    b.Append(4);
    EXPECT_EQ(Contents(b), (std::vector<uint64_t>{1, 2, 4}));
}
