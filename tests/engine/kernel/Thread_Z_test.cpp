#include "engine/kernel/Thread_Z.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Thread_Z, SetupCopiesTheRecordAndCutsTheNameToFifteenCharacters)
{
    Thread_Z thread;
    EXPECT_FALSE(thread.IsSetUp());
    EXPECT_EQ(thread.Record().stackSize, 0x10000u);
    EXPECT_EQ(thread.Record().priority, 2);
    Thread_Z::SetupRecord record;
    record.stackSize = 0x80000;
    record.priority = 1;
    record.runFlag = 1;
    std::memset(record.name, 'x', sizeof record.name);
    thread.Setup(record);
    EXPECT_TRUE(thread.IsSetUp());
    EXPECT_EQ(thread.Record().stackSize, 0x80000u);
    EXPECT_EQ(thread.Record().priority, 1);
    EXPECT_EQ(std::strlen(thread.Record().name), 15u);
    EXPECT_EQ(thread.RunFlagCopy(), 1);
}
