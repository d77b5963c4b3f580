#include "worldgen/roads/RoadSampleMemo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <thread>

namespace {

float MemoTestHeight(int32_t x, int32_t z)
{
    return static_cast<float>(x) * 0.5f - static_cast<float>(z) * 0.25f;
}

} // namespace

TEST(RoadSampleMemo, KeepsHeightsByCellOverTheWholeGridBitForBit)
{
    RoadSampleMemo memo;
    struct Case {
        int32_t x;
        int32_t z;
        float height;
    };
    // Neighbours across page edges, both signs and the grid's corners; a negative zero and a NaN
    // read back with their own bits.
    const Case cases[] = {{0, 0, 1.5f},           {63, 0, -0.0f},         {64, 0, std::nanf("")}, {-1, 0, 3.0f},
                          {0, -1, -7.25f},        {-64, -65, 1e30f},      {32767, 32767, 2.0f},
                          {-32768, -32768, 4.0f}, {-32768, 32767, 8.0f}, {1000, -2000, -1e-30f}};
    for (const Case& c : cases)
        memo.Keep(c.x, c.z, c.height);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        float height = 0.0f;
        ASSERT_TRUE(memo.Find(c.x, c.z, height));
        EXPECT_EQ(std::bit_cast<uint32_t>(height), std::bit_cast<uint32_t>(c.height));
    }
    float height = 0.0f;
    EXPECT_FALSE(memo.Find(1, 0, height));
    EXPECT_FALSE(memo.Find(-2, 0, height));
    EXPECT_FALSE(memo.Find(5000, 5000, height));
    // The NaN whose bits mark a cell without a height cannot be kept: the cell stays without one.
    memo.Keep(2, 0, std::bit_cast<float>(-1));
    EXPECT_FALSE(memo.Find(2, 0, height));
    // Only the pages of the cells kept were made.
    EXPECT_EQ(memo.PageCount(), 9u);
}

TEST(RoadSampleMemo, ThreadsKeepingAndReadingAtOnceReadOnlyTheHeightsKept)
{
    // Two threads sample the same cells in opposite orders, each keeping what it does not find,
    // across more pages than one block makes: every height read is the one kept for its cell.
    RoadSampleMemo memo;
    constexpr int32_t kSide = 1200;
    int32_t wrong[2] = {0, 0};
    int32_t found[2] = {0, 0};
    const auto sampleAll = [&memo, &wrong, &found](int32_t thread) {
        for (int32_t k = 0; k < kSide * kSide; ++k) {
            const int32_t cell = thread == 0 ? k : kSide * kSide - 1 - k;
            const int32_t x = cell % kSide - kSide / 2;
            const int32_t z = cell / kSide - kSide / 2;
            float height = 0.0f;
            if (!memo.Find(x, z, height)) {
                memo.Keep(x, z, MemoTestHeight(x, z));
                continue;
            }
            ++found[thread];
            if (std::bit_cast<uint32_t>(height) != std::bit_cast<uint32_t>(MemoTestHeight(x, z)))
                ++wrong[thread];
        }
    };
    std::thread first(sampleAll, 0);
    std::thread second(sampleAll, 1);
    first.join();
    second.join();
    EXPECT_EQ(wrong[0] + wrong[1], 0);
    EXPECT_GT(found[0] + found[1], 0);
    for (int32_t z = -kSide / 2; z < kSide / 2; z += 7) {
        for (int32_t x = -kSide / 2; x < kSide / 2; x += 5) {
            float height = 0.0f;
            ASSERT_TRUE(memo.Find(x, z, height));
            EXPECT_EQ(height, MemoTestHeight(x, z));
        }
    }
}
