/*
 * Checks that a log scope adds its channel bits, including one above bit 31, and on ending
 * restores the mask and prints its text.
 */
#include "engine/kernel/LogScope.h"

#include "engine/kernel/Globals.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

TEST(LogScope, AddsItsChannelsWhileItLivesAndPrintsWhenItEnds)
{
    TestConsole console;
    const uint64_t saved = gData.logChannels;
    gData.logChannels = 0x1;
    {
        LogScope outer(0x100000000ull | 0x4);
        EXPECT_EQ(gData.logChannels, 0x100000005ull);
        EXPECT_STREQ(outer.Text(), " From  ");
        EXPECT_STREQ(console->History(), "");
    }
    EXPECT_EQ(gData.logChannels, 0x1u);
    EXPECT_STREQ(console->History(), " From  \n");
    gData.logChannels = saved;
}
