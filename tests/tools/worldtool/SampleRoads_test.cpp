// The sample data root's road network: its big-file manifest carries the payload that the chunk
// writer makes from the road text quoted in the manifest's heading, and that payload loads.

#include "engine/kernel/ByteReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"
#include "tools/bigfile/BigFileManifest.h"
#include "tools/worldtool/RoadChunkWriter.h"
#include "tools/worldtool/RoadText.h"
#include "worldgen/roads/GwRoad_Z.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

/// The road text quoted in the manifest's heading: its "//   " lines.
std::string QuotedRoadText(const std::string& manifest)
{
    // A text whose first line doesn't begin with "//" gives an empty string, since the loop ends
    // before it adds anything.
    std::istringstream lines(manifest);
    std::string text;
    // The rfind call with position 0 is a prefix test. The first line without "//" ends the
    // heading, so "//" lines further down the manifest never reach the road text.
    for (std::string line; std::getline(lines, line) && line.rfind("//", 0) == 0;) {
        // Two slashes and three blanks make the five characters cut off: "//   road 11" becomes
        // "road 11". Heading lines with fewer blanks are skipped as prose.
        if (line.rfind("//   ", 0) == 0)
            text += line.substr(5) + "\n";
    }
    return text;
}

} // namespace

TEST(SampleRoads, TheManifestCarriesTheWritersChunkOfItsRoadText)
{
    const std::string manifestText = TempFolder::Read(TestDataDir() + "/../../data/SampleRoads.DPC.txt");
    ASSERT_FALSE(manifestText.empty());
    BigFileManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse(manifestText, error)) << error;
    // These two sizes must hold before the [0] below is read, so they are asserted and not just
    // expected.
    ASSERT_EQ(manifest.blocks.size(), 1u);
    ASSERT_EQ(manifest.blocks[0].objects.size(), 1u);
    const BigFileManifest::Object& object = manifest.blocks[0].objects[0];
    EXPECT_EQ(object.className, "GwRoad_Z");

    RoadText text;
    ASSERT_TRUE(text.Parse(QuotedRoadText(manifestText), "SampleRoads", error)) << error;
    std::vector<uint8_t> chunk;
    ASSERT_TRUE(RoadChunkWriter::Write(text, NameKeyOf("SampleWorld"), chunk, error)) << error;
    // Compares byte by byte, so editing the quoted text, the payload or the writer's format
    // without the others fails here.
    EXPECT_EQ(object.payload, chunk);

    auto resource = std::make_unique<GwRoad_Z>();
    // The cursor reads the manifest's own bytes, not the chunk just written, so loading is tested
    // on what the data file holds.
    ByteReader cursor(object.payload.data(), object.payload.size());
    ASSERT_TRUE(resource->Load(cursor));
    const StockRoads& roads = resource->roads;
    ASSERT_EQ(roads.GetNbItems(), 7);
    int32_t ring[StockRoads::kMaxRingEnds];
    // Only the number of road ends in the ring is checked; their order in the array is left open.
    EXPECT_EQ(roads.ListRing(0, 1, ring, StockRoads::kMaxRingEnds), 3) << "three roads meet at (100, 0)";
    EXPECT_EQ(roads.ListRing(3, 1, ring, StockRoads::kMaxRingEnds), 2);
    EXPECT_TRUE(roads.IsJoinedAtEnd(3, 6)) << "the loop closes";
    EXPECT_TRUE(roads.Road(6).HasFlags(roadflags::kNoLoop));
    EXPECT_EQ(resource->lakes.GetNbItems(), 2);
    EXPECT_TRUE(resource->lakes.IsPointInLake(200.0f, 11.0f, 650.0f));
    EXPECT_TRUE(resource->lakes.IsPointInLakeShape(200.0f, 260.0f)) << "the small lake behind the level camera";
    // With the check above, this puts the small lake's edge between z 200 and z 260 on the line x
    // = 200.
    EXPECT_FALSE(resource->lakes.IsPointInLakeShape(200.0f, 200.0f)) << "no water over the level camera's ground";
    EXPECT_EQ(resource->hubs.GetNbItems(), StockHubs::kDefaultHubCount) << "the road resource refills its hubs";
}
