// Runs "worldtool surfaces", "heightmap --roads" and "water" on the sample generated world with the
// sample road network.
#include "tests/support/TestData.h"
#include "tests/tools/worldtool/WorldToolProgram.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

class WorldToolSurfaces : public WorldToolProgram {
protected:
    void SetUp() override
    {
        WriteSampleGenWorld();
        // A failed ASSERT in a helper only leaves that helper, so SetUp has to check for it and
        // stop. GoogleTest then skips the test body.
        if (HasFatalFailure())
            return;
        folder.Write("terrain.txt", "seed 20081015\nslot 0 Base.noise\nslot 2 Humidity.noise\nslot 18 Mask.noise\n");
        // The road text quoted in the heading of the sample road manifest.
        std::istringstream lines(TempFolder::Read(TestDataDir() + "/../../data/SampleRoads.DPC.txt"));
        // Reading ends at the first line that is not a comment. Of the comment lines, only those
        // with three spaces after the slashes belong to the road text, and substr(5) drops that
        // prefix: "//   road 5" becomes "road 5". Ordinary prose lines, with one space, are
        // skipped.
        std::string roads;
        for (std::string line; std::getline(lines, line) && line.rfind("//", 0) == 0;)
            if (line.rfind("//   ", 0) == 0)
                roads += line.substr(5) + "\n";
        folder.Write("roads.txt", roads);
    }
};

} // namespace

TEST_F(WorldToolSurfaces, ListsTheSurfacesNearAPointAndBuildsEveryCarvedRoad)
{
    const ChildProcess tool = Run({"surfaces", "world.txt", "roads.txt", "50", "0", "5"});
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    std::istringstream lines(tool.out);
    std::string heading;
    std::getline(lines, heading);
    size_t near = 0;
    size_t mirrored = 0;
    // sscanf returns 2 only if the fixed words up to the second number match as well, so this
    // checks the heading and reads both counts in one step.
    ASSERT_EQ(std::sscanf(heading.c_str(), "surfaces %zu near 50 0 within 5 (main context %zu)", &near, &mirrored), 2)
        << tool.out;
    // Without this check the comparison of the two counts would also pass for an empty list, as 0
    // equals 0.
    EXPECT_GT(near, 0u);
    EXPECT_EQ(mirrored, near) << "the main context holds the mirrored surfaces";
    EXPECT_NE(tool.out.find(" road 0 type 11 ROUTE_SIMPLE arc "), std::string::npos) << tool.out;
    // Every road of the sample network is carved and has real surfaces.
    for (int road = 0; road < 7; ++road)
        EXPECT_NE(tool.out.find("road " + std::to_string(road) + " type "), std::string::npos);
    // The list must hold no entry that ends with a built count of 0.
    EXPECT_EQ(tool.out.find(" built 0\n"), std::string::npos) << tool.out;

    EXPECT_EQ(Run({"surfaces", "world.txt", "roads.txt", "50", "0"}).exitCode, 2);
    EXPECT_EQ(Run({"surfaces", "world.txt", "roads.txt", "50", "0", "x"}).exitCode, 1);
    EXPECT_EQ(Run({"surfaces", "world.txt", "missing.txt", "50", "0", "5"}).exitCode, 1);
}

TEST_F(WorldToolSurfaces, TheHeightmapCarvesTheRoadsOfARoadText)
{
    // Across the first road of the sample network (along z = 0).
    const ChildProcess carved = Run({"heightmap", "terrain.txt", "--roads=roads.txt", "40", "-40", "40", "40", "1", "c.pgm"});
    ASSERT_EQ(carved.exitCode, 0) << carved.err;
    // Both runs read the same roads and the same column, x = 40 with z from -40 to 40 in steps of
    // 1, so the mode is the only difference. Mode 3 must leave out the carving for the pictures to
    // differ.
    const ChildProcess bare = Run({"heightmap", "terrain.txt", "--roads=roads.txt", "--mode=3", "40", "-40", "40", "40",
                                   "1", "b.pgm"});
    ASSERT_EQ(bare.exitCode, 0) << bare.err;
    EXPECT_NE(TempFolder::Read(folder.Path() + "c.pgm"), TempFolder::Read(folder.Path() + "b.pgm"));
    EXPECT_EQ(Run({"heightmap", "terrain.txt", "--roads=missing.txt", "40", "-40", "40", "40", "1", "c.pgm"}).exitCode, 1);
}

TEST_F(WorldToolSurfaces, WaterPrintsTheCombinedAnswerOfTheLakesAndGulches)
{
    // The sample lake: level 12 around (200, 650).
    const ChildProcess lake = Run({"water", "terrain.txt", "--roads=roads.txt", "200", "0", "650"});
    ASSERT_EQ(lake.exitCode, 0) << lake.err;
    // The depth is the lake's level less the height asked for: 12 - 0 = 12.
    EXPECT_EQ(lake.out, "water 200 0 650: depth 12 water 2 share 0\n");
    const ChildProcess dry = Run({"water", "terrain.txt", "--roads=roads.txt", "-500", "0", "-500"});
    // The water value is 2 here as well, so it does not tell whether the point is in a lake; the
    // depth of 0 does.
    EXPECT_EQ(dry.out, "water -500 0 -500: depth 0 water 2 share 0\n");
    EXPECT_EQ(Run({"water", "terrain.txt", "1", "2"}).exitCode, 2);
    // An unknown option gives exit code 1, while a missing coordinate is a usage error with 2.
    EXPECT_EQ(Run({"water", "terrain.txt", "--bad=1", "1", "2", "3"}).exitCode, 1);
}
