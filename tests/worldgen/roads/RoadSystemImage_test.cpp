/*
 * Checks the picture drawn of a finished road store, from the type found at one point up to the
 * bytes on disk. Each test adds roads to the fixture's store, calls FinishTestStore, and then asks
 * for a type, a colour or a whole TGA file. The road type table is filled before each test, as the
 * distances probed here come from it. The last test goes through a pending request, which is held
 * outside the store.
 */
#include "worldgen/roads/RoadSystemImage.h"

#include "RoadFixtures.h"
#include "worldgen/roads/RoadTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr uint8_t kImageTrailType = 4;
constexpr uint8_t kImageHighwayType = 18;

class RoadSystemImage : public ::testing::Test {
protected:
    StockRoads store;
    std::vector<int32_t> scratch;
    void SetUp() override
    {
        // One grey serves for all three colour inputs, because the picture's colours come from
        // ColourOfType and not from these.
        const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        SetUpRoadTypes(colour, colour, colour);
    }
};

} // namespace

TEST_F(RoadSystemImage, WhereAHighwayCrossesATrailTheHighestTypeWinsAndPaintsOrange)
{
    AddTestRoad(store, {{-500.0f, 0.0f}, {500.0f, 0.0f}}, kImageTrailType);
    AddTestRoad(store, {{0.0f, -500.0f}, {0.0f, 500.0f}}, kImageHighwayType);
    FinishTestStore(store);
    EXPECT_EQ(roadimage::RoadTypeAt(store, {0.0f, 0.0f}, scratch), kImageHighwayType);
    EXPECT_EQ(roadimage::ColourOfType(roadimage::RoadTypeAt(store, {0.0f, 0.0f}, scratch)), roadimage::kOrange);
    // 300 units along the trail is far outside the highway's reach, so the lower type shows there.
    EXPECT_EQ(roadimage::RoadTypeAt(store, {300.0f, 0.0f}, scratch), kImageTrailType);
    EXPECT_EQ(roadimage::ColourOfType(kImageTrailType), roadimage::kGreen);
    EXPECT_EQ(roadimage::ColourOfType(9), roadimage::kYellow);
}

TEST_F(RoadSystemImage, GulchRoadsSinglePointRoadsAndFarPointsColourNothing)
{
    AddTestRoad(store, {{-500.0f, 0.0f}, {500.0f, 0.0f}}, kRoadTypeGulch);
    // A single point makes no segment, so even a query right on it finds no road, though the type
    // would otherwise paint.
    AddTestRoad(store, {{1000.0f, 1000.0f}}, kImageHighwayType);
    AddTestRoad(store, {{3000.0f, -500.0f}, {3000.0f, 500.0f}}, kImageHighwayType);
    FinishTestStore(store);
    EXPECT_EQ(roadimage::RoadTypeAt(store, {0.0f, 0.0f}, scratch), -1);
    EXPECT_EQ(roadimage::RoadTypeAt(store, {1000.0f, 1000.0f}, scratch), -1);
    // With a core half width of 25 the reach is 100, so the hit is probed 99 units from the road
    // and the miss at 221. The 120 caps the hit should the type grow wider, and the miss adds it
    // on top.
    const float reach = 4.0f * GetRoadType(kImageHighwayType)->coreHalfWidth;
    EXPECT_EQ(roadimage::RoadTypeAt(store, {3000.0f + std::min(reach, 120.0f) - 1.0f, 0.0f}, scratch), kImageHighwayType);
    EXPECT_EQ(roadimage::RoadTypeAt(store, {3000.0f + reach + 121.0f, 0.0f}, scratch), -1);
    EXPECT_EQ(roadimage::ColourOfType(-1), 0u);
}

TEST_F(RoadSystemImage, TheWrittenPictureIsATopFirst32BitTga)
{
    AddTestRoad(store, {{-500.0f, 0.0f}, {500.0f, 0.0f}}, kImageHighwayType);
    FinishTestStore(store);
    const auto path = (std::filesystem::temp_directory_path() / "RoadSystemImage_test.tga").string();
    ASSERT_TRUE(roadimage::WriteRoadSystemImage(store, 64, path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    // 18 header bytes and 4 for each pixel: 18 + 16384 = 16402. Asserted, because the fixed
    // offsets below must lie inside the file.
    ASSERT_EQ(bytes.size(), 18u + 64u * 64u * 4u);
    // Type 2 is uncompressed true colour. Byte 12 is the low byte of the width, byte 16 the bits
    // per pixel, and 0x20 in byte 17 puts the first row at the top.
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(bytes[12], 64);
    EXPECT_EQ(bytes[16], 32);
    EXPECT_EQ(bytes[17], 0x20);
    // Row 32, column 32 is the origin, on the highway; row 0 is empty.
    auto pixel = [&](int row, int column) {
        // Rows follow one another without padding, so (32, 32) starts at 18 + 2080 * 4 = 8338. The
        // four bytes are joined lowest first.
        const size_t at = 18u + (static_cast<size_t>(row) * 64u + static_cast<size_t>(column)) * 4u;
        return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
               static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(pixel(32, 32), roadimage::kOrange);
    EXPECT_EQ(pixel(0, 32), 0u);
    EXPECT_FALSE(roadimage::WriteRoadSystemImage(store, 0, path));
    EXPECT_FALSE(roadimage::WriteRoadSystemImage(store, roadimage::kFullSize + 1, path));
}

TEST_F(RoadSystemImage, OnlyARequestWritesThePictureAndOnlyOnce)
{
    AddTestRoad(store, {{-500.0f, 0.0f}, {500.0f, 0.0f}}, kImageHighwayType);
    FinishTestStore(store);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "RoadSystemImageRequest";
    std::filesystem::create_directories(folder);
    // This holds only while no earlier test in the process has left a request pending.
    EXPECT_FALSE(roadimage::WriteRequestedRoadSystemImage(store));
    EXPECT_FALSE(std::filesystem::exists(folder / roadimage::kFileName));
    roadimage::RequestRoadSystemImage(16, folder.string());
    EXPECT_TRUE(roadimage::WriteRequestedRoadSystemImage(store));
    EXPECT_EQ(std::filesystem::file_size(folder / roadimage::kFileName), 18u + 16u * 16u * 4u);
    // The write used up the request, so another picture needs another request.
    EXPECT_FALSE(roadimage::WriteRequestedRoadSystemImage(store));
    std::filesystem::remove_all(folder);
}
