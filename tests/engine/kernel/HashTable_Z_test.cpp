/*
 * Exercises the open-addressing hash table by its visible results and by its slot counts: growth,
 * reuse of removed slots, rebuilding, clearing and iteration. Keys are chosen by the slot they
 * start at, the key modulo the capacity, so that collisions happen where a test wants them. The
 * last test runs a long mix of insertions and removals against a std::map.
 */
#include "engine/kernel/HashTable_Z.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Uses the table's own iteration state, so it must not be called while a First/Next loop over the
// same table is under way.
std::vector<uint32_t> LiveKeysInSlotOrder(HashTable_Z& table)
{
    std::vector<uint32_t> keys;
    for (HashTable_Z::Entry* e = table.First(); e; e = table.Next())
        keys.push_back(e->key);
    return keys;
}

} // namespace

TEST(HashTable, EmptyTableHasNoStorage)
{
    HashTable_Z table;
    EXPECT_EQ(table.GetCapacity(), 0u);
    // Find, Remove and First all have to cope with a table that has no slots, and none of them may
    // allocate any.
    EXPECT_EQ(table.Find(0), nullptr);
    table.Remove(7);
    EXPECT_EQ(table.First(), nullptr);
    EXPECT_EQ(table.GetCapacity(), 0u);
}

TEST(HashTable, TwentyFourKeysFitThirtyTwoSlotsAndTheNextOneRebuilds)
{
    HashTable_Z table;
    for (uint32_t key = 0; key < 24; ++key)
        table.InsertPair(key * 7, key);
    EXPECT_EQ(table.GetCapacity(), 32u);
    // 32 slots less 24 used leaves 8, a quarter of the table. The next new key finds the table at
    // this limit and causes the rebuild.
    EXPECT_EQ(table.GetNeverUsedCount(), 8u);

    // The entry handed back has to lie in the new storage, hence the check of its key and value
    // after the growth.
    HashTable_Z::Entry* entry = table.InsertPair(1000, 24);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->key, 1000u);
    EXPECT_EQ(entry->value, 24u);
    EXPECT_EQ(table.GetCapacity(), 64u);
    EXPECT_EQ(table.GetCount(), 25u);
    EXPECT_EQ(table.GetNeverUsedCount(), 64u - 25u);
    for (uint32_t key = 0; key < 24; ++key) {
        const HashTable_Z::Entry* found = table.Find(key * 7);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->value, key);
    }
}

TEST(HashTable, InsertingAnExistingKeyKeepsTheOldValue)
{
    HashTable_Z table;
    bool inserted = false;
    table.Insert(42, 1, inserted);
    EXPECT_TRUE(inserted);
    HashTable_Z::Entry* again = table.Insert(42, 2, inserted);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(again->value, 1u);
    EXPECT_EQ(table.GetCount(), 1u);
}

TEST(HashTable, RemovedSlotIsReusedWithoutSpendingANeverUsedSlot)
{
    // 1, 33, 65 and 97 all start at slot 1 of a 32-slot table.
    HashTable_Z table;
    table.InsertPair(1, 10);
    table.InsertPair(33, 330);
    table.InsertPair(65, 650);
    // Taken with three keys in the table; the insertion of 97 below must leave it unchanged.
    const uint32_t neverUsed = table.GetNeverUsedCount();
    table.Remove(33);
    EXPECT_EQ(table.Find(33), nullptr);
    ASSERT_NE(table.Find(65), nullptr);  // the probe passes over the removed slot
    EXPECT_EQ(table.GetCount(), 2u);

    // Starts as true so that the call has to write the flag.
    bool inserted = true;
    table.Insert(65, 0, inserted);  // found behind the removed slot, not added twice
    EXPECT_FALSE(inserted);
    EXPECT_EQ(table.GetCount(), 2u);

    table.InsertPair(97, 970);
    EXPECT_EQ(table.GetNeverUsedCount(), neverUsed);
    // 97 starts at slot 1, finds it taken by key 1 and settles in slot 2, which 33 had left.
    EXPECT_EQ(table.GetSlot(2).key, 97u);
    EXPECT_EQ(LiveKeysInSlotOrder(table), (std::vector<uint32_t>{1, 97, 65}));
}

TEST(HashTable, RebuildDropsTombstonesAndKeepsEveryLiveEntry)
{
    HashTable_Z table;
    for (uint32_t key = 0; key < 20; ++key)
        table.InsertPair(key, key + 100);
    for (uint32_t key = 0; key < 20; key += 2)
        table.Remove(key);
    table.Rebuild(1);  // asked for fewer slots than live entries
    EXPECT_EQ(table.GetCount(), 10u);
    EXPECT_EQ(table.GetCapacity(), 32u);
    // Only the 10 live entries take up slots: 32 - 10 = 22. Had the 10 removed ones been carried
    // over, 12 would be left.
    EXPECT_EQ(table.GetNeverUsedCount(), 22u);
    for (uint32_t key = 0; key < 20; ++key) {
        const HashTable_Z::Entry* found = table.Find(key);
        if (key % 2 == 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->value, key + 100);
        }
    }
}

TEST(HashTable, ClearFreesTheStorage)
{
    HashTable_Z table;
    table.InsertPair(5, 6);
    // Starts an iteration so that Next, called after Clear, has a position that must no longer
    // lead anywhere.
    table.First();
    table.Clear();
    EXPECT_EQ(table.GetCapacity(), 0u);
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(table.Next(), nullptr);
    table.InsertPair(5, 7);
    EXPECT_EQ(table.GetCapacity(), 32u);
    EXPECT_EQ(table.Find(5)->value, 7u);
}

TEST(HashTable, IterationMayRemoveTheCurrentEntry)
{
    HashTable_Z table;
    for (uint32_t key : {3u, 35u, 9u, 31u})
        table.InsertPair(key, key);
    std::vector<uint32_t> seen;
    for (HashTable_Z::Entry* e = table.First(); e; e = table.Next()) {
        seen.push_back(e->key);
        table.Remove(e->key);
    }
    // Slot order: 3 and 35 both start at slot 3, so 35 moves on to 4, followed by 9 and 31.
    // Removing an entry moves no other, so the iteration neither skips nor repeats one.
    EXPECT_EQ(seen, (std::vector<uint32_t>{3, 35, 9, 31}));
    EXPECT_EQ(table.GetCount(), 0u);
}

TEST(HashTable, AgreesWithAMapOverAMixOfOperations)
{
    // Values 0 and 0xFFFFFFFF are the marks of never-used and removed slots; live entries
    // may hold them too.
    HashTable_Z table;
    std::map<uint32_t, uint32_t> model;
    // A fixed seed and wrapping unsigned arithmetic give the same sequence on each run, so a
    // failure can be repeated.
    uint32_t state = 12345;
    for (int step = 0; step < 20000; ++step) {
        state = state * 1664525u + 1013904223u;
        // 300 different keys, all multiples of 64: in a table of 32 or 64 slots each of them
        // starts at slot 0.
        const uint32_t key = (state >> 8) % 300 * 64;  // many keys share a start slot
        const uint32_t value = (state & 3) == 0 ? 0xFFFFFFFFu : (state & 3) == 1 ? 0u : state;
        // The top four bits choose the operation: 9 of 16 values insert, the other 7 remove.
        if ((state >> 28) < 9) {
            bool inserted = false;
            const HashTable_Z::Entry* e = table.Insert(key, value, inserted);
            // Like Insert, emplace leaves the value of an existing key alone, so the model follows
            // the same rule.
            const bool expected = model.emplace(key, value).second;
            ASSERT_EQ(inserted, expected);
            ASSERT_EQ(e->value, model[key]);
        } else {
            table.Remove(key);
            model.erase(key);
        }
        ASSERT_EQ(table.GetCount(), model.size());
        // A search for an absent key ends at a never-used slot, so at least one must remain after
        // any mix of operations.
        ASSERT_GT(table.GetNeverUsedCount(), 0u);
    }
    for (const auto& [key, value] : model) {
        const HashTable_Z::Entry* e = table.Find(key);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->value, value);
    }
    // 1 is not a multiple of 64 and was therefore never inserted.
    EXPECT_EQ(table.Find(1), nullptr);
}
