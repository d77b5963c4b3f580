// Runs "worldtool roadchunk", "roadfile", "route" and "lake" on a small network: three roads meet
// at (100, 0), four more close a loop, and a square lake lies apart.

#include "engine/kernel/ByteReader.h"
#include "tests/tools/worldtool/WorldToolProgram.h"
#include "worldgen/roads/GwRoad_Z.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class WorldToolRoute : public WorldToolProgram {
protected:
    void SetUp() override
    {
        // Roads 0 to 2 share (100, 0); roads 3 to 6 are the sides of a square, and road 6 is both
        // no-loop and hidden so that the file and chunk tests can tell the two marks apart. The
        // lake is centred on x 200, z 250, with its water level at 12.
        folder.Write("net.txt", "road 11\n0 0  50 0  100 0\n"
                                "road 11\n100 0  150 20  200 0\n"
                                "road 6\n100 0  100 60  100 120\n"
                                "road 5\n300 0  400 0\n"
                                "road 5\n400 0  400 100\n"
                                "road 5\n400 100  300 100\n"
                                "road 5 no-loop hidden\n300 100  300 0\n"
                                "lake 200 250 64 12\n");
    }

};

} // namespace

TEST_F(WorldToolRoute, RouteListsTheRoadsCostAndBothDirections)
{
    // Across the junction: the whole start road, then the destination road's first segment.
    const ChildProcess across = Run({"route", "net.txt", "20", "0", "175", "10"});
    EXPECT_EQ(across.exitCode, 0) << across.err;
    // The start road counts with its full length of 100, not the 80 left from x = 20. The first
    // segment of road 1 adds sqrt(50 x 50 + 20 x 20) = 53.852. Road 0 is left by its last point
    // and road 1 entered by its first, which gives directions 1 and 0.
    EXPECT_EQ(across.out, "roads none\ncost 153.852\n"
                          "start road 0 segment 0 point 20 0 direction 1\n"
                          "destination road 1 segment 1 point 175 10 direction 0\n");
    const ChildProcess loop = Run({"route", "net.txt", "310", "0", "390", "100"});
    // Only roads between the two ends are listed, here road 4. The cost is 100 for road 3 and 100
    // for road 4; the destination lies in the first segment of road 5, so no whole segment of it
    // is added.
    EXPECT_EQ(loop.out, "roads 4\ncost 200\n"
                        "start road 3 segment 0 point 310 0 direction 1\n"
                        "destination road 5 segment 0 point 390 100 direction 0\n");
    EXPECT_EQ(Run({"route", "net.txt", "0", "0", "0", "2000"}).out, "no route\n");
    // Unlike the queries of the roads command, a coordinate that is no number counts as a usage
    // error here.
    EXPECT_EQ(Run({"route", "net.txt", "0", "0", "x", "2"}).exitCode, 2);
}

TEST_F(WorldToolRoute, LakeAnswersForTheWaterAndTheShape)
{
    EXPECT_EQ(Run({"lake", "net.txt", "200", "12", "250"}).out, "in lake yes\nin lake shape yes\n");
    // A point exactly at level 12 is still in the water, and 12.01 is above it. The shape test
    // ignores the height and looks at x and z alone.
    EXPECT_EQ(Run({"lake", "net.txt", "200", "12.01", "250"}).out, "in lake no\nin lake shape yes\n");
    EXPECT_EQ(Run({"lake", "net.txt", "100", "0", "250"}).out, "in lake no\nin lake shape no\n");
}

TEST_F(WorldToolRoute, RoadFileWritesTheVisibleRoads)
{
    ASSERT_EQ(Run({"roadfile", "net.txt", "roads.txt"}).exitCode, 0);
    const std::string text = TempFolder::Read(folder / "roads.txt");
    // Six of the seven roads are written, since road 6 is hidden. The bounds are those of the
    // written points, 0 to 400 and 0 to 120, widened by 1 on each side.
    EXPECT_EQ(text.rfind("TimeToGenerate 0h 0m 1s\nGenRoadNb 6\nGenRoadMin -1 -1\nGenRoadMax 401 121\n"
                         "Road 6 3\n0 0 50 0 100 0 \n",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find("300 100 300 0"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "END\n");
}

TEST_F(WorldToolRoute, RoadChunkLoadsBackIntoTheRoadResource)
{
    const ChildProcess made = Run({"roadchunk", "net.txt", "net.chunk", "--link=SampleWorld"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out, "road chunk: 7 roads, 1 lakes, 306 bytes\n");
    const std::string bytes = TempFolder::Read(folder / "net.chunk");
    // This has to be an ASSERT, because the next check indexes into the bytes.
    ASSERT_EQ(bytes.size(), 306u);
    // The no-loop road's type byte carries the mark in bit 7.
    EXPECT_EQ(static_cast<uint8_t>(bytes[20 + 3 * 18 + 3 * 13]), 0x85);

    auto resource = std::make_unique<GwRoad_Z>();
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(resource->Load(cursor));
    EXPECT_EQ(resource->roads.GetNbItems(), 7);
    EXPECT_TRUE(resource->roads.Road(6).HasFlags(roadflags::kNoLoop));
    // The hidden mark of the text is not carried by the chunk: road 6 is stored and counted like
    // the others and comes back visible.
    EXPECT_FALSE(resource->roads.Road(6).HasFlags(roadflags::kHidden));
    EXPECT_TRUE(resource->roads.IsJoinedAtEnd(2, 0));
    EXPECT_TRUE(resource->lakes.IsPointInLake(200.0f, 12.0f, 250.0f));
    EXPECT_EQ(resource->linkedKey, NameKeyOf("SampleWorld"));

    EXPECT_EQ(Run({"roadchunk", "net.txt"}).exitCode, 2);
    folder.Write("bad.txt", "road 5\n0 0 2000 0\n");
    const ChildProcess refused = Run({"roadchunk", "bad.txt", "bad.chunk"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find(">? worldtool: bad.txt: the road of line 1 cannot be stored"), std::string::npos)
        << refused.err;
}
