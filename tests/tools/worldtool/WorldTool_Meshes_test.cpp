// Runs "worldtool meshrules" on the sample rule files and "worldtool meshes" on the sample generated
// world with the sample road network; the world's images are made once for the suite.
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kRadii[] = {"AM_ROCK_SMALL=0.8", "AM_ROCK_PAIR=1.3", "AM_POST=0.7", "AM_FENCE_RAIL=10",
                              "AM_ROCK_BIG=12",    "AM_HUT=4.7"};

class WorldToolMeshes : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TempFolder>();
        const std::string source = TestDataDir() + "/../../data/";
        for (const char* image : {"Base", "Humidity", "Forest", "Occlusion", "Mask",
                                  "WeatherWind", "WeatherFog", "WeatherRain", "WeatherClouds"}) {
            const std::string description = std::string(image) + ".noise.txt";
            folder->Write(description, TempFolder::Read(source + "GENWORLD/" + description));
            Run({"image", description, std::string(image) + ".noise"});
        }
        folder->Write("world.txt", TempFolder::Read(source + "GENWORLD/SampleGenWorld.txt"));
        // The road text quoted in the heading of the sample road manifest.
        std::istringstream lines(TempFolder::Read(source + "SampleRoads.DPC.txt"));
        std::string roads;
        for (std::string line; std::getline(lines, line) && line.rfind("//", 0) == 0;)
            if (line.rfind("//   ", 0) == 0)
                roads += line.substr(5) + "\n";
        folder->Write("roads.txt", roads);
    }
    static void TearDownTestSuite() { folder.reset(); }

    static ChildProcess Run(std::vector<std::string> arguments, bool radii = false)
    {
        if (radii)
            arguments.insert(arguments.end(), std::begin(kRadii), std::end(kRadii));
        ChildProcess tool;
        tool.program = WORLDTOOL_PROGRAM;
        tool.arguments = std::move(arguments);
        tool.folder = folder->Path();
        tool.input = ChildProcess::Input::Closed;
        EXPECT_TRUE(tool.Run());
        return tool;
    }
    static std::string RulesFolder() { return TestDataDir() + "/../../data/AutoMesh"; }

    static inline std::unique_ptr<TempFolder> folder;
};

} // namespace

TEST_F(WorldToolMeshes, MeshRulesPrintsTheFiveListsOfARuleFile)
{
    const ChildProcess tool = Run({"meshrules", RulesFolder() + "/AutoMesh.txt"}, true);
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    for (const char* line :
         {"list 0 rules 4\nrule 0 0 AM_ROCK_SMALL seed 0 radius 0.8 view -1 flags NoHub GroundNormal TakeStoneColor "
          "options MaxDistToRoad=40 Probability=0.4\n",
          "list 1 rules 1\nrule 1 0 AM_ROCK_BIG seed 0 radius 12 ", "list 2 rules 1\nrule 2 0 AM_HUT ",
          " MiddleMax=4.7\n", "list 4 rules 0\n", "list 5 rules 5\n"})
        EXPECT_NE(tool.out.find(line), std::string::npos) << line << "\n" << tool.out;
    // The hut (a middle rule) leaves the road list. Without radii no mesh is in a library: only the
    // road list keeps them.
    const ChildProcess bare = Run({"meshrules", RulesFolder() + "/RoadMesh.txt"});
    EXPECT_NE(bare.out.find("list 0 rules 0\n"), std::string::npos) << bare.out;
    EXPECT_NE(bare.out.find("list 5 rules 3\nrule 5 0 AM_POST seed 0 radius -1 "), std::string::npos) << bare.out;

    EXPECT_EQ(Run({"meshrules"}).exitCode, 2);
    EXPECT_EQ(Run({"meshrules", "missing.txt"}).exitCode, 1);
    EXPECT_EQ(Run({"meshrules", RulesFolder() + "/AutoMesh.txt", "AM_POST"}).exitCode, 1);
}

TEST_F(WorldToolMeshes, MeshesListsWhatAnObjectPlacesBesideTheSampleRoads)
{
    // An object of 192 over the junction of the sample roads places the posts' rails beside the
    // road along z = 0; the posts themselves are too small to show at that size.
    const ChildProcess large =
        Run({"meshes", "world.txt", "96", "96", "192", "--rules=" + RulesFolder(), "--roads=roads.txt"}, true);
    ASSERT_EQ(large.exitCode, 0) << large.err;
    EXPECT_EQ(large.out.rfind("object 192 at 96 96: ", 0), 0u) << large.out;
    EXPECT_NE(large.out.find("mesh list 5 rule 1 AM_FENCE_RAIL at "), std::string::npos) << large.out;
    EXPECT_EQ(large.out.find("AM_POST"), std::string::npos) << large.out;
    // An object of 24 beside the road shows the posts as well.
    const ChildProcess small =
        Run({"meshes", "world.txt", "40", "20", "24", "--rules=" + RulesFolder(), "--roads=roads.txt"}, true);
    ASSERT_EQ(small.exitCode, 0) << small.err;
    EXPECT_NE(small.out.find("mesh list 5 rule 0 AM_POST at 40.00 "), std::string::npos) << small.out;
    EXPECT_NE(small.out.find(" id 20480 primitive "), std::string::npos) << small.out;

    EXPECT_EQ(Run({"meshes", "world.txt", "96", "96", "192"}).exitCode, 2) << "the rules folder is needed";
    EXPECT_EQ(Run({"meshes", "world.txt", "96", "x", "192", "--rules=" + RulesFolder()}).exitCode, 1);
    EXPECT_EQ(Run({"meshes", "world.txt", "96", "96", "192", "--rules=nowhere"}).exitCode, 1);
}
