/*
 * Pins the fixed answers of the save device: it opens, reports ready and has constant free space.
 */
#include "engine/kernel/SaveGame_Z.h"

#include <gtest/gtest.h>

TEST(SaveGame, SaveDeviceIsAlwaysReadyWithFixedFreeSpace)
{
    SaveGame_Z save;
    EXPECT_TRUE(save.Open());
    int32_t state = -1;
    int32_t result = -1;
    save.GetStatus(state, result);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(save.GetFreeSpace(), 102400u);
}
