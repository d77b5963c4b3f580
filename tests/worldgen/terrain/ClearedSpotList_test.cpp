/*
 * Checks a bounded list of cleared discs: which points they cover, how the oldest makes room for a
 * new one, and that one thread can query while another adds.
 */
#include "worldgen/terrain/ClearedSpotList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(ClearedSpotList, ADiscCoversPointsWithinItsRadiusOverXAndZOnly)
{
    ClearedSpotList list;
    EXPECT_FALSE(list.Covers(0.0f, 0.0f));
    list.Add({10.0f, 500.0f, 20.0f, 1.0f});
    // The point is about 0.71 from the centre, inside the radius of 1.
    EXPECT_TRUE(list.Covers(10.5f, 20.5f)) << "the height plays no part";
    EXPECT_FALSE(list.Covers(11.0f, 20.0f)) << "the rim is outside";
    EXPECT_FALSE(list.Covers(10.0f, 21.5f));
}

TEST(ClearedSpotList, The129thSpotDropsTheOldest)
{
    ClearedSpotList list;
    // The spots stand 10 apart with radius 1, so each point asked about below can be covered by
    // one spot only.
    for (int i = 0; i < ClearedSpotList::kMaxSpots; ++i)
        list.Add({static_cast<float>(i) * 10.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(list.Count(), 128);
    EXPECT_TRUE(list.Covers(0.0f, 0.0f));
    list.Add({5000.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(list.Count(), 128);
    EXPECT_FALSE(list.Covers(0.0f, 0.0f)) << "the first spot went";
    EXPECT_TRUE(list.Covers(10.0f, 0.0f));
    EXPECT_TRUE(list.Covers(5000.0f, 0.0f));
    EXPECT_FLOAT_EQ(list.Copy().front().x, 10.0f);
}

TEST(ClearedSpotList, TheDecorThreadReadsWhileTheMainThreadAddsUnderTheLock)
{
    // The props add on the main thread while the generation thread's decor placement asks.
    ClearedSpotList list;
    std::atomic<bool> done{false};
    std::atomic<int> seen{0};
    std::thread decor([&] {
        while (!done.load())
            if (list.Covers(0.0f, 0.0f))
                seen.fetch_add(1);
    });
    // The last spot at 0 is added at i = 1800; 199 more follow, enough to push it out of 128.
    for (int i = 0; i < 2000; ++i)
        list.Add({static_cast<float>(i % 300), 0.0f, 0.0f, 0.5f});
    // The reader loops until this is set, so joining first would never return.
    done.store(true);
    decor.join();
    EXPECT_EQ(list.Count(), 128);
    EXPECT_FALSE(list.Covers(0.0f, 0.0f)) << "the spot at 0 was among the oldest";
}
