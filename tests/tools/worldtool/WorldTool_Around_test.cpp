// Runs "worldtool around" on the sample generated world: the generation thread builds the
// surroundings of a camera and the live world answers heights.
#include "tests/support/TestData.h"
#include "tests/tools/worldtool/WorldToolProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WorldToolAround : public WorldToolProgram {
protected:
    void SetUp() override
    {
        WriteSampleGenWorld();
    }
};

} // namespace

TEST_F(WorldToolAround, BuildsAroundTheCameraAndGivesTheLiveWorldsHeights)
{
    const ChildProcess tool = Run({"around", "world.txt", "0", "0", "10", "10"});
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    EXPECT_EQ(tool.out.rfind("around 0 0 started ", 0), 0u) << tool.out;
    // The same height as the world's own query at that point.
    const ChildProcess query = Run({"world", "query", "world.txt", "10", "10"});
    const std::string height = query.out.substr(7, query.out.find(" normal") - 7);
    EXPECT_NE(tool.out.find("height 10 10 " + height + "\n"), std::string::npos) << tool.out << query.out;
    for (const char* form : {"AGW_TerraRoad", "AGW_TerraBigLake", "AGW_Gulches", "AGW_TerraFlat", "AGW_WorkBumps"})
        EXPECT_NE(tool.out.find(std::string("form ") + form + " tiles "), std::string::npos) << tool.out;
    EXPECT_EQ(Run({"around", "world.txt", "0"}).exitCode, 2);
    EXPECT_EQ(Run({"around", "world.txt", "0", "x"}).exitCode, 1);
    EXPECT_EQ(Run({"around", "missing.txt", "0", "0"}).exitCode, 1);
}
