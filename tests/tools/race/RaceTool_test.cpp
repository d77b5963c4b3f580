// Runs racetool as people do, on small road texts and the sample generated world.

#include "game/items/MissionInfo.h"
#include "tests/tools/worldtool/WorldToolProgram.h"
#include "tools/race/RaceScriptText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

class RaceToolProgram : public WorldToolProgram {
protected:
    void SetUp() override
    {
        folder.Write("net.txt", "road 11\n0 0  50 0  100 0\n"
                                "road 11\n100 0  150 20  200 0\n"
                                "road 6\n100 0  100 60  100 120\n"
                                "road 3\n0 200  100 200\n"
                                "road 14\n0 300  100 300\n"
                                "road 11 closed\n0 400  100 400\n");
    }
    ChildProcess Race(std::vector<std::string> arguments) const
    {
        ChildProcess tool;
        tool.program = RACETOOL_PROGRAM;
        tool.arguments = std::move(arguments);
        tool.folder = folder.Path();
        tool.input = ChildProcess::Input::Closed;
        EXPECT_TRUE(tool.Run());
        return tool;
    }
    /// The "forward" and "backward" costs that "cost" prints.
    std::pair<std::string, std::string> Cost(const std::string& road, const std::string& profile,
                                              const std::string& variant)
    {
        const ChildProcess tool = Race({"cost", "net.txt", road, profile, variant});
        EXPECT_EQ(tool.exitCode, 0) << tool.err;
        const size_t forward = tool.out.find("forward ");
        const size_t backward = tool.out.find("backward ");
        if (forward == std::string::npos || backward == std::string::npos)
            return {};
        return {tool.out.substr(forward + 8, tool.out.find('\n', forward) - forward - 8),
                tool.out.substr(backward + 9, tool.out.find('\n', backward) - backward - 9)};
    }
};

} // namespace

TEST_F(RaceToolProgram, CostsFollowTheRoadTypeTheVariantAndTheClosedMark)
{
    struct Case { const char* road; const char* profile; const char* variant; const char* cost; };
    const Case cases[] = {
        {"3", "6", "0", "6.667"},     {"3", "6", "1", "1000000.000"}, {"4", "6", "0", "1000000.000"},
        {"5", "1", "0", "1000000.000"}, {"0", "6", "1", "66.667"},    {"0", "0", "1", "100.000"},
        {"2", "1", "0", "120.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("road ") + c.road + " profile " + c.profile + " variant " + c.variant);
        const auto [forward, backward] = Cost(c.road, c.profile, c.variant);
        EXPECT_EQ(forward, c.cost);
        EXPECT_EQ(backward, c.cost) << "level ground costs the same both ways";
    }
}

TEST_F(RaceToolProgram, RouteAcrossTheJunctionOnTheSampleWorld)
{
    WriteSampleGenWorld();
    const ChildProcess route = Race({"route", "world.txt", "net.txt", "20", "0", "175", "10"});
    ASSERT_EQ(route.exitCode, 0) << route.err;
    EXPECT_EQ(route.out.rfind("found 1\nroads 0 1\n", 0), 0u) << route.out;
    EXPECT_NE(route.out.find("\nnext turn "), std::string::npos);
    const ChildProcess none = Race({"route", "world.txt", "net.txt", "20", "0", "5000", "5000"});
    EXPECT_EQ(none.out, "found 0\n");
}

TEST_F(RaceToolProgram, QuadTreeRevealsCirclesOnTheMapTree)
{
    const ChildProcess tree = Race({"quadtree", "100", "100", "0", "100", "100", "100"});
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    EXPECT_EQ(tree.out, "reveal 100 100 0 split 9 leaves 28 visited 1\n"
                        "reveal 100 100 100 split 9 leaves 28 visited 1\n");
}

TEST_F(RaceToolProgram, ChainOfARaceScriptOnTheSampleWorldAndTheCursorAtEachPoint)
{
    WriteSampleGenWorld();
    // Start at the origin facing +x (a yaw of 90 degrees), a checkpoint at the junction, the end on
    // the second road; the start rotation also as a rotation vector.
    folder.Write("race.txt", "EMD_Begin\nEMD_SetName \"Two roads\"\nEMD_SetStartPos 0 0 0\nEMD_SetStartRot 90\n"
                             "EMD_SetCheckpoint 100 0 0 0 1.5707963 0 1\nEMD_SetEndPos 200 0 0\n"
                             "EMD_SetEndRot 0 1.5707963 0 1\nEMD_End\n");
    const ChildProcess chain = Race({"chain", "world.txt", "net.txt", "race.txt", "50", "2", "150", "15"});
    ASSERT_EQ(chain.exitCode, 0) << chain.err;
    EXPECT_NE(chain.out.find("path chains 1\nchain 0 request 0 straight-gaps 1 weights 0.500 1.000 profile 6 0 "
                             "cursors 1 blocks 16\n"),
              std::string::npos)
        << chain.out;
    EXPECT_NE(chain.out.find("  block 0 straight start -101.00 0.00 end -91.00 0.00 width "), std::string::npos)
        << chain.out;
    EXPECT_NE(chain.out.find("  block 10 checkpoint start -1.00 0.00 end 1.00 0.00 width "), std::string::npos);
    EXPECT_NE(chain.out.find("  block 12 checkpoint start 99.00 0.00 end 101.00 0.00 width "), std::string::npos);
    EXPECT_NE(chain.out.find("  block 15 finish start 201.00 0.00 end 301.00 0.00 width "), std::string::npos);
    EXPECT_NE(chain.out.find("\npoint 50.00 2.00 block 11 road position 50.00 0.00 widths "), std::string::npos)
        << chain.out;
    EXPECT_NE(chain.out.find("\npoint 150.00 15.00 block 13 road position "), std::string::npos) << chain.out;
    EXPECT_NE(chain.out.find("\nahead "), std::string::npos);
    const ChildProcess broken = Race({"chain", "world.txt", "net.txt", "net.txt"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("no EMD_Begin"), std::string::npos) << broken.err;
}

TEST_F(RaceToolProgram, ChainOfARaceWithCourseLinesJoinsItsGatesAlongTheSplineCourse)
{
    WriteSampleGenWorld();
    // Edge lines at z = 8 and -8 around a guide line at z = 2, along the whole race.
    const std::string race = "EMD_Begin\nEMD_SetStartPos 0 0 0\nEMD_SetStartRot 90\n"
                             "EMD_SetCheckpoint 100 0 0 0 1.5707963 0 1\nEMD_SetEndPos 200 0 0\n"
                             "EMD_SetEndRot 0 1.5707963 0 1\nEMD_End\n";
    folder.Write("race.txt", race + "CourseLine -100 8 100 8 300 8\nCourseLine -100 2 100 2 300 2\n"
                                    "CourseLine -100 -8 100 -8 300 -8\n");
    const ChildProcess chain = Race({"chain", "world.txt", "net.txt", "race.txt", "50", "2"});
    ASSERT_EQ(chain.exitCode, 0) << chain.err;
    EXPECT_NE(chain.out.find("  block 11 spline start 1.00 0.00 end 99.00 0.00 width "), std::string::npos)
        << chain.out;
    EXPECT_NE(chain.out.find("\npoint 50.00 2.00 block 11 spline position 50.00 0.00 widths 8.00 8.00 "),
              std::string::npos)
        << chain.out;
    // The map's polyline: the guide line from its first segment's first point, then every
    // sub-span end (each 25 long, past 10).
    EXPECT_NE(chain.out.find("spline polyline 17 -100.00,2.00 -75.00,2.00 -50.00,2.00 "), std::string::npos)
        << chain.out;

    // Without its third line the course has no lanes: the gates are joined by road.
    folder.Write("race.txt", race + "CourseLine -100 8 100 8 300 8\nCourseLine -100 -8 100 -8 300 -8\n");
    const ChildProcess road = Race({"chain", "world.txt", "net.txt", "race.txt", "50", "2"});
    ASSERT_EQ(road.exitCode, 0) << road.err;
    EXPECT_NE(road.out.find("\npoint 50.00 2.00 block 11 road position 50.00 0.00 widths "), std::string::npos)
        << road.out;
    folder.Write("race.txt", race + "CourseLine 1 2 3\n");
    const ChildProcess odd = Race({"chain", "world.txt", "net.txt", "race.txt"});
    EXPECT_EQ(odd.exitCode, 1);
    EXPECT_NE(odd.err.find("CourseLine needs two or more x z points"), std::string::npos) << odd.err;
}

TEST_F(RaceToolProgram, GridOfARaceWithTiersPlacesAndAITimes)
{
    WriteSampleGenWorld();
    folder.Write("race.txt", "EMD_Begin\nEMD_SetStartPos 0 0 0\nEMD_SetStartRot 90\n"
                             "EMD_SetCheckpoint 100 0 0 0 1.5707963 0 1\nEMD_SetEndPos 200 0 0\nEMD_End\n");
    const ChildProcess grid = Race({"grid", "world.txt", "net.txt", "race.txt", "5"});
    ASSERT_EQ(grid.exitCode, 0) << grid.err;
    // Rows 10 m apart behind the start, places 3.5 m to either side, the cars facing +x; the
    // player's place is the last, on row 2.
    for (const char* line : {"grid place 0 row 0 column 0 position -10.00 ", "grid place 1 row 0 column 1 position -10.00 ",
                             "grid place 5 row 2 column 1 position -30.00 "})
        EXPECT_NE(grid.out.find(line), std::string::npos) << line << "\n" << grid.out;
    EXPECT_NE(grid.out.find(" 3.50 heading 90.0\n"), std::string::npos);
    EXPECT_NE(grid.out.find("ai drivers 5 simple 0 eliminated 0\n"), std::string::npos);
    for (const char* driver : {"driver 0 tier 2 fraction 1.000 place 4 ", "driver 1 tier 1 fraction 1.000 place 3 ",
                               "driver 2 tier 1 fraction 0.500 place 2 ", "driver 4 tier 0 fraction 0.500 place 0 "})
        EXPECT_NE(grid.out.find(driver), std::string::npos) << driver;
    EXPECT_NE(grid.out.find(" derived target "), std::string::npos);
    EXPECT_NE(grid.out.find("racers 6 finished 0"), std::string::npos);

    const ChildProcess given = Race({"grid", "world.txt", "net.txt", "race.txt", "1", "--aitime=300"});
    ASSERT_EQ(given.exitCode, 0) << given.err;
    EXPECT_NE(given.out.find("driver 0 tier 2 fraction 1.000 place 0 name "), std::string::npos) << given.out;
    EXPECT_NE(given.out.find(" ai time 300.00 given target 300.00 planned 300.00 "), std::string::npos) << given.out;
    const ChildProcess knockOut = Race({"grid", "world.txt", "net.txt", "race.txt", "2", "3", "--difficulty=2"});
    EXPECT_NE(knockOut.out.find("driver 1 tier 4 "), std::string::npos) << knockOut.out;
    for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
             {"grid", "world.txt", "net.txt", "race.txt"}, {"grid", "world.txt", "net.txt", "race.txt", "x"},
             {"grid", "world.txt", "net.txt", "race.txt", "2", "--difficulty=3"},
             {"grid", "world.txt", "net.txt", "race.txt", "2", "--speed=3"}})
        EXPECT_EQ(Race(line).exitCode, 2) << line.back();
}

TEST_F(RaceToolProgram, GridPathGoesRoundALakeOfTheRoadTextOverSeveralFrames)
{
    WriteSampleGenWorld();
    folder.Write("lake.txt", "lake 150 300 40 10000\n");
    const ChildProcess grid = Race({"gridpath", "world.txt", "0", "300", "300", "300", "--roads=lake.txt"});
    ASSERT_EQ(grid.exitCode, 0) << grid.err;
    int frames = 0;
    int expansions = 0;
    long long cells = 0;
    int most = 0;
    long long mostCells = 0;
    int count = 0;
    ASSERT_EQ(std::sscanf(grid.out.c_str(), "frames %d expansions %d cells %lld most per frame %d %lld\nroute %d",
                          &frames, &expansions, &cells, &most, &mostCells, &count),
              6)
        << grid.out;
    EXPECT_GT(frames, 1);
    EXPECT_LE(most, 600);
    ASSERT_GE(count, 3) << grid.out;
    std::istringstream lines(grid.out.substr(grid.out.find("route ")));
    std::string line;
    std::getline(lines, line);
    for (int i = 0; i < count && std::getline(lines, line); ++i) {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        ASSERT_EQ(std::sscanf(line.c_str(), "%f %f %f", &x, &y, &z), 3) << line;
        EXPECT_FALSE(std::fabs(x - 150.0f) <= 40.0f && std::fabs(z - 300.0f) <= 40.0f) << line;
    }
}

TEST(RaceScriptText, ARefusedScriptLeavesTheRaceAsItWasAndGateKindsAreZeroToTwo)
{
    struct Case {
        const char* checkpoint;
        bool read;
    };
    const Case cases[] = {
        {"EMD_SetCheckpoint 5 0 5 0 0 0 1 2", true},    {"EMD_SetCheckpoint 5 0 5 0 0 0 1 0 90", true},
        {"EMD_SetCheckpoint 5 0 5 0 0 0 1 3", false},   {"EMD_SetCheckpoint 5 0 5 0 0 0 1 -1", false},
        {"EMD_SetCheckpoint 5 0 5 0 0 0 1 1.5", false}, {"EMD_SetCheckpoint 5 0 5 0 0 0 1 1e30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkpoint);
        MissionInfo race;
        std::string error;
        ASSERT_TRUE(ReadRaceScript("EMD_Begin\nEMD_SetCheckpoint 1 0 1\nEMD_SetNbLoop 2\nEMD_End\n", race, error));
        const std::string script = std::string("EMD_Begin\nEMD_SetNbLoop 5\n") + c.checkpoint + "\nEMD_End\n";
        EXPECT_EQ(ReadRaceScript(script, race, error), c.read);
        EXPECT_EQ(race.lapCount, c.read ? 5 : 2);
        EXPECT_EQ(race.checkpoints.GetCount(), c.read ? 2u : 1u);
        if (!c.read) {
            EXPECT_EQ(error, "line 3: EMD_SetCheckpoint has wrong values");
        }
    }
}

TEST_F(RaceToolProgram, OptionsPrintTheShortTextOfEachStartOptionWord)
{
    const ChildProcess tool = Race({"options", "0", "0x881", "2432", "0x800"});
    EXPECT_EQ(tool.exitCode, 0) << tool.err;
    EXPECT_EQ(tool.out, "0x0 Global time & weather\n0x881 Tornado rain at start\n0x980 rain\n0x800 sunny\n");
}

TEST_F(RaceToolProgram, AWrongLineGetsTheUsage)
{
    for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
             {"quadtree", "1", "2"}, {"cost", "net.txt", "0", "7", "0"}, {"route", "w", "n", "1", "2", "3"},
             {"chain", "w", "n"}, {"chain", "w", "n", "r", "1"}, {"gridpath", "w", "1", "2", "3"},
             {"options"}, {"options", "0x"}, {"options", "12abc"}, {"options", "-1"}}) {
        const ChildProcess tool = Race(line);
        EXPECT_EQ(tool.exitCode, 2);
        EXPECT_NE(tool.err.find("usage: racetool"), std::string::npos);
    }
    const ChildProcess missing = Race({"cost", "no-such.txt", "0", "6", "1"});
    EXPECT_EQ(missing.exitCode, 1);
}

TEST_F(RaceToolProgram, DriveWritesARowPerFrameAndDriverTheSameForTheSameFrameTimes)
{
    WriteSampleGenWorld();
    folder.Write("race.txt", "EMD_Begin\nEMD_SetStartPos 0 0 0\nEMD_SetStartRot 90\n"
                             "EMD_SetCheckpoint 100 0 0 0 1.5707963 0 1\nEMD_SetEndPos 200 0 0\nEMD_End\n");
    const ChildProcess drive = Race({"drive", "world.txt", "net.txt", "race.txt", "3", "4", "0.05"});
    ASSERT_EQ(drive.exitCode, 0) << drive.err;
    std::istringstream lines(drive.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "time,driver,x,y,z,speed,limit,aim_x,aim_z,follow,curves,rank,remaining,recovery,car_x,car_z");
    int rows = 0;
    float lastX[3] = {-1e9f, -1e9f, -1e9f};
    float firstX[3] = {0.0f, 0.0f, 0.0f};
    while (std::getline(lines, line)) {
        std::vector<float> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            f.push_back(std::stof(field));
        ASSERT_EQ(f.size(), 16u) << line;
        const auto driver = static_cast<int>(f[1]);
        if (rows < 3)
            firstX[driver] = f[2];
        lastX[driver] = f[2];
        EXPECT_NEAR(f[14], f[2], 1e-3f) << "the vehicle stands at the driver's pose: " << line;
        EXPECT_NEAR(f[15], f[4], 1e-3f) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 80 * 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(lastX[i], firstX[i] + 10.0f) << "driver " << i << " drives along the race";
    EXPECT_EQ(Race({"drive", "world.txt", "net.txt", "race.txt", "3", "4", "0.05"}).out, drive.out)
        << "the same frame times write the same bytes";
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"drive", "world.txt", "net.txt", "race.txt", "3"}, {"drive", "world.txt", "net.txt", "race.txt", "3", "x"},
             {"drive", "world.txt", "net.txt", "race.txt", "3", "4", "0"}})
        EXPECT_EQ(Race(bad).exitCode, 2) << bad.back();
}
