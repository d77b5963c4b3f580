/*
 * Checks the window of tiles that the tiles command lists around a focus point, and its refusals.
 * The first test reads one output stream in order, heading, focus, first tile, then the rest, so
 * its getline calls cannot be rearranged. The second expects exit code 1 for an unknown form and 2
 * for an unusable focus.
 */
#include "tests/tools/worldtool/WorldToolProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

using TilesRun = WorldToolProgram;

} // namespace

TEST_F(TilesRun, ListsTheWindowOfAFormAroundTheFocus)
{
    const ChildProcess tool = Run({"tiles", "agw_terraflat", "-1", "900"});
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    std::istringstream lines(tool.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "form AGW_TerraFlat tile size 450 jobs per tile 1 grid side 32 box -3000 3000 cell size 187.5 "
                    "focus half-size none");
    std::getline(lines, line);
    // Tile numbers round down: -1 / 450 falls in tile -1, not 0, and 900 / 450 is 2. The window is
    // 16 x 16, from 8 tiles before the focus to 7 after it, so x runs from -9 to 6 and z from -6
    // to 9.
    EXPECT_EQ(line, "focus tile -1 2 jobs pending 256");
    std::getline(lines, line);
    EXPECT_EQ(line, "tile -9 -6 slot 167");
    std::set<std::pair<int, int>> keys;
    // Starts at 1 because the first tile was already read above; its key is inserted by hand for
    // the same reason.
    int count = 1;
    int x = 0;
    int z = 0;
    keys.insert({-9, -6});
    while (std::getline(lines, line)) {
        ASSERT_EQ(std::sscanf(line.c_str(), "tile %d %d", &x, &z), 2) << line;
        keys.insert({x, z});
        ++count;
    }
    EXPECT_EQ(count, 256);
    // A set drops repeated keys, so 256 keys from 256 lines means that no tile is listed twice.
    EXPECT_EQ(keys.size(), 256u);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(z, 9);

    const ChildProcess road = Run({"tiles", "AGW_TerraRoad", "0", "0"});
    ASSERT_EQ(road.exitCode, 0) << road.err;
    EXPECT_EQ(road.out.substr(0, road.out.find('\n')),
              "form AGW_TerraRoad tile size 500 jobs per tile 1 grid side 64 box -5000 5000 cell size 156.25 "
              "focus half-size 4800");
}

TEST_F(TilesRun, RefusesAnUnknownFormOrABadFocus)
{
    const ChildProcess unknown = Run({"tiles", "AGW_Lakes", "0", "0"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find(">? worldtool: unknown form AGW_Lakes (one of AGW_TerraRoad"), std::string::npos)
        << unknown.err;
    EXPECT_EQ(Run({"tiles", "AGW_TerraFlat", "x", "0"}).exitCode, 2);
    EXPECT_EQ(Run({"tiles", "AGW_TerraFlat", "0"}).exitCode, 2);
}
