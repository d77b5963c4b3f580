// Runs "worldtool routepoints", "nextturn", "loop" and "baja": three roads meet at (100, 0), four
// more close a square, and the sample generated world gives its baja races.

#include "tests/support/TestData.h"
#include "tests/tools/worldtool/WorldToolProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the tests one road text in which roads count from 0 in file order: 0 to 2 meet at (100,
// 0), and 3 to 6 form a square of side 100.
class WorldToolFollow : public WorldToolProgram {
protected:
    void SetUp() override
    {
        folder.Write("net.txt", "road 11\n0 0  50 0  100 0\n"
                                "road 11\n100 0  150 20  200 0\n"
                                "road 6\n100 0  100 60  100 120\n"
                                "road 6\n300 0  400 0\n"
                                "road 6\n400 0  400 100\n"
                                "road 6\n400 100  300 100\n"
                                "road 6\n300 100  300 0\n");
    }
};

} // namespace

TEST_F(WorldToolFollow, RoutePointsListTheRoadsPointsInTravelOrder)
{
    // The cost is the distance from start to goal, 80 along x to the junction and 100 along z, not
    // the length of the listed points. Those run from (0, 0), behind the start, to (100, 120),
    // past the goal. The junction is listed once, as road 0's last point, so road 2 begins at its
    // point 1.
    const ChildProcess tool = Run({"routepoints", "net.txt", "20", "0", "100", "100"});
    EXPECT_EQ(tool.exitCode, 0) << tool.err;
    EXPECT_EQ(tool.out, "points 5 cost 180\n"
                        "road 0 point 0 type 11 at 0 0\n"
                        "road 0 point 1 type 11 at 50 0\n"
                        "road 0 point 2 type 11 at 100 0\n"
                        "road 2 point 1 type 6 at 100 60\n"
                        "road 2 point 2 type 6 at 100 120\n");
    // The goal at z = 2000 is far from all the roads.
    EXPECT_EQ(Run({"routepoints", "net.txt", "0", "0", "0", "2000"}).out, "no route\n");
    EXPECT_EQ(Run({"routepoints", "net.txt", "0", "0", "x", "2"}).exitCode, 2);
}

TEST_F(WorldToolFollow, NextTurnGivesTheDistanceAndSide)
{
    // The junction at x = 100 is 80 ahead of the start at x = 20. For a driver heading along +x, a
    // road going off along +z is on the left.
    EXPECT_EQ(Run({"nextturn", "net.txt", "20", "0", "100", "100"}).out, "turn in 80 sharpness 1 to the left\n");
    // Straight on along the main road, the side road being of another class.
    EXPECT_EQ(Run({"nextturn", "net.txt", "20", "0", "175", "10"}).out, "no turn within 400\n");
}

TEST_F(WorldToolFollow, LoopListsTheRoadsAndLength)
{
    // The box leaves a margin of 10 around the square. Four sides of 100 give the length 400, and
    // the list may start at any road of the loop as long as the order is kept; here it starts at
    // 4.
    EXPECT_EQ(Run({"loop", "net.txt", "290", "-10", "410", "110"}).out, "loop roads 4 5 6 3\nlength 400\n");
    // This box holds roads 0 to 2, which meet but never close.
    EXPECT_EQ(Run({"loop", "net.txt", "-10", "-10", "210", "130"}).out, "no loop\n");
    EXPECT_EQ(Run({"loop", "missing.txt", "0", "0", "1", "1"}).exitCode, 1);
}

TEST_F(WorldToolFollow, BajaGivesTheRacesOfTheSampleWorld)
{
    // SetUp writes only the road text, so the world text and its images are made here.
    const std::string source = TestDataDir() + "/../../data/GENWORLD/";
    for (const char* image : {"Base", "Humidity", "Forest", "Occlusion", "Mask",
                              "WeatherWind", "WeatherFog", "WeatherRain", "WeatherClouds"}) {
        const std::string description = std::string(image) + ".noise.txt";
        folder.Write(description, TempFolder::Read(source + description));
        ASSERT_EQ(Run({"image", description, std::string(image) + ".noise"}).exitCode, 0);
    }
    folder.Write("world.txt", TempFolder::Read(source + "SampleGenWorld.txt"));
    const ChildProcess tool = Run({"baja", "world.txt", "666"});
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    // Pins the number of races and the start of the first one, which runs 1000 along z. Its first
    // two checkpoints lie 125 and 250 past the start, on opposite sides of the line.
    EXPECT_EQ(tool.out.rfind("races 50\nrace 0 start -76.00 2.94 -4724.00 end -76.00 2.93 -3724.00 checkpoints "
                             "-276.00 -4599.00 324.00 -4474.00",
                             0),
              0u)
        << tool.out;
    // The number after the world text is optional and counts as 1 when left out.
    EXPECT_EQ(Run({"baja", "world.txt"}).out, Run({"baja", "world.txt", "1"}).out);
    const ChildProcess missing = Run({"baja", "missing.txt"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find(">? worldtool: cannot read"), std::string::npos);
}
