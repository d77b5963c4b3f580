/*
 * Parses small road texts and checks the roads and lakes they yield, or the exact message of a
 * refusal. A road line opens a road and the number pairs on later lines add points to it, until
 * another road line or a lake line ends it. Messages carry the name passed to Parse and the number
 * of the offending line.
 */
#include "tools/worldtool/RoadText.h"

#include "worldgen/roads/RoadRecord.h"

#include <gtest/gtest.h>

TEST(RoadText, ReadsRoadsFlagsAndPoints)
{
    RoadText text;
    std::string error;
    ASSERT_TRUE(text.Parse("# a junction\n"
                           "road 18 hidden no-loop\n"
                           "0 0 10.5 -2\n"
                           "\n"
                           "20 0   # the last point\n"
                           "road 0\n"
                           "-3.25 4\n",
                           "net.txt", error))
        << error;
    ASSERT_EQ(text.roads.size(), 2u);
    EXPECT_EQ(text.roads[0].type, 18);
    EXPECT_EQ(text.roads[0].flags, roadflags::kHidden | roadflags::kNoLoop);
    // One line may hold several pairs, and a blank line does not end the road: two points come
    // from the first line and one from the line after the gap.
    ASSERT_EQ(text.roads[0].points.size(), 3u);
    EXPECT_FLOAT_EQ(text.roads[0].points[1].x, 10.5f);
    EXPECT_FLOAT_EQ(text.roads[0].points[1].y, -2.0f);
    EXPECT_EQ(text.roads[1].line, 6);
    EXPECT_EQ(text.roads[1].points.size(), 1u);
}

TEST(RoadText, RefusesBadTextNamingTheLine)
{
    struct Case { const char* text; const char* error; };
    // An empty road is noticed either at the next road line, which is then the line named, or at
    // the end of the text, where the road's own line is named. The lake limit applies to its
    // edges, not only its centre: 64990 + 20 = 65010 is refused.
    const Case cases[] = {
        {"0 0\n", ">? t: line 1: points before the first road line"},
        {"road 21\n0 0\n", ">? t: line 1: a road line is \"road TYPE [flags]\" with TYPE 0 to 20"},
        {"road -1\n0 0\n", ">? t: line 1: a road line is \"road TYPE [flags]\" with TYPE 0 to 20"},
        {"road 3 fast\n0 0\n", ">? t: line 1: unknown road flag fast"},
        {"road 3\n0 0 1\n", ">? t: line 2: a point line holds pairs X Z"},
        {"road 3\n0 x\n", ">? t: line 2: bad number in 0 x"},
        {"road 3\n0 nan\n", ">? t: line 2: bad number in 0 nan"},
        {"road 3\n0 65001\n", ">? t: line 2: a coordinate lies beyond 65000"},
        {"road 3\nroad 4\n0 0\n", ">? t: line 2: the road of line 1 has no points"},
        {"road 3\n0 0\nroad 4\n", ">? t: line 3: the road has no points"},
        {"road 3\n0 0\nlake 0 0 10 1\n5 5\n", ">? t: line 4: points after a lake line"},
        {"lake 0 0 10\n", ">? t: line 1: a lake line is \"lake X Z HALFSIZE LEVEL\""},
        {"lake 0 0 0 1\n", ">? t: line 1: a lake needs a positive half-size and must lie within 65000"},
        {"lake 64990 0 20 1\n", ">? t: line 1: a lake needs a positive half-size and must lie within 65000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RoadText text;
        // Parse must not touch the lists until the whole text is accepted; clearing or appending
        // before a failure would change this count of one.
        text.roads.emplace_back();
        std::string error;
        EXPECT_FALSE(text.Parse(c.text, "t", error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text.roads.size(), 1u);   // the caller's roads stay as they were
    }
}

TEST(RoadText, ReadsSquareLakesBetweenRoads)
{
    RoadText text;
    std::string error;
    // The four lake numbers are centre x, centre z, half-size and level, so this lake covers x
    // from 136 to 264.
    ASSERT_TRUE(text.Parse("road 5\n0 0 10 0\nlake 200 -250 64 12.5\nroad 6\n1 1\n", "t", error)) << error;
    ASSERT_EQ(text.roads.size(), 2u);
    ASSERT_EQ(text.lakes.size(), 1u);
    EXPECT_FLOAT_EQ(text.lakes[0].x, 200.0f);
    EXPECT_FLOAT_EQ(text.lakes[0].z, -250.0f);
    EXPECT_FLOAT_EQ(text.lakes[0].halfSize, 64.0f);
    EXPECT_FLOAT_EQ(text.lakes[0].level, 12.5f);
}

TEST(RoadText, ARoadHoldsAtMost4095Points)
{
    std::string body = "road 1\n";
    for (int i = 0; i < 4095; ++i)
        body += std::to_string(i % 1000) + " 0\n";
    RoadText text;
    std::string error;
    EXPECT_TRUE(text.Parse(body, "t", error)) << error;
    EXPECT_FALSE(text.Parse(body + "1 1\n", "t", error));
    EXPECT_EQ(error, ">? t: line 4097: a road holds at most 4095 points");
}
