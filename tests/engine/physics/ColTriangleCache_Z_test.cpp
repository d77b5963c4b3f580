/*
 * Tests a cache of cells keyed by x, z and level, each holding a chain of blocks. A hashed slot
 * table leads to an entry, and the entry to its first block; entries and blocks come from fixed
 * pools of 1024, with -1 ending every list. Insert takes the number of blocks first, then the
 * cell, and evicts older cells when a slot, the blocks or the entries run out. A successful Find
 * also makes its cell the most recent, so the lookups in these tests change what is evicted next.
 */
#include "engine/physics/ColTriangleCache_Z.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Follows next from the entry's first block until -1, so an entry without blocks has length 0.
int32_t ChainLength(const ColTriangleCache_Z& cache, const ColTriangleCache_Z::Entry& entry)
{
    int32_t n = 0;
    for (int32_t b = entry.firstBlock; b != -1; b = cache.BlockAt(b).next)
        ++n;
    return n;
}

class ColTriangleCacheTest : public ::testing::Test {
protected:
    ColTriangleCacheTest() { cache.Reset(); }
    ColTriangleCache_Z cache;
};

} // namespace

TEST_F(ColTriangleCacheTest, ResetLeavesEverySlotEmptyAndEveryBlockAndEntryFree)
{
    EXPECT_EQ(cache.SlotValue(12345), ColTriangleCache_Z::kEmptySlot);
    EXPECT_EQ(cache.FreeBlocks(), 1024u);
    EXPECT_EQ(cache.FreeBlockHead(), 0);
    EXPECT_EQ(cache.BlockAt(0).next, 1);
    EXPECT_EQ(cache.BlockAt(1023).next, -1);
    EXPECT_EQ(cache.EntryAt(5).firstBlock, -1);
    // Free entries are chained through the same older field that orders the used ones: 5 leads to
    // 6, and the last, 1023, to -1.
    EXPECT_EQ(cache.EntryAt(5).older, 6);
    EXPECT_EQ(cache.EntryAt(1023).older, -1);
    EXPECT_EQ(cache.FreeEntryHead(), 0);
    EXPECT_EQ(cache.MostRecent(), -1);
    EXPECT_EQ(cache.LeastRecent(), -1);
    EXPECT_EQ(cache.LastIndex(), 1023);
    const ColTriangleCache_Z::Block* storage = &cache.BlockAt(0);
    cache.Insert(3, 0, 0, 0);
    cache.Reset();
    // Reset must reuse the block storage: the address of block 0 stays the same while the inserted
    // cell's three blocks return to the free list.
    EXPECT_EQ(&cache.BlockAt(0), storage);
    EXPECT_EQ(cache.FreeBlocks(), 1024u);
}

TEST_F(ColTriangleCacheTest, SlotsStirBitsSixToElevenOfZAndSeparateTheLevels)
{
    EXPECT_EQ(ColTriangleCache_Z::Slot(3, 0, 0), 3u);
    EXPECT_EQ(ColTriangleCache_Z::Slot(0, 1, 0), 64u);
    // z = 64 has bit 6 set, which comes back as 1 in the low bits: 4096 + 1 = 4097, already below
    // 8192.
    EXPECT_EQ(ColTriangleCache_Z::Slot(0, 64, 0), (64u * 64u + 1u) & 8191u);
    // Each level has its own range of 8192 slots, so level 2 starts at 16384 and cells of
    // different levels never share a slot.
    EXPECT_EQ(ColTriangleCache_Z::Slot(3, 0, 2), 3u + 16384u);
    // z = -1 as an unsigned word: every bit set.
    EXPECT_EQ(ColTriangleCache_Z::Slot(0, -1, 0), (0xFFFFFFFFu * 64u + 63u) & 8191u);
}

TEST_F(ColTriangleCacheTest, InsertedCellsAreFoundWithTheirChainAndLeaveTheUseListInOrder)
{
    ColTriangleCache_Z::Entry* a = cache.Insert(8, 4, 8, 0);
    ColTriangleCache_Z::Entry* b = cache.Insert(2, 8, 8, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ChainLength(cache, *a), 8);
    EXPECT_EQ(ChainLength(cache, *b), 2);
    // 1024 blocks less the 8 and the 2 just chained.
    EXPECT_EQ(cache.FreeBlocks(), 1014u);
    EXPECT_EQ(a->stamp, ColTriangleCache_Z::kNoStamp);
    EXPECT_EQ(cache.LeastRecent(), 0);
    EXPECT_EQ(cache.MostRecent(), 1);
    // The lookup itself moves entry 0 to the front, which swaps the two ends of the use list
    // checked next.
    EXPECT_EQ(cache.Find(4, 8, 0), a);
    EXPECT_EQ(cache.MostRecent(), 0);
    EXPECT_EQ(cache.LeastRecent(), 1);
    EXPECT_EQ(cache.Find(4, 8, 1), nullptr);  // another level: an empty slot
}

TEST_F(ColTriangleCacheTest, ACellTakingAnOccupiedSlotEvictsTheOldOne)
{
    // (0, 0) and (8192, 0) share slot 0.
    cache.Insert(4, 0, 0, 0);
    cache.Insert(4, 8192, 0, 0);
    EXPECT_EQ(cache.Find(0, 0, 0), nullptr);
    EXPECT_EQ(cache.Stats().lookupCollisions, 1u);
    EXPECT_NE(cache.Find(8192, 0, 0), nullptr);
    // The evicted cell's four blocks went back to the pool, so only the new cell's four are in
    // use. Losing a slot this way counts as a lookup collision and not as an entry eviction.
    EXPECT_EQ(cache.FreeBlocks(), 1020u);
    EXPECT_EQ(cache.Stats().entryEvictions, 0u);
}

TEST_F(ColTriangleCacheTest, RunningOutOfBlocksEvictsTheLeastRecentlyUsedCells)
{
    // 128 cells of 8 blocks fill the cache; the first one found again stays.
    for (int32_t i = 0; i < 128; ++i)
        ASSERT_NE(cache.Insert(8, 4 * i, 0, 0), nullptr);
    EXPECT_EQ(cache.FreeBlocks(), 0u);
    // Makes the first cell the most recent, which leaves the cell at x = 4 as the next to go.
    ASSERT_NE(cache.Find(0, 0, 0), nullptr);
    // x = 1 hashes to slot 1, which no multiple of 4 up to 508 uses, so lack of blocks is the only
    // cause of the eviction.
    ColTriangleCache_Z::Entry* e = cache.Insert(8, 1, 0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ChainLength(cache, *e), 8);
    // Counts missing blocks, not evicted cells: 8 were wanted and none were free.
    EXPECT_EQ(cache.Stats().blockShortfall, 8u);
    EXPECT_EQ(cache.Find(4, 0, 0), nullptr);
    EXPECT_NE(cache.Find(0, 0, 0), nullptr);
    EXPECT_NE(cache.Find(8, 0, 0), nullptr);
}

TEST_F(ColTriangleCacheTest, RunningOutOfEntriesEvictsTheLeastRecentlyUsedCell)
{
    // With one block each, the 1024 cells use up entries and blocks together. Evicting a single
    // cell gives back one of each, just enough for the cell at x = 2000, so the cell at x = 1
    // survives.
    for (int32_t i = 0; i < 1024; ++i)
        ASSERT_NE(cache.Insert(1, i, 0, 1), nullptr);
    ASSERT_NE(cache.Insert(1, 2000, 0, 1), nullptr);
    EXPECT_EQ(cache.Stats().entryEvictions, 1u);
    EXPECT_EQ(cache.Find(0, 0, 1), nullptr);
    EXPECT_NE(cache.Find(1, 0, 1), nullptr);
}

TEST_F(ColTriangleCacheTest, OtherThreadsAreRefused)
{
    ColTriangleCache_Z::Entry* inserted = cache.Insert(2, 4, 0, 0);
    // Starts as a valid pointer, so that null after the join can only be the other thread's
    // result.
    ColTriangleCache_Z::Entry* found = inserted;
    std::thread other([&] { found = cache.Insert(2, 0, 0, 0); });
    // The join must come before found is read, since the other thread writes it.
    other.join();
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(cache.FreeBlocks(), 1022u);
}
