/*
 * Checks that asking IsAnotherInstanceRunning also takes the lock when the answer is false, using
 * two InstanceLock objects on one path.
 */
#include "platform/os/InstanceLock.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

TEST(InstanceLock, OnlyTheFirstHolderRuns)
{
    TempFolder folder;
    const std::string path = folder / "ridgerun.lock";
    InstanceLock first;
    InstanceLock second;
    EXPECT_FALSE(first.IsAnotherInstanceRunning(path));
    EXPECT_TRUE(first.IsHeld());
    EXPECT_TRUE(second.IsAnotherInstanceRunning(path));
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    // The earlier refused attempt left nothing behind, so the same object can take the lock once
    // it is free.
    EXPECT_FALSE(second.IsAnotherInstanceRunning(path));
    EXPECT_TRUE(first.IsAnotherInstanceRunning(path));
}

TEST(InstanceLock, AFileThatCannotBeMadeLetsTheGameRun)
{
    InstanceLock lock;
    EXPECT_FALSE(lock.IsAnotherInstanceRunning("/nonexistent-folder/ridgerun.lock"));
    EXPECT_FALSE(lock.IsHeld());
}
