/*
 * A new manager has its whole entry pool on the free list and nothing on the used list, and
 * updates of any length leave the lists, generations and states of these idle entries alone.
 */
#include "engine/kernel/VolatileMgr_Z.h"

#include <gtest/gtest.h>

TEST(VolatileMgr, StartsWithEveryEntryFreeAndUpdateChangesNothing)
{
    VolatileMgr_Z manager;
    EXPECT_EQ(manager.CountList(manager.FreeHead()), VolatileMgr_Z::kInitialEntries);
    EXPECT_EQ(manager.UsedHead(), -1);
    for (const float dt : {0.0f, 0.016f, 5.0f})
        manager.Update(dt);
    EXPECT_EQ(manager.CountList(manager.FreeHead()), VolatileMgr_Z::kInitialEntries);
    EXPECT_EQ(manager.UsedHead(), -1);
    for (const VolatileMgr_Z::Entry& entry : manager.Entries()) {
        EXPECT_EQ(entry.data, nullptr);
        EXPECT_EQ(entry.generation, 1);
        EXPECT_EQ(entry.state, 0);
    }
}
