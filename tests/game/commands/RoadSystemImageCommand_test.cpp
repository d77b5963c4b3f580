/*
 * Checks that the console command only leaves a request, which the next write call with a road
 * store turns into one picture file. The fixture points the global output path at a temporary
 * folder, so the file's absence, presence and size can be read from disk. It then puts the path
 * back.
 */
#include "game/commands/RoadSystemImageCommand.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestConsole.h"
#include "worldgen/roads/RoadSystemImage.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class RoadSystemImageCommandTest : public ::testing::Test {
protected:
    RoadSystemImageCommandTest()
    {
        RegisterRoadSystemImageCommand(*console);
        // Copied out before the next line overwrites the global buffer, as the destructor needs
        // the old text.
        saved = gData.paths[kPathOutput];
        std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", folder.Path().c_str());
    }
    ~RoadSystemImageCommandTest() override
    {
        std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", saved.c_str());
        roadimage::WriteRequestedRoadSystemImage(*store);   // no request left for other tests
    }
    std::uintmax_t PictureBytes() const { return std::filesystem::file_size(folder.Path() + roadimage::kFileName); }

    TestConsole console;
    TempFolder folder;
    std::string saved;
    std::unique_ptr<StockRoads> store = std::make_unique<StockRoads>();
};

TEST_F(RoadSystemImageCommandTest, NoPictureUntilAskedThenOnceAtTheSizeAsked)
{
    EXPECT_FALSE(roadimage::WriteRequestedRoadSystemImage(*store));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + roadimage::kFileName));
    ASSERT_TRUE(console.Run("RoadSystemImage 8"));
    EXPECT_TRUE(roadimage::WriteRequestedRoadSystemImage(*store));
    // For size 8 that is 18 + 256 = 274 bytes, four for each pixel.
    EXPECT_EQ(PictureBytes(), 18u + 8u * 8u * 4u);
    EXPECT_FALSE(roadimage::WriteRequestedRoadSystemImage(*store));
}

TEST_F(RoadSystemImageCommandTest, RefusesASizeOutsideThePictureRange)
{
    // Zero, a size too large, a word and a number with trailing letters are refused, and none
    // leaves a request behind.
    for (const char* line : {"RoadSystemImage 0", "RoadSystemImage 9337", "RoadSystemImage big", "RoadSystemImage 12x"})
        EXPECT_FALSE(console.Run(line)) << line;
    EXPECT_FALSE(roadimage::WriteRequestedRoadSystemImage(*store));
}

} // namespace
