/*
 * Checks that Reserve leaves a capacity one below the amount asked for, and that a smaller or
 * repeated request leaves that capacity unchanged.
 */
#include "worldgen/terrain/ContainerDecorStructure.h"

#include <gtest/gtest.h>

TEST(ContainerDecorStructure, ReserveGrowsOnlyAndKeepsOneRecordLessThanAsked)
{
    cA_ContainerDecorStructure structure;
    structure.Reserve(1024);
    EXPECT_EQ(structure.Capacity(), 1023);
    structure.Reserve(10);
    EXPECT_EQ(structure.Capacity(), 1023);
    structure.Reserve(1024);
    EXPECT_EQ(structure.Capacity(), 1023);
    structure.Reserve(2000);
    EXPECT_EQ(structure.Capacity(), 1999);
}
