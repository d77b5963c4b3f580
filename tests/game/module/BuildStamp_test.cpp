/*
 * Checks how a compile date and time become a build stamp, and that the module writes the same
 * stamp as the free function.
 */
#include "game/module/BuildStamp.h"

#include "game/level/ScriptManager_G.h"

#include <gtest/gtest.h>

#include <string>

TEST(BuildStamp, DateAndTimeMakeTheStamp)
{
    struct Case {
        const char* date;
        const char* time;
        const char* stamp;
    };
    // The rows fit year * 366 + month * 31 + day - 734352: for January 5, 734562 + 31 + 5 - 734352
    // = 246. Hours and minutes follow; seconds are dropped.
    const Case cases[] = {
        {"Jan  5 2007", "14:32:10", "12.0246.1432"},
        {"JAN  5 2007", "14:32:10", "12.0246.1432"},
        {"jan  5 2007", "00:07:59", "12.0246.0007"},
        {"Dec 31 2007", "23:59:59", "12.0613.2359"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(FormatBuildStamp(c.date, c.time), c.stamp);
    }
}

TEST(BuildStamp, UnreadableTextsCountAsZero)
{
    EXPECT_EQ(FormatBuildStamp("Foo  5 2007", "14:32"), FormatBuildStamp("Foo  5 2007", "14:32:00"));
    // With every part zero only the offset is left.
    EXPECT_EQ(FormatBuildStamp("", ""), "12.-734352.0000");
    EXPECT_EQ(CurrentBuildStamp().substr(0, 3), "12.");
}

TEST(BuildStamp, TheModuleWritesThisBuildsStamp)
{
    ScriptManager_G module;
    std::string stamp = "old";
    module.FormatBuildStamp(stamp);
    EXPECT_EQ(stamp, CurrentBuildStamp());
}
