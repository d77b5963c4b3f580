#include "worldgen/roads/RoadOpenList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <vector>

namespace {

/// Pops everything left and checks it against a binary heap holding the same entries.
void ExpectSameOrder(RoadOpenList& list, std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<uint64_t>>& reference)
{
    uint64_t entry = 0;
    while (!reference.empty()) {
        ASSERT_TRUE(list.Pop(entry));
        ASSERT_EQ(entry, reference.top());
        reference.pop();
    }
    EXPECT_FALSE(list.Pop(entry));
    EXPECT_TRUE(list.Empty());
}

} // namespace

TEST(RoadOpenList, PopsInAscendingOrderEvenBelowTheLastMinimum)
{
    // Pushes mixed with pops, keys often below what was last popped (a search restarting its cost
    // in a source cell), duplicates and ties in the high half broken by the low half.
    std::mt19937_64 random(73);
    RoadOpenList list;
    std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<uint64_t>> reference;
    uint64_t floor = 0;
    for (int32_t step = 0; step < 20000; ++step) {
        const uint64_t draw = random();
        if (draw % 3 != 0 || reference.empty()) {
            const uint64_t key = draw % 5 == 0 ? floor / 2 : floor + (draw >> 40);
            const uint64_t entry = (key & ~uint64_t{0xFF}) | (draw & 0x3);
            list.Push(entry);
            reference.push(entry);
            if (draw % 7 == 0) {
                list.Push(entry);
                reference.push(entry);
            }
        } else {
            uint64_t entry = 0;
            ASSERT_TRUE(list.Pop(entry));
            ASSERT_EQ(entry, reference.top());
            reference.pop();
            floor = entry;
        }
    }
    ExpectSameOrder(list, reference);
}

TEST(RoadOpenList, StartsAfreshAfterClear)
{
    RoadOpenList list;
    list.Push(500);
    list.Push(900);
    uint64_t entry = 0;
    ASSERT_TRUE(list.Pop(entry));
    EXPECT_EQ(entry, 500u);
    list.Push(3);
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(list.Pop(entry));
    // Entries far below the minimum popped before the clear go to the buckets again.
    std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<uint64_t>> reference;
    for (const uint64_t e : {uint64_t{7}, uint64_t{2}, ~uint64_t{0}, uint64_t{7}, uint64_t{0}}) {
        list.Push(e);
        reference.push(e);
    }
    ExpectSameOrder(list, reference);
}

TEST(RoadOpenList, EntriesThatAreNoLongerLiveAreSkippedWithoutChangingTheOrderOfTheRest)
{
    // Odd entries stand for ones that went out of date while they waited: the live ones must
    // still come out in ascending order, interleaved with fresh pushes, and none may be lost.
    std::mt19937_64 random(29);
    RoadOpenList list;
    std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<uint64_t>> reference;
    const auto live = [](uint64_t entry) { return (entry & 1) == 0; };
    uint64_t floor = 0;
    for (int32_t step = 0; step < 20000; ++step) {
        const uint64_t draw = random();
        if (draw % 3 != 0 || reference.empty()) {
            const uint64_t entry = floor + (draw >> 36);
            list.Push(entry);
            if (live(entry))
                reference.push(entry);
            continue;
        }
        uint64_t entry = 0;
        do {
            ASSERT_TRUE(list.Pop(entry, live));
        } while (!live(entry));
        ASSERT_EQ(entry, reference.top());
        reference.pop();
        floor = entry;
    }
    uint64_t entry = 0;
    while (list.Pop(entry, live)) {
        if (!live(entry))
            continue;
        ASSERT_FALSE(reference.empty());
        ASSERT_EQ(entry, reference.top());
        reference.pop();
    }
    EXPECT_TRUE(reference.empty());
    EXPECT_TRUE(list.Empty());
}

TEST(RoadOpenList, PushesAmongAFewEntriesJustAboveTheMinimumKeepTheOrder)
{
    // A band of entries just above the first minimum, of sizes about the most a bucket is sorted
    // with; after each pop, new entries land inside the band, on its highest and lowest entries,
    // on what was just popped, and below it.
    for (const uint64_t size : {uint64_t{1}, uint64_t{2}, uint64_t{15}, uint64_t{16}, uint64_t{17}, uint64_t{31},
                                uint64_t{32}, uint64_t{33}, uint64_t{64}, uint64_t{65}, uint64_t{200}}) {
        SCOPED_TRACE(size);
        std::mt19937_64 random(size);
        RoadOpenList list;
        std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<uint64_t>> reference;
        const auto push = [&list, &reference](uint64_t entry) {
            list.Push(entry);
            reference.push(entry);
        };
        constexpr uint64_t kBase = uint64_t{0x4000} << 32;
        push(kBase);
        push(kBase << 1);
        for (uint64_t i = 0; i < size; ++i)
            push(kBase + 0x100 + random() % (4 * size));
        const uint64_t highest = kBase + 0x100 + 4 * size - 1;
        push(highest);
        for (int32_t round = 0; round < 60 && !reference.empty(); ++round) {
            uint64_t entry = 0;
            ASSERT_TRUE(list.Pop(entry));
            ASSERT_EQ(entry, reference.top());
            reference.pop();
            const uint64_t draw = random();
            switch (draw % 5) {
            case 0: push(entry); break;
            case 1: push(highest); break;
            case 2: push(entry + draw % (highest - entry + 2)); break;
            case 3: push(entry - draw % 3); break;
            default: push(reference.empty() ? entry : reference.top()); break;
            }
        }
        ExpectSameOrder(list, reference);
    }
}

TEST(RoadOpenList, AFewEntriesOfOneBucketComeOutInUnsignedOrderWhateverTheirCount)
{
    // Every count a bucket is sorted with rather than split, the entries' top bit set as a search's
    // keys have it (an order taken as signed would put them first), duplicates among them.
    std::mt19937_64 random(29);
    for (int32_t count = 1; count <= 32; ++count) {
        RoadOpenList list;
        std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<uint64_t>> reference;
        for (int32_t k = 0; k < count; ++k) {
            const uint64_t draw = random();
            const uint64_t entry = k % 5 == 4 ? reference.top() : (uint64_t{1} << 63) | (draw >> (draw % 40));
            list.Push(entry);
            reference.push(entry);
        }
        SCOPED_TRACE(count);
        ExpectSameOrder(list, reference);
    }
}
