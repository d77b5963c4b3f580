/*
 * Checks the sound memory allocator: granule rounding, first-fit placement, the limit on records,
 * copies in and out, and eviction by age. Blocks are named by record number and placed by address,
 * and the two are reused independently of each other. The eviction test also ties blocks to
 * objects through the class manager's sound slots, so that dropping or deleting an object can be
 * followed into the pool.
 */
#include "platform/os/WinXRamManager_Z.h"

#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

class SoundCopyHolder : public BaseObject_Z {
public:
    // Counts the call and frees nothing, so what changes in the entry and the block during
    // eviction is the manager's own work.
    void DropSoundMemory() override { ++drops; }
    int drops = 0;
};

BaseObject_Z* MakeSoundCopyHolder()
{
    return new SoundCopyHolder();
}

constexpr uint16_t kNone = XRamManager_Z::kNoRecord;

} // namespace

TEST(WinXRamManager_Z, HandsOutWholeGranulesFirstFit)
{
    WinXRamManager_Z memory;
    const uint16_t a = memory.Alloc(1, Handle_Z(), 0);
    ASSERT_NE(a, kNone);
    // Sizes round up to 32-byte granules: 1 becomes 32 and 100 becomes 128. A request for zero
    // bytes gets no record.
    EXPECT_EQ(memory.GetSize(a), 32u);
    EXPECT_EQ(memory.GetAddress(a), memory.PoolBase());
    EXPECT_EQ(memory.Alloc(0, Handle_Z(), 0), kNone);
    const uint16_t b = memory.Alloc(100, Handle_Z(), 0);
    const uint16_t c = memory.Alloc(64, Handle_Z(), 0);
    EXPECT_EQ(memory.GetUsedBytes(), 32u + 128 + 64);
    memory.Free(b);
    EXPECT_EQ(memory.LowestFreed(), b);
    // The gap left between a and c is used before the space after c.
    const uint16_t d = memory.Alloc(96, Handle_Z(), 0);
    EXPECT_EQ(d, b); // the freed record heads the free chain
    EXPECT_EQ(memory.GetAddress(d), memory.PoolBase() + 32);
    // The 96-byte block left 32 bytes of the old 128-byte gap, too few for 64, so this one lands
    // behind c.
    const uint16_t e = memory.Alloc(64, Handle_Z(), 0);
    EXPECT_EQ(memory.GetAddress(e), memory.GetAddress(c) + 64);
    // A block larger than any gap and the rest of the pool is refused.
    EXPECT_EQ(memory.Alloc(WinXRamManager_Z::kPoolBytes, Handle_Z(), 0), kNone);
    memory.Free(kNone);
    memory.Free(WinXRamManager_Z::kRecordCount - 1); // never handed out: nothing changes
    // Neither Free above may alter the count, which is the sum of a, d, c and e.
    EXPECT_EQ(memory.GetUsedBytes(), 32u + 96 + 64 + 64);
}

TEST(WinXRamManager_Z, RefusesThe365thBlockWithPoolSpaceLeft)
{
    WinXRamManager_Z memory;
    // Uses up the records with the smallest blocks, so the refusal below comes from the record
    // count and not from lack of space.
    for (int i = 0; i < WinXRamManager_Z::kRecordCount; ++i)
        ASSERT_NE(memory.Alloc(32, Handle_Z(), 0), kNone) << i;
    EXPECT_EQ(memory.Alloc(32, Handle_Z(), 0), kNone);
    memory.Free(17);
    // Record 17 is the one free record, so its number has to come back.
    EXPECT_EQ(memory.Alloc(32, Handle_Z(), 0), 17);
}

TEST(WinXRamManager_Z, CopiesBlocksInAndOut)
{
    WinXRamManager_Z memory;
    const uint16_t record = memory.Alloc(40, Handle_Z(), 0);
    const std::vector<uint8_t> bytes(40, 0x5A);
    memory.CopyToSound(memory.GetAddress(record), bytes.data(), 40);
    uint8_t* copy = memory.CopyOut(record);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(copy, copy + 40), bytes);
    // This overload takes the copy's pointer, not a record number: the caller owns what CopyOut
    // returns and gives it back here.
    memory.Free(copy);
}

TEST(WinXRamManager_Z, EvictsBlocksUnusedForElevenFrames)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
    classes->RegisterClass("BaseObject_Z", "SoundCopyHolder", &MakeSoundCopyHolder);
    WinXRamManager_Z memory;
    // Puts this allocator in the global slot, so that releasing an object's entry reaches the same
    // pool the test inspects.
    ScopedSlot<XRamManager_Z> slot{gData.xramManager, &memory};
    auto& recent = classes.Make<SoundCopyHolder>("SoundCopyHolder", "recent");
    auto& stale = classes.Make<SoundCopyHolder>("SoundCopyHolder", "stale");
    const uint16_t recentBlock = memory.Alloc(64, recent.GetHandle(), 0);
    const uint16_t staleBlock = memory.Alloc(64, stale.GetHandle(), 0);
    // The slot links the object's entry to its block; the flag check and the final Delete depend
    // on it.
    classes->SetSoundSlot(recent.GetHandle(), recentBlock);
    classes->SetSoundSlot(stale.GetHandle(), staleBlock);
    memory.SetLastUse(recentBlock, 100);
    memory.SetLastUse(staleBlock, 99);

    // At frame 110 the ages are 10 and 11. The block aged 10 stays and the one aged 11 goes, which
    // pins the limit from both sides.
    memory.Evict(110);
    EXPECT_EQ(recent.drops, 0);
    EXPECT_EQ(stale.drops, 1);
    EXPECT_FALSE(classes->FindEntry(stale.GetHandle())->flags & HandleManager_Z::kEntrySoundMemory);
    EXPECT_EQ(memory.GetBlock(staleBlock).lastUse, WinXRamManager_Z::kNeverUsed);

    // Releasing the entry of an object whose data is still in sound memory frees its block.
    const uint32_t used = memory.GetUsedBytes();
    classes->Delete(recent.GetHandle(), false);
    EXPECT_EQ(memory.GetUsedBytes(), used - 64);
    // Called by hand because memory and slot are destroyed before classes, and the objects must go
    // while both still exist.
    classes.DeleteAll();
}
