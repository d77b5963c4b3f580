// Runs "worldtool roads" on a small network: three roads meet at (100, 0), one of them hidden,
// and a fourth lies apart.

#include "tests/tools/worldtool/WorldToolProgram.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// SetUp runs before each test body, so each test starts from a freshly written net.txt. The tests
// pass the bare file name, which Run resolves in the fixture's folder.
class WorldToolRoads : public WorldToolProgram {
protected:
    void SetUp() override
    {
        // Roads are numbered by their order in the text, 0 to 3; the number after the word road is
        // not that index. The second point line continues road 0, giving it (0, 0), (60, 0) and
        // (100, 0). The temporary stream closes at the end of the statement, so the text is
        // written out before the tool starts.
        std::ofstream(folder.Path() + "net.txt", std::ios::binary) << "road 18\n"
                                                                      "0 0  60 0\n"
                                                                      "100 0\n"
                                                                      "road 5 no-loop\n"
                                                                      "100 0 100 100\n"
                                                                      "road 7 hidden\n"
                                                                      "100 0 200 0\n"
                                                                      "road 2\n"
                                                                      "0 300 100 300\n";
    }

};

} // namespace

TEST_F(WorldToolRoads, AnswersEachQueryOfTheNetwork)
{
    // A null answer marks a query that must end with exit code 2; other answers are compared
    // whole, newline included.
    struct Case { std::vector<std::string> query; const char* answer; };
    // Distances are squared: from (150, 3) the hidden road 2 is only 3 away, but the answer is
    // (100, 3) on road 1, 50 away, hence 2500. Ring entries are road/end pairs, and there the
    // hidden road does count. The touching query finds road 3 though both its ends lie outside the
    // box.
    const Case cases[] = {
        {{"nearest", "30", "2"}, "road 0 segment 0 point 30 0 squared 4\n"},
        {{"nearest", "150", "3"}, "road 1 segment 0 point 100 3 squared 2500\n"},   // the hidden road is passed over
        {{"nearest", "1000", "1000"}, "none\n"},
        {{"ring", "0", "1"}, "ring 0/1 1/0 2/0\n"},
        {{"ring", "3", "0"}, "ring 3/0\n"},
        {{"inside", "-10", "-10", "110", "110"}, "roads 2: 0 1\n"},
        {{"touching", "50", "250", "60", "400"}, "roads 1: 3\n"},
        {{"raycast", "50", "-50", "0", "1", "400"}, "road 0 segment 0 point 50 0 squared 2500\n"},
        {{"follow", "10", "1", "1", "0"}, "along position 20 0 direction 1 0\n"},
        {{"follow", "50", "5", "0", "1", "30"}, nullptr},
        {{"junction", "30", "2"}, "junction 70\n"},
        {{"junction", "50", "302"}, "junction none\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"roads", "net.txt"};
        arguments.insert(arguments.end(), c.query.begin(), c.query.end());
        SCOPED_TRACE(c.query[0]);
        const ChildProcess tool = Run(arguments);
        if (!c.answer) {
            EXPECT_EQ(tool.exitCode, 2);   // a wrong word count shows the usage
            continue;
        }
        EXPECT_EQ(tool.exitCode, 0) << tool.err;
        EXPECT_EQ(tool.out, c.answer);
    }
}

TEST_F(WorldToolRoads, RefusesBadTextsAndQueries)
{
    // Three numbers leave an X without its Z. The message counts text lines from 1, heading
    // included.
    std::ofstream(folder.Path() + "bad.txt", std::ios::binary) << "road 3\n0 0 1\n";
    ChildProcess tool = Run({"roads", "bad.txt", "nearest", "0", "0"});
    EXPECT_EQ(tool.exitCode, 1);
    EXPECT_EQ(tool.err, ">? bad.txt: line 2: a point line holds pairs X Z\n");

    std::ofstream(folder.Path() + "wide.txt", std::ios::binary) << "road 3\n0 0 2000 0\n";
    tool = Run({"roads", "wide.txt", "nearest", "0", "0"});
    EXPECT_EQ(tool.exitCode, 1);
    EXPECT_NE(tool.err.find(">? worldtool: wide.txt: the road of line 1 cannot be stored"), std::string::npos)
        << tool.err;

    // net.txt holds roads 0 to 3, so index 9 is refused although end 0 is valid.
    tool = Run({"roads", "net.txt", "ring", "9", "0"});
    EXPECT_EQ(tool.exitCode, 1);
    EXPECT_EQ(tool.err, ">? worldtool: a ring is asked by a road index and an end 0 or 1\n");
    // A word that is no number gives exit code 1, while an unknown query name counts as a usage
    // error and gives 2.
    tool = Run({"roads", "net.txt", "nearest", "x", "0"});
    EXPECT_EQ(tool.exitCode, 1);
    tool = Run({"roads", "net.txt", "sideways", "0", "0"});
    EXPECT_EQ(tool.exitCode, 2);
    tool = Run({"roads", "missing.txt", "nearest", "0", "0"});
    EXPECT_EQ(tool.exitCode, 1);
}

TEST_F(WorldToolRoads, HubsListTheTwentyHubsTheRoadResourceLoads)
{
    const ChildProcess tool = Run({"hubs", "net.txt"});
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    EXPECT_EQ(tool.out.rfind("hubs 20\nhub 0 at -52240 -57274 box -26333 -28850 -25908 -28425 kind 3 radii 125 300\n", 0), 0u)
        << tool.out;
    // The box is centred on half the hub's position: 553 / 2 = 276.5, and 212.5 to either side
    // gives 64 and 489.
    EXPECT_NE(tool.out.find("hub 19 at 553 -43911 box 64 -22168 489 -21743 kind 3"), std::string::npos);
    EXPECT_EQ(Run({"hubs", "missing.txt"}).exitCode, 1);
    EXPECT_EQ(Run({"hubs"}).exitCode, 2);
}
