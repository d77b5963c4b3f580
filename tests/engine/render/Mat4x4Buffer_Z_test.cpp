/*
 * Checks a growing pool of matrices that are reached through 16-bit ids. An id holds one slot for
 * each of two buffers, and the slots lie in blocks of 1024 matrices. AllocGrow gives out an id
 * together with a slot, while Alloc takes a bare slot. Id 0 and slot 0 are reserved, so 0 can
 * report failure. The tests follow growth, reuse, double frees and shrinking up to the limits of a
 * 16-bit number.
 */
#include "engine/render/Mat4x4Buffer_Z.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool IsIdentity(const Mat4x4& m)
{
    const Mat4x4 identity = Mat4x4::Identity();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.m[r][c] != identity.m[r][c])
                return false;
    return true;
}

} // namespace

TEST(MatrixPool, FreshPoolHandsOutIdOneAtSlotOne)
{
    Mat4x4Buffer_Z pool;
    EXPECT_EQ(pool.GetCapacity(), 1024);
    EXPECT_EQ(pool.GetIdCount(), 341u);
    EXPECT_EQ(pool.GetFreeSlotCount(), 1023);

    const uint16_t id = pool.AllocGrow();
    EXPECT_EQ(id, 1);
    EXPECT_EQ(pool.GetIdSlots(id).slot[0], 1);
    EXPECT_EQ(pool.GetIdSlots(id).slot[1], 0);
    EXPECT_EQ(pool.GetMatrix(id), pool.SlotAddress(1));
    EXPECT_TRUE(IsIdentity(*pool.GetMatrix(id)));
    EXPECT_EQ(pool.AllocGrow(), 2);
}

TEST(MatrixPool, SlotsAreResetToIdentityWhenReused)
{
    Mat4x4Buffer_Z pool;
    const uint16_t id = pool.AllocGrow();
    // Makes the matrix differ from identity, so the check on the reused slot fails unless the
    // allocation resets it.
    pool.GetMatrix(id)->m[3][0] = 5.0f;
    pool.Free(id);
    const uint16_t again = pool.AllocGrow();
    EXPECT_EQ(again, id);
    EXPECT_TRUE(IsIdentity(*pool.GetMatrix(again)));
}

TEST(MatrixPool, AllocationPastTheFirstBlockAddsABlockWithoutMovingMatrices)
{
    Mat4x4Buffer_Z pool;
    // The address is kept across the growth: matrices already handed out must not move when a
    // block is added.
    const Mat4x4* first = pool.SlotAddress(1);
    for (int i = 1; i < 1024; ++i)
        ASSERT_NE(pool.Alloc(), 0);
    EXPECT_EQ(pool.GetBlockCount(), 1u);
    EXPECT_EQ(pool.GetFreeSlotCount(), 0);

    // Slot 0 is in use from the start, so 1023 allocations fill the first block and the next one
    // gets the first slot of the second, 1024.
    EXPECT_EQ(pool.Alloc(), 1024);  // the 1,025th allocation, counting the pool's own slot
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    EXPECT_EQ(pool.GetCapacity(), 2048);
    EXPECT_EQ(pool.GetPeakUse(), 1025);
    EXPECT_EQ(pool.SlotAddress(1), first);
}

TEST(MatrixPool, IdsExtendByAThousandTwentyFourHighestFirst)
{
    Mat4x4Buffer_Z pool;
    for (int i = 1; i < 341; ++i)
        ASSERT_EQ(pool.AllocGrow(), i);
    EXPECT_EQ(pool.GetFreeIdCount(), 0);
    // Ids 1 to 340 are used up, so the table grows by ids 341 to 1364. The highest comes out
    // first, then 1363.
    EXPECT_EQ(pool.AllocGrow(), 341 + 1023);
    EXPECT_EQ(pool.GetIdCount(), 341u + 1024u);
    EXPECT_EQ(pool.AllocGrow(), 341 + 1022);
}

TEST(MatrixPool, FreeReturnsBothBuffersSlots)
{
    Mat4x4Buffer_Z pool;
    const uint16_t id = pool.AllocGrow();
    EXPECT_EQ(pool.SlotsOfId(id), 1);
    const int32_t freeBefore = pool.GetFreeSlotCount();
    // Asking for the other buffer's matrix takes its slot at that moment. The free count goes from
    // 1022 to 1021, and Free brings it to 1023 by returning both.
    Mat4x4* other = pool.GetMatrixInBuffer(id, 1);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, pool.GetMatrix(id));
    EXPECT_EQ(pool.SlotsOfId(id), 2);

    // Swap changes which of the two slots GetMatrix reads. No matrix is moved, so the id now gives
    // the address seen above.
    pool.Swap();
    EXPECT_EQ(pool.GetMatrix(id), other);
    pool.Swap();

    pool.Free(id);
    EXPECT_EQ(pool.GetFreeSlotCount(), freeBefore + 1);  // both slots back: one was taken after freeBefore
    EXPECT_EQ(pool.GetFreeSlotCount(), 1023);
    EXPECT_EQ(pool.GetIdSlots(id).slot[0], 0);
    EXPECT_EQ(pool.GetIdSlots(id).slot[1], 0);
}

TEST(MatrixPool, FreeingTwiceOrTheReservedIdChangesNothing)
{
    Mat4x4Buffer_Z pool;
    const uint16_t id = pool.AllocGrow();
    pool.Free(id);
    const int32_t freeIds = pool.GetFreeIdCount();
    const int32_t freeSlots = pool.GetFreeSlotCount();
    pool.Free(id);
    pool.Free(0);
    pool.FreeSlot(0);
    EXPECT_EQ(pool.GetFreeIdCount(), freeIds);
    EXPECT_EQ(pool.GetFreeSlotCount(), freeSlots);
    // An id put on the free list twice would come out twice in a row, which these two calls would
    // reveal.
    EXPECT_NE(pool.AllocGrow(), pool.AllocGrow());
}

TEST(MatrixPool, ShrinkReleasesFreeTrailingBlocksButNeverTheFirst)
{
    Mat4x4Buffer_Z pool;
    std::vector<uint16_t> ids;
    for (int i = 0; i < 1500; ++i)
        ids.push_back(pool.AllocGrow());
    EXPECT_EQ(pool.GetCapacity(), 2048);

    // 1023 matrices fill the first block, so the other 477 are in the second and it cannot be
    // released yet.
    pool.Shrink();
    EXPECT_EQ(pool.GetBlockCount(), 2u);  // the second block still holds matrices

    for (uint16_t id : ids)
        pool.Free(id);
    pool.Shrink();
    EXPECT_EQ(pool.GetBlockCount(), 1u);
    EXPECT_EQ(pool.GetCapacity(), 1024);
    EXPECT_EQ(pool.GetFreeSlotCount(), 1023);
    EXPECT_EQ(pool.GetPeakUse(), 1);

    pool.Shrink();
    EXPECT_EQ(pool.GetBlockCount(), 1u);
    const uint16_t id = pool.AllocGrow();
    EXPECT_NE(id, 0);
    // The latest slots to be freed were in the released block. Shrink must take them off the free
    // list, or this allocation would get a slot with no memory behind it.
    EXPECT_LT(pool.GetIdSlots(id).slot[0], 1024);  // the last slot freed comes off first
    EXPECT_NE(pool.GetMatrix(id), nullptr);
}

TEST(MatrixPool, RefusesPastSixtyFiveThousandFiveHundredThirtySixSlots)
{
    Mat4x4Buffer_Z pool;
    for (int i = 1; i < 65536; ++i)
        ASSERT_NE(pool.Alloc(), 0) << i;
    EXPECT_EQ(pool.GetCapacity(), 65536);
    // A further slot number would not fit in 16 bits, so the pool refuses with 0 and does not
    // grow. AllocGrow fails with it, because an id needs a slot.
    EXPECT_EQ(pool.Alloc(), 0);
    EXPECT_EQ(pool.AllocGrow(), 0);
    EXPECT_EQ(pool.GetCapacity(), 65536);

    pool.FreeSlot(65535);
    EXPECT_EQ(pool.Alloc(), 65535);
}

TEST(MatrixPool, RefusesPastSixtyFiveThousandFiveHundredThirtySixIds)
{
    Mat4x4Buffer_Z pool;
    uint16_t last = 0;
    for (int i = 1; i < 65536; ++i) {
        const uint16_t id = pool.AllocGrow();
        ASSERT_NE(id, 0) << i;
        // Without this the slots would run out together with the ids, and the refusal below could
        // come from either.
        pool.FreeSlot(pool.GetIdSlots(id).slot[0]);  // keep the ids, not the slots
        last = id;
    }
    EXPECT_NE(last, 0);
    // Full steps would overshoot: 341 + 63 * 1024 is 64853, so the last extension adds just 683
    // ids.
    EXPECT_EQ(pool.GetIdCount(), 65536u);
    EXPECT_EQ(pool.AllocGrow(), 0);
    EXPECT_EQ(pool.GetIdCount(), 65536u);
}
