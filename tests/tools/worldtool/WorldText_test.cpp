#include "tools/worldtool/WorldText.h"

#include <gtest/gtest.h>

#include <string>

TEST(WorldText, AFlatLineTakesAnOptionalHeightForItsCoreAndTheValuesOfItsGround)
{
    struct FlatCase {
        const char* line;
        float height;
        uint8_t elliptic;
        float ground[4]; // dirt share, grass noise weight, dune add, grass add
    };
    // Without "ground" the four values default to 1, 1, 0, 0, and without "height" the flat lies
    // at 0. "ground 0 0 0 -1" replaces all four defaults.
    const FlatCase cases[] = {
        {"flat SHAPE 200 200 90 1", 0.0f, 0, {1, 1, 0, 0}},
        {"flat SHAPE 200 200 90 1 height -1.75", -1.75f, 0, {1, 1, 0, 0}},
        {"flat SHAPE 200 200 90 1 ellipse height 3", 3.0f, 1, {1, 1, 0, 0}},
        {"flat SHAPE 200 200 90 1 ellipse", 0.0f, 1, {1, 1, 0, 0}},
        {"flat SHAPE 200 200 90 0 height 0.05 ground 0 0 0 -1", 0.05f, 0, {0, 0, 0, -1}},
        {"flat SHAPE 200 200 90 1 ellipse ground 0.5 0.25 0 1", 0.0f, 1, {0.5f, 0.25f, 0, 1}},
    };
    for (const FlatCase& c : cases) {
        WorldText text;
        std::string error;
        ASSERT_TRUE(WorldText::Parse("seed 1\n" + std::string(c.line) + "\n", text, error)) << c.line << ": " << error;
        ASSERT_EQ(text.payload.flats.size(), 1u) << c.line;
        const FlatPlacement& flat = text.payload.flats[0];
        // Row 3 of the matrix holds the position: the line's X and Z go to columns 0 and 2, and
        // the optional height to column 1.
        EXPECT_EQ(flat.transform.m[3][0], 200.0f) << c.line;
        EXPECT_EQ(flat.transform.m[3][1], c.height) << c.line;
        EXPECT_EQ(flat.transform.m[3][2], 200.0f) << c.line;
        EXPECT_EQ(flat.bytes[1], c.elliptic) << c.line;
        // The first value stays 1 whatever the line says; the ground values start at index 1.
        EXPECT_EQ(flat.values[0], 1.0f) << c.line;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(flat.values[1 + k], c.ground[k]) << c.line << ", ground value " << k;
    }
    // The optional parts have a fixed order, ellipse, height, ground, so "height -2 ellipse" fails
    // although both parts are valid alone. "ground" needs exactly four numbers.
    for (const char* wrong : {"flat SHAPE 200 200 90 1 height", "flat SHAPE 200 200 90 1 height low",
                              "flat SHAPE 200 200 90 1 level -2", "flat SHAPE 200 200 90 1 height -2 ellipse",
                              "flat SHAPE 200 200 90 1 ground 0 0 1", "flat SHAPE 200 200 90 1 ground 0 0 dune 0",
                              "flat SHAPE 200 200 90 1 ground 0 0 1 0 height 2"}) {
        WorldText text;
        std::string error;
        EXPECT_FALSE(WorldText::Parse("seed 1\n" + std::string(wrong) + "\n", text, error)) << wrong;
        // The message must show the whole form of the line whichever part was wrong.
        EXPECT_NE(error.find("line 2: flat OBJECT X Z RADIUS SHAPE [ellipse] [height Y] [ground DIRT NOISE DUNE GRASS]"),
                  std::string::npos)
            << error;
    }
}

TEST(WorldText, ADashInAResourceOrMaterialLineLeavesItsSlotEmpty)
{
    WorldText text;
    std::string error;
    ASSERT_TRUE(WorldText::Parse("seed 1\nresource - GRASS -\nmaterial - ROCK\n", text, error)) << error;
    // The dashes count: "- GRASS -" gives three keys with GRASS at index 1. Dropping empty slots
    // would shift the later ones. Key 0 marks an empty slot.
    ASSERT_EQ(text.payload.drawResourceKeys.size(), 3u);
    EXPECT_EQ(text.payload.drawResourceKeys[0], 0u);
    EXPECT_NE(text.payload.drawResourceKeys[1], 0u);
    EXPECT_EQ(text.payload.drawResourceKeys[2], 0u);
    ASSERT_EQ(text.payload.materialKeys.size(), 2u);
    EXPECT_EQ(text.payload.materialKeys[0], 0u);
    EXPECT_NE(text.payload.materialKeys[1], 0u);
}
