// Runs "worldtool daylight": the time of day and the weather's values as the world writes them.
#include "tests/tools/worldtool/WorldToolProgram.h"

#include <gtest/gtest.h>

// Uses the base fixture directly, as the command works from its numbers alone and needs no world
// files.
TEST_F(WorldToolProgram, DaylightPrintsTheParametersTheWeatherWrites)
{
    const ChildProcess tool = Run({"daylight", "43200", "0.5", "0.5", "2000", "300", "50", "1"});
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    EXPECT_EQ(tool.out.rfind("daylight 43200 day level ", 0), 0u) << tool.out;
    for (const char* line : {"parameter 6 31.95\n", "parameter 7 1000\n", "parameter 8 10\n", "parameter 9 25\n",
                             "parameter 10 1500\n", "parameter 11 300\n", "weather amount 0.5\n"})
        EXPECT_NE(tool.out.find(line), std::string::npos) << line << tool.out;
    // Time 0 prints "night" where 43200 prints "day level".
    EXPECT_EQ(Run({"daylight", "0", "0.5", "0.5", "2000", "300", "50", "1"}).out.rfind("daylight 0 night ", 0), 0u);
    EXPECT_EQ(Run({"daylight", "1", "2"}).exitCode, 2);
    // A full set of words with an unreadable number exits with 1, while too few words exit with 2.
    EXPECT_EQ(Run({"daylight", "x", "0", "0", "0", "0", "0", "0"}).exitCode, 1);
}
