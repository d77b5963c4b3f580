/*
 * Exercises the slot lists that lend numbered slots to parts of surfaces, first a bare list and
 * then the two caches built on a renderer. A slot is taken for an owner and a part, ages with
 * every update, and is released when unused for too long or flushed; the owner is then told to
 * forget it. Storage grows by whole blocks and shrinks only from the end.
 */
#include "engine/render/Renderer_Z.h"
#include "platform/modules/HFieldSlotCache.h"
#include "platform/resources/PatchSlotCache.h"
#include "platform/resources/SurfaceSlotList.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// A surface that keeps its parts' slot references in one table per cache list.
class RecordingSlotOwner : public SurfaceSlotOwner {
public:
    void ForgetSlot(uint32_t table, uint16_t part) override { references[{table, part}] = kNoSlot; }
    std::map<std::pair<uint32_t, uint16_t>, uint32_t> references;
};

struct PlainPayload {
    int value = 0;
};

class SurfaceSlotListTest : public ::testing::Test {
protected:
    static constexpr uint16_t kSize = 4;
    RecordingSlotOwner owner;
    // Blocks of 4 slots keep the numbers small, and 7 is the table number the list passes to
    // ForgetSlot.
    SurfaceSlotList<PlainPayload> list{kSize, 7, nullptr, nullptr};

    // The list returns the slot number but doesn't store it with the owner, so it is noted here
    // under table 7, the key that ForgetSlot later overwrites.
    uint32_t Take(uint16_t part)
    {
        const uint32_t slot = list.Take(&owner, part);
        owner.references[{7, part}] = slot;
        return slot;
    }
    // On an empty list slots are handed out in order, so part i gets slot i and two blocks hold
    // parts 0 to 7.
    void FillBlocks(int count)
    {
        for (int i = 0; i < count * kSize; ++i)
            Take(static_cast<uint16_t>(i));
    }
    // Slot numbers run on across blocks: block 2 covers slots 8 to 11.
    void ReleaseBlock(size_t block)
    {
        for (uint16_t i = 0; i < kSize; ++i)
            list.Release(static_cast<uint32_t>(block * kSize + i));
    }
};

} // namespace

TEST_F(SurfaceSlotListTest, APartNotUsedForTwoFramesLosesItsSlotOnTheThirdUpdate)
{
    const uint32_t slot = Take(5);     // used in frame n
    list.Age();                        // update of frame n + 1: age 1
    EXPECT_EQ(list.Slot(slot).age, 1);
    EXPECT_EQ(list.Slot(slot).aged, 1);
    list.Age();                        // update of frame n + 2: age 2
    EXPECT_EQ(list.Slot(slot).part, 5);
    list.Age();                        // update of frame n + 3: released
    EXPECT_EQ(list.Slot(slot).part, SurfaceSlot::kFree);
    EXPECT_EQ(list.Slot(slot).owner, nullptr);
    EXPECT_EQ(list.Slot(slot).aged, 1);
    EXPECT_EQ((owner.references[{7, 5}]), SurfaceSlotOwner::kNoSlot);
}

TEST_F(SurfaceSlotListTest, AUseResetsTheAgeAndKeepsTheSlot)
{
    const uint32_t slot = Take(1);
    for (int frame = 0; frame < 10; ++frame) {
        list.Age();
        // Using the slot after each update sets its age back, so it never gets past 1 and survives
        // ten updates, though three would release an unused slot.
        list.Use(slot);
    }
    EXPECT_EQ(list.Slot(slot).part, 1);
    EXPECT_EQ((owner.references[{7, 1}]), slot);
}

TEST_F(SurfaceSlotListTest, AReleasedSlotIsHandedOutAgain)
{
    FillBlocks(1);
    list.Release(2);
    // The freed slot 2 is the only gap in the block, so it is used before the list grows. The next
    // take finds slots 0 to 3 full and opens block 1 at slot 4.
    EXPECT_EQ(Take(9), 2u);
    EXPECT_EQ(list.BlockCount(), 1u);
    EXPECT_EQ(Take(10), 4u) << "a full list grows by one block";
    EXPECT_EQ(list.Total(), 2u * kSize);
}

TEST_F(SurfaceSlotListTest, TrimmingDropsFreeBlocksFromTheEndAndEmptiesAWhollyFreeList)
{
    FillBlocks(3);
    ReleaseBlock(1);
    ReleaseBlock(2);
    list.Trim();
    EXPECT_EQ(list.BlockCount(), 1u);
    EXPECT_EQ(list.Total(), kSize);
    ReleaseBlock(0);
    list.Trim();
    EXPECT_EQ(list.BlockCount(), 0u);
    EXPECT_EQ(list.Total(), 0u);
    EXPECT_EQ(list.Maximum(), 0u);
}

TEST_F(SurfaceSlotListTest, AFreeMiddleBlockBeforeAUsedLastOneIsKept)
{
    FillBlocks(3);
    ReleaseBlock(1);
    list.Trim();
    // A slot number encodes its block, so removing the free block 1 would shift slots 8 to 11,
    // which owners still refer to.
    EXPECT_EQ(list.BlockCount(), 3u);
    EXPECT_EQ(list.Total(), 3u * kSize);
}

TEST_F(SurfaceSlotListTest, FlushingReleasesEveryUsedSlotWhateverItsAge)
{
    FillBlocks(2);
    // Slot 0 has just been used, so its release shows that a flush doesn't wait for age.
    list.Use(0);
    list.Flush();
    for (uint16_t part = 0; part < 2 * kSize; ++part)
        EXPECT_EQ((owner.references[{7, part}]), SurfaceSlotOwner::kNoSlot) << part;
    list.Trim();
    EXPECT_EQ(list.BlockCount(), 0u);
}

TEST(SurfaceSlotCaches, CacheABuildsThePatchGridsAndItsElementsOnTheirLevels)
{
    Renderer_Z renderer;
    {
        PatchSlotCache cache(renderer);
        ASSERT_NE(cache.Grids().indices, nullptr);
        RecordingSlotOwner owner;
        const uint32_t slot = cache.List().Take(&owner, 3);
        // A single take adds a full block, so the total is the block size and not 1.
        EXPECT_EQ(cache.List().Total(), PatchSlotCache::kBlockSize);
        const PatchElement& element = cache.List().PayloadOf(slot);
        EXPECT_EQ(element.packet.typeNumber, 20);
        EXPECT_EQ(element.records[1].indexStart, 158u);
        EXPECT_EQ(element.records[1].indexBuffer, cache.Grids().indices);
    }
    renderer.Close();
}

TEST(SurfaceSlotCaches, CacheBAgesBothListsAndFlushesThemWithTheirOwnTables)
{
    Renderer_Z renderer;
    {
        HFieldSlotCache cache(renderer);
        RecordingSlotOwner owner;
        // Different part numbers in the two lists keep their entries apart when each list reports
        // under its own table.
        cache.List(0).Take(&owner, 1);
        cache.List(1).Take(&owner, 2);
        EXPECT_EQ(cache.List(1).PayloadOf(0).records[3].vertexBuffer, cache.Grids().vertices);
        cache.Update();
        EXPECT_EQ(cache.List(0).Slot(0).age, 1);
        EXPECT_EQ(cache.List(1).Slot(0).age, 1);
        cache.Flush();
        EXPECT_EQ((owner.references[{SurfaceSlotOwner::kHFieldTable1, 1}]), SurfaceSlotOwner::kNoSlot);
        EXPECT_EQ((owner.references[{SurfaceSlotOwner::kHFieldTable2, 2}]), SurfaceSlotOwner::kNoSlot);
        EXPECT_EQ(cache.List(0).BlockCount(), 0u);
        EXPECT_EQ(cache.List(1).BlockCount(), 0u);
    }
    renderer.Close();
}

TEST(SurfaceSlotListBound, With65000SlotsInUseTheNextTakeIsRefusedAndAddsNoBlock)
{
    RecordingSlotOwner owner;
    SurfaceSlotList<PlainPayload> list{PatchSlotCache::kBlockSize, 0, nullptr, nullptr};
    // Slot numbers must fit 16 bits: 65536 / 1000 gives 65 whole blocks, and a 66th would run to
    // slot 65999.
    EXPECT_EQ(list.MaxBlocks(), 65u);
    uint32_t last = 0;
    // Parts repeat after 1000 but still get new slots: the list doesn't look for a part it already
    // holds.
    for (uint32_t i = 0; i < 65000; ++i)
        last = list.Take(&owner, static_cast<uint16_t>(i % 1000));
    EXPECT_EQ(last, 64999u);
    EXPECT_EQ(list.Take(&owner, 1), SurfaceSlotOwner::kNoSlot) << "16 bits name no 66th block";
    EXPECT_EQ(list.BlockCount(), 65u);
    // The limit is on blocks, not on takes, so a released slot can be lent again at full size.
    list.Release(31234);
    EXPECT_EQ(list.Take(&owner, 2), 31234u) << "a freed slot is taken again";
}
