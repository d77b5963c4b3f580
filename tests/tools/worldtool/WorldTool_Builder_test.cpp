// Runs the worldtool program's road builder commands on a terrain text and a road text.

#include "tests/tools/worldtool/WorldToolProgram.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

class WorldToolBuilderRun : public WorldToolProgram {
protected:
    // Flat ground at 1000 under a road text of one road and a lake.
    void MakeWorld()
    {
        WriteText("base.txt", "size 16 16\nconstant 1\ndivisor 10\n");
        const ChildProcess image = Run({"image", "base.txt", "base.img"});
        ASSERT_EQ(image.exitCode, 0) << image.err;
        WriteText("terrain.txt", "seed 7\nslot 0 base.img\n");
        WriteText("roads.txt", "road 11\n0 0 50 0 100 0\nlake 300 300 64 2000\n");
    }
};

} // namespace

TEST_F(WorldToolBuilderRun, BuildsARoadThatTheRoadFileThenLists)
{
    MakeWorld();
    const ChildProcess build = Run({"buildroad", "terrain.txt", "roads.txt", "11", "100", "0", "600", "0",
                                    "--out=built.txt"});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    // The cost noise bends the road; its ends are the points asked for.
    EXPECT_EQ(build.out.substr(0, 22), "road 1 type 11 points ");
    EXPECT_NE(build.out.find("\n100 0\n"), std::string::npos);
    EXPECT_EQ(build.out.substr(build.out.size() - 6), "600 0\n");
    const std::string built = ReadText("built.txt");
    const std::string before = "road 11\n0 0 50 0 100 0\nlake 300 300 64 2000\nroad 11\n100 0\n";
    EXPECT_EQ(built.substr(0, before.size()), before);
    EXPECT_EQ(built.substr(built.size() - 6), "600 0\n");

    const ChildProcess file = Run({"roadfile", "built.txt", "network.txt"});
    ASSERT_EQ(file.exitCode, 0) << file.err;
    const std::string network = ReadText("network.txt");
    EXPECT_NE(network.find("GenRoadNb 2\n"), std::string::npos);
    EXPECT_NE(network.find("\n100 0 "), std::string::npos);
}

TEST_F(WorldToolBuilderRun, KeepsRoadsOutOfTheLakesAndRefusesBadWords)
{
    MakeWorld();
    // The straight way crosses the lake (236 to 364 on both axes): the road goes around it.
    const ChildProcess around = Run({"buildroad", "terrain.txt", "roads.txt", "11", "100", "300", "500", "300"});
    ASSERT_EQ(around.exitCode, 0) << around.err;
    std::istringstream lines(around.out.substr(around.out.find('\n') + 1));
    int points = 0;
    for (float x = 0.0f, z = 0.0f; lines >> x >> z; ++points)
        EXPECT_FALSE(x > 240.0f && x < 360.0f && z > 240.0f && z < 360.0f) << x << " " << z;
    EXPECT_GT(points, 2);

    EXPECT_EQ(Run({"buildroad", "terrain.txt", "roads.txt", "3", "0", "0", "600", "0"}).exitCode, 1);
    EXPECT_EQ(Run({"buildroad", "terrain.txt", "roads.txt", "11", "0", "0", "70000", "0"}).exitCode, 1);
    EXPECT_EQ(Run({"buildroad", "terrain.txt", "roads.txt", "11", "0", "0", "600"}).exitCode, 2);
    EXPECT_EQ(Run({"buildroad", "missing.txt", "roads.txt", "11", "0", "0", "600", "0"}).exitCode, 1);
}

TEST_F(WorldToolBuilderRun, FlatGroundHasNoGulches)
{
    MakeWorld();
    const ChildProcess gulches = Run({"gulches", "terrain.txt", "roads.txt", "0", "0", "2000", "2000"});
    ASSERT_EQ(gulches.exitCode, 0) << gulches.err;
    EXPECT_EQ(gulches.out, "gulch lines 0\n");
}
