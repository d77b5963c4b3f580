/*
 * Checks the text form of a road network, its saving to a file and the delayed save of
 * MapRoadTask. A store is turned into one string of header, roads and END line, which
 * WriteRoadNetworkFile puts into an output folder under a plain file name. MapRoadTask takes a
 * request, counts updates, then saves and rebuilds the grid and graph.
 */
#include "worldgen/roads/RoadNetworkFile.h"

#include "tests/support/TempFolder.h"
#include "tests/worldgen/roads/RoadFixtures.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/roads/MapRoadTask.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Written to the file as code 6.
constexpr uint8_t kRouteSimple = 11;

// The bounds are whole numbers beyond the points: 0 gives -1, 2 gives 3 and 10.5 gives 11. The
// comparison is exact, including the space after the last coordinate.
const char* const kOneRoadFile = "TimeToGenerate 0h 0m 1s\n"
                                 "GenRoadNb 1\n"
                                 "GenRoadMin -1 -1\n"
                                 "GenRoadMax 11 3\n"
                                 "Road 6 2\n"
                                 "0 0 10.5 2 \n"
                                 "END\n";

std::unique_ptr<StockRoads> OneRoadStore()
{
    auto store = std::make_unique<StockRoads>();
    AddTestRoad(*store, {{0.0f, 0.0f}, {10.5f, 2.0f}}, kRouteSimple);
    store->BuildGrid(true);
    return store;
}

} // namespace

TEST(RoadNetworkFile, OneRoadIsWrittenWithItsBoundsCodeAndPoints)
{
    EXPECT_EQ(roadnetworkfile::RoadNetworkText(*OneRoadStore()), kOneRoadFile);
}

TEST(RoadNetworkFile, HiddenRoadsAreLeftOutAndUncodedTypesWriteZero)
{
    auto store = std::make_unique<StockRoads>();
    // Type 10 has no code and writes 0. Its first coordinate shows the six significant digits of
    // the output: 12345.75 becomes 12345.8.
    AddTestRoad(*store, {{12345.75f, 0.0f}, {12350.0f, 0.0f}}, 10);
    AddTestRoad(*store, {{0.0f, 0.0f}, {5.0f, 0.0f}}, kRouteSimple);
    AddTestRoad(*store, {{0.0f, 5.0f}, {5.0f, 5.0f}}, 18);
    store->Road(1).SetFlags(roadflags::kHidden);
    store->BuildGrid(true);
    const std::string text = roadnetworkfile::RoadNetworkText(*store);
    EXPECT_NE(text.find("GenRoadNb 2\n"), std::string::npos);
    EXPECT_NE(text.find("Road 0 2\n12345.8 0 12350 0 \n"), std::string::npos);
    EXPECT_NE(text.find("Road 12 2\n0 5 5 5 \n"), std::string::npos);
    // The hidden road is the only one here whose type writes 6, so its absence shows that it was
    // skipped, as does the count of 2.
    EXPECT_EQ(text.find("Road 6"), std::string::npos);
}

TEST(RoadNetworkFile, SavingWritesIntoTheOutputFolderAndKeepsEveryFlag)
{
    TempFolder folder;
    auto store = OneRoadStore();
    const uint32_t flags = roadflags::kNoForward | roadflags::kNoLoop | roadflags::kOnMapRoute | roadflags::kSurfacesBuilt;
    store->Road(0).SetFlags(flags);
    ASSERT_TRUE(WriteRoadNetworkFile("roads.txt", folder.Path(), *store));
    EXPECT_EQ(TempFolder::Read(folder / "roads.txt"), kOneRoadFile);
    EXPECT_EQ(store->Road(0).LoadC() & flags, flags);
    // No temporary file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(folder / "roads.txt.tmp"));
}

TEST(RoadNetworkFile, NamesOutsideTheOutputFolderAndUnwritableFilesAreReported)
{
    TempFolder folder;
    auto store = OneRoadStore();
    // A parent, an absolute path, a subfolder with either slash, and an empty name are all
    // refused.
    for (const char* name : {"../roads.txt", "/tmp/roads.txt", "sub/roads.txt", "sub\\roads.txt", ""})
        EXPECT_FALSE(WriteRoadNetworkFile(name, folder.Path(), *store)) << name;
    EXPECT_FALSE(WriteRoadNetworkFile("roads.txt", folder / "missing/", *store));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(MapRoadTask, ASaveIsWrittenOnTheEleventhUpdateThenTheNetworkIsRebuilt)
{
    TempFolder folder;
    auto network = std::make_unique<GwRoad_Z>();
    AddTestRoad(network->roads, {{0.0f, 0.0f}, {10.5f, 2.0f}}, kRouteSimple);
    ASSERT_TRUE(network->RebuildRoadNetwork());
    MapRoadTask task;
    task.RequestSave("roads.txt");
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(task.Update(*network, folder.Path()));
    EXPECT_FALSE(std::filesystem::exists(folder / "roads.txt"));
    // A road added meanwhile is written and joins the rebuilt grid and graph.
    AddTestRoad(network->roads, {{10.5f, 2.0f}, {30.0f, 2.0f}}, kRouteSimple);
    EXPECT_TRUE(task.Update(*network, folder.Path()));
    EXPECT_EQ(task.Mode(), MapRoadTask::kModeNone);
    EXPECT_NE(TempFolder::Read(folder / "roads.txt").find("GenRoadNb 2\n"), std::string::npos);
    RoadPosition at;
    EXPECT_GE(network->roads.FindNearestRoad({25.0f, 2.0f}, at, 5.0f), 0.0f);
    EXPECT_EQ(at.road, 1);
    // Its first point (10.5, 2) is the last point of road 0.
    EXPECT_TRUE(network->roads.IsJoinedAtEnd(1, 0));
    EXPECT_TRUE(network->graph.IsBound());
}

TEST(MapRoadTask, AFailedSaveIsReportedOnce)
{
    auto network = std::make_unique<GwRoad_Z>();
    MapRoadTask task;
    task.RequestSave("../roads.txt");
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(task.Update(*network, "/nonexistent-output/"));
    // The eleventh update tries the save and fails; the request is then dropped, so the twelfth
    // succeeds without trying again.
    EXPECT_FALSE(task.Update(*network, "/nonexistent-output/"));
    EXPECT_TRUE(task.Update(*network, "/nonexistent-output/"));
}
