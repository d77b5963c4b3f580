/*
 * Drives a pool that hands out ranges of registered buffers by best fit, merges freed neighbours
 * and gives up buffers with nothing taken. Each test builds its own pool, registers buffers under
 * a class number, then takes and releases ranges and compares offsets, block counts or the text
 * description. A range is identified by its buffer and start offset, so a release passes no size.
 * The last test replays random traffic on a simple model of the same policy and compares the two
 * as it goes.
 */
#include "engine/render/PrimitiveBuffersPool_Z.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kClass = 34;

// Stand-ins for device buffers: the pool never looks behind them.
char deviceA[1];
char deviceB[1];

// Holds what Take reports. The buffer starts as null so that a refused Take, which leaves it
// untouched, can be recognised.
struct Range {
    void* buffer = nullptr;
    uint32_t offset = 0;
};

Range TakeOrFail(PrimitiveBuffersPool_Z& pool, uint32_t size)
{
    Range r;
    EXPECT_TRUE(pool.Take(kClass, size, r.buffer, r.offset)) << size;
    return r;
}

std::string Describe(const PrimitiveBuffersPool_Z& pool)
{
    std::string out;
    pool.AppendDescription(out);
    return out;
}

} // namespace

TEST(PrimitiveBuffersPool, BestFitSplitsAndReusesTheSmallestHole)
{
    PrimitiveBuffersPool_Z pool;
    pool.AddBuffer(kClass, deviceA, 65536);
    const Range a = TakeOrFail(pool, 100);
    const Range b = TakeOrFail(pool, 50);
    EXPECT_EQ(a.offset, 0u);
    EXPECT_EQ(b.offset, 100u);
    EXPECT_EQ(a.buffer, deviceA);
    ASSERT_TRUE(pool.Release(a.buffer, a.offset));
    const Range c = TakeOrFail(pool, 80);
    EXPECT_EQ(c.offset, 0u) << "the 100-byte hole fits best";
    // The 80 bytes come out of the 100-byte hole at 0 and leave 20 free at 80, so used is 80 + 50
    // = 130. The default already reads 98304 because adding the first buffer moves the class on
    // from 65536.
    EXPECT_EQ(Describe(pool), "type 34 default 98304\n"
                              "buffer 0 size 65536 used 130\n"
                              "used 0 80\nfree 80 100\nused 100 150\nfree 150 65536\n");
    EXPECT_TRUE(pool.CheckConsistency());
}

TEST(PrimitiveBuffersPool, FreeingThreeRangesInAnyOrderLeavesOneBlock)
{
    // The order decides which merges happen: 0, 1, 2 joins each range to the free block before it,
    // while 0, 2, 1 frees the middle last, which must join the blocks on both sides at once.
    const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        PrimitiveBuffersPool_Z pool;
        pool.AddBuffer(kClass, deviceA, 300);
        // Three times 100 fills the buffer exactly, so no free tail takes part in the merging.
        const Range ranges[3] = {TakeOrFail(pool, 100), TakeOrFail(pool, 100), TakeOrFail(pool, 100)};
        for (int i : order)
            ASSERT_TRUE(pool.Release(ranges[i].buffer, ranges[i].offset));
        EXPECT_EQ(pool.GetBlockCount(), 1u);
        EXPECT_TRUE(pool.CheckConsistency());
        EXPECT_NE(Describe(pool).find("free 0 300\n"), std::string::npos);
    }
}

TEST(PrimitiveBuffersPool, ARequestEqualToAFreeBlockTakesItWhole)
{
    PrimitiveBuffersPool_Z pool;
    pool.AddBuffer(kClass, deviceA, 64);
    const Range whole = TakeOrFail(pool, 64);
    // Still one block: an exact fit turns the free block into a used one and adds no empty
    // remainder.
    EXPECT_EQ(pool.GetBlockCount(), 1u);
    Range none;
    EXPECT_FALSE(pool.Take(kClass, 1, none.buffer, none.offset));
    EXPECT_EQ(none.buffer, nullptr);
    EXPECT_TRUE(pool.Release(whole.buffer, whole.offset));
}

TEST(PrimitiveBuffersPool, DefaultSizesGrowByHalfUpTo524288)
{
    PrimitiveBuffersPool_Z pool;
    // Each size is 1.5 times the one before, until 497664 * 1.5 = 746496 passes the limit and
    // 524288 is used instead.
    const uint32_t expected[] = {65536, 98304, 147456, 221184, 331776, 497664, 524288, 524288};
    // The flag decides whether an unknown class is created. With false the pool is only asked.
    EXPECT_EQ(pool.GetDefaultSize(kClass, false), 0u) << "no class yet";
    for (uint32_t size : expected) {
        EXPECT_EQ(pool.GetDefaultSize(kClass, true), size);
        // Adding a buffer is what moves the default on, whatever that buffer's own size: 16 bytes
        // still step 65536 to 98304.
        pool.AddBuffer(kClass, deviceA, 16);
    }
    EXPECT_EQ(pool.FindType(kClass, false), 0);
    EXPECT_EQ(pool.FindType(kClass + 1, false), -1);
    // Class 33 goes in front and shifts class 34 from index 0 to 1, so an index from FindType
    // holds only until another class is added.
    EXPECT_EQ(pool.FindType(kClass - 1, true), 0) << "classes stay in key order";
    EXPECT_EQ(pool.FindType(kClass, false), 1);
}

TEST(PrimitiveBuffersPool, IdleBuffersAreReleasedOnlyWhenNothingIsOut)
{
    PrimitiveBuffersPool_Z pool;
    pool.AddBuffer(kClass, deviceA, 1000);
    pool.AddBuffer(kClass, deviceB, 1000);
    // 600 of 1000 leaves 400, too little for the second 600, so the two ranges must lie in
    // different buffers.
    const Range a = TakeOrFail(pool, 600);
    const Range b = TakeOrFail(pool, 600);
    ASSERT_NE(a.buffer, b.buffer);
    void* idle = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(pool.TakeIdleBuffer(idle, size));
    ASSERT_TRUE(pool.Release(a.buffer, a.offset));
    ASSERT_TRUE(pool.TakeIdleBuffer(idle, size));
    EXPECT_EQ(idle, a.buffer);
    EXPECT_EQ(size, 1000u);
    EXPECT_EQ(pool.GetBufferCount(), 1u);
    Range c;
    EXPECT_FALSE(pool.Take(kClass, 600, c.buffer, c.offset)) << "the released buffer no longer serves";
    EXPECT_TRUE(pool.Release(b.buffer, b.offset)) << "the other buffer's ranges are still found";
    EXPECT_TRUE(pool.CheckConsistency());
}

TEST(PrimitiveBuffersPool, DoubleAndForeignFreesAreRefused)
{
    PrimitiveBuffersPool_Z pool;
    pool.AddBuffer(kClass, deviceA, 1000);
    const Range a = TakeOrFail(pool, 10);
    TakeOrFail(pool, 10);
    ASSERT_TRUE(pool.Release(a.buffer, a.offset));
    // By now 0 to 10 is free and 10 to 20 is taken. The refusals cover a start already freed, a
    // taken start named with another buffer, and an offset inside a block.
    const std::string before = Describe(pool);
    EXPECT_FALSE(pool.Release(a.buffer, a.offset));
    EXPECT_FALSE(pool.Release(deviceB, 10));
    EXPECT_FALSE(pool.Release(deviceA, 5));
    EXPECT_EQ(Describe(pool), before);
}

// Random traffic over three buffers of two classes, checked step by step against a plain
// best-fit allocator over sorted maps.
TEST(PrimitiveBuffersPool, RandomTrafficMatchesAPlainBestFitAllocator)
{
    struct Reference {
        std::map<std::pair<uintptr_t, uint32_t>, uint32_t> free;     // (buffer, start) -> size
        std::map<std::pair<uintptr_t, uint32_t>, uint32_t> used;
        // Returns 0 when nothing fits. No real hole can be confused with that, since empty holes
        // are not stored.
        uint32_t BestSize(uint32_t size) const
        {
            uint32_t best = 0;
            for (const auto& [key, length] : free)
                if (length >= size && (best == 0 || length < best))
                    best = length;
            return best;
        }
    };
    char devices[3];
    PrimitiveBuffersPool_Z pool;
    Reference reference;
    for (int i = 0; i < 3; ++i) {
        pool.AddBuffer(kClass, &devices[i], 4096u << i);
        reference.free[{reinterpret_cast<uintptr_t>(&devices[i]), 0}] = 4096u << i;
    }
    // The fixed seed repeats the same sequence on each run, so a failing step number can be
    // reproduced.
    std::mt19937 random(7);
    std::vector<Range> out;
    for (int step = 0; step < 4000; ++step) {
        if (out.empty() || random() % 100 < 55) {
            const uint32_t size = 1 + random() % 700;
            Range r;
            const bool taken = pool.Take(kClass, size, r.buffer, r.offset);
            const uint32_t best = reference.BestSize(size);
            ASSERT_EQ(taken, best != 0) << step;
            if (!taken)
                continue;
            const auto key = std::make_pair(reinterpret_cast<uintptr_t>(r.buffer), r.offset);
            const auto hole = reference.free.find(key);
            ASSERT_NE(hole, reference.free.end()) << "a range starts a free block";
            // Only the size is compared: if two holes share the smallest fitting size the pool may
            // pick either, and the model follows its choice through key.
            ASSERT_EQ(hole->second, best) << "of the smallest fitting size";
            if (best > size)
                reference.free[{key.first, key.second + size}] = best - size;
            reference.free.erase(hole);
            reference.used[key] = size;
            out.push_back(r);
        } else {
            const size_t pick = random() % out.size();
            const Range r = out[pick];
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(pick));
            ASSERT_TRUE(pool.Release(r.buffer, r.offset));
            const auto key = std::make_pair(reinterpret_cast<uintptr_t>(r.buffer), r.offset);
            uint32_t start = r.offset;
            uint32_t end = r.offset + reference.used[key];
            reference.used.erase(key);
            // The following hole is found by its start, the preceding one by a scan, because the
            // map is keyed on starts and not ends. Freeing 100 to 150 between holes 80 to 100 and
            // 150 to 200 yields 80 to 200.
            const auto next = reference.free.find({key.first, end});
            if (next != reference.free.end()) {
                end += next->second;
                reference.free.erase(next);
            }
            for (auto it = reference.free.begin(); it != reference.free.end(); ++it) {
                if (it->first.first == key.first && it->first.second + it->second == start) {
                    start = it->first.second;
                    reference.free.erase(it);
                    // The erase invalidated the iterator, so the loop must stop here; at most one
                    // hole can end at start.
                    break;
                }
            }
            reference.free[{key.first, start}] = end - start;
        }
        if (step % 97 == 0) {
            ASSERT_TRUE(pool.CheckConsistency()) << step;
        }
    }
    EXPECT_TRUE(pool.CheckConsistency());
    EXPECT_EQ(pool.GetUsedRangeCount(), reference.used.size());
    for (const Range& r : out)
        ASSERT_TRUE(pool.Release(r.buffer, r.offset));
    EXPECT_EQ(pool.GetBlockCount(), 3u) << "each buffer is one free block again";
    void* idle = nullptr;
    uint32_t size = 0;
    while (pool.TakeIdleBuffer(idle, size)) {
    }
    EXPECT_EQ(pool.GetBufferCount(), 0u);
    EXPECT_GT(pool.GetBlockPeak(), 3u);
}
