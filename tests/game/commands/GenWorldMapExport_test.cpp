/*
 * Checks the map export through its calculations: mixing water into a ground colour, sampling an
 * area block by block, laying out the tiles and scaling the heights. The source is a set of
 * callbacks, so a test supplies its own ground and records the calls without a generated world.
 */
#include "game/commands/GenWorldMapExport.h"

#include "engine/render/Float4.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GenWorldMapExport, WaterMixesTheGroundTowardTheWaterColour)
{
    // Unpacks a pixel with alpha in the top byte into red, green, blue, alpha.
    const auto channels = [](uint32_t pixel) {
        return std::vector<uint32_t>{pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF, pixel >> 24};
    };
    const Float4 black{0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(channels(MapPixelOf(black, 0.0f)), (std::vector<uint32_t>{0, 0, 0, 255}));
    // The water amount is held between 0 and 1: -1 gives the same as 0, and 7 below gives the same
    // as 1.
    EXPECT_EQ(channels(MapPixelOf(black, -1.0f)), (std::vector<uint32_t>{0, 0, 0, 255}));
    // Half of (85, 120, 150) over black is 42.5, 60 and 75; the fraction is dropped.
    EXPECT_EQ(channels(MapPixelOf(black, 0.5f)), (std::vector<uint32_t>{42, 60, 75, 255}));
    EXPECT_EQ(channels(MapPixelOf(black, 1.0f)), (std::vector<uint32_t>{85, 120, 150, 255}));
    EXPECT_EQ(channels(MapPixelOf(Float4{1.0f, 1.0f, 1.0f, 1.0f}, 7.0f)), (std::vector<uint32_t>{85, 120, 150, 255}));
}

TEST(GenWorldMapExport, TheGenerationIsAskedAgainOnlyPast2000UnitsFromTheLastRequest)
{
    // Blocks of 4 pixels at 250 units a pixel: centres 1000 units apart, visited 0, 2, 1, 3.
    GenWorldMapArea area;
    area.width = 16;
    area.height = 4;
    area.x0 = 0.0f;
    area.z0 = 0.0f;
    area.stepX = area.stepZ = 250.0f;
    ASSERT_EQ(area.BlockSide(), 4);
    std::vector<float> requests;
    GenWorldMapSource source;
    source.requestAround = [&](const Vec3f& centre) { requests.push_back(centre.x); };
    int samples = 0;
    source.sample = [&](float x, float z, Float4& colour, float&) {
        ++samples;
        colour = {x / 4000.0f, z / 1000.0f, 0.0f, 1.0f};
    };
    const std::vector<uint32_t> pixels = ComputeGenWorldMap(area, source);
    // The first block, at x 500, makes a request. The next, at 2500, is exactly 2000 away and
    // makes none, and 1500 is nearer still. 3500 is 3000 away and makes the second.
    EXPECT_EQ(requests, (std::vector<float>{500.0f, 3500.0f}));
    EXPECT_EQ(samples, 64);
    EXPECT_EQ(pixels[0] >> 16 & 0xFF, 0u) << "pixel (0, 0) lies at the corner";
    // x is 15 * 250 = 3750, so red is 3750 / 4000 * 255 = 239.06, cut to 239. Row 3 gives 750 /
    // 1000 * 255 = 191.25 in green.
    EXPECT_EQ(pixels[15] >> 16 & 0xFF, 239u) << "pixel (15, 0) lies 15 steps along x";
    EXPECT_EQ(pixels[3 * 16] >> 8 & 0xFF, 191u) << "row 3 lies 3 steps along z";
}

TEST(GenWorldMapExport, TilesCoverTheWorldSixteenToARow)
{
    const GenWorldMapArea first = MapTileArea(0);
    EXPECT_EQ(first.width, 512);
    EXPECT_FLOAT_EQ(first.x0, -70000.0f);
    EXPECT_FLOAT_EQ(first.z0, -70000.0f);
    EXPECT_FLOAT_EQ(first.stepX, 17.089844f);
    // A tile is 512 * 17.089844 = 8750 units wide. Tile 17 is column 1 of row 1, so both origins
    // are -70000 + 8750 = -61250.
    const GenWorldMapArea later = MapTileArea(17);
    EXPECT_FLOAT_EQ(later.x0, -61250.0f);
    EXPECT_FLOAT_EQ(later.z0, -61250.0f);
    const GenWorldMapArea last = MapTileArea(255);
    EXPECT_FLOAT_EQ(last.x0 + 512.0f * last.stepX, 70000.0f);
    EXPECT_EQ(MapTileName(7), "YURN_LOD4_Tile_7.tga");
}

TEST(GenWorldMapExport, HeightsAreScaledRowsOfConstantZ)
{
    GenWorldMapArea area;
    area.width = 2;
    area.height = 2;
    area.x0 = 0.0f;
    area.z0 = 0.0f;
    area.stepX = area.stepZ = 10.0f;
    GenWorldMapSource source;
    source.height = [](float x, float z) { return x + 100.0f * z; };
    const std::vector<float> heights = ComputeGenWorldHeightMap(area, source);
    // Heights are divided by 10000 and x runs fastest: (10, 0) gives 10 and so 0.001, (0, 10)
    // gives 1000 and so 0.1.
    const float expected[] = {0.0f, 0.001f, 0.1f, 0.101f};
    ASSERT_EQ(heights.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(heights[i], expected[i], 1e-7f) << i;
}

} // namespace
