/*
 * Reads a short text into a parameter block and checks which colour entries change, then checks
 * the ends and key lengths of the key table.
 */
#include "worldgen/terrain/DecorColourText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(DecorColourText, NamedLinesSetTheirEntriesOnly)
{
    auto block = std::make_unique<DecorObjectParameters>();
    const float alpha0 = block->ColourAt(0).a;
    const DecorObjectParameters::Colour before1 = block->ColourAt(1);
    const DecorObjectParameters::Colour before57 = block->ColourAt(57);
    // Two lines carry the key of entry 0, so the later one decides: 0 255 0 gives r 0 and g 1. The
    // blank, short and unknown-key lines must be skipped.
    const char text[] =
        "   04/12/2007 17:39 = 255 0 51\r\n"
        "\n"
        "short line\n"
        "xx 99/99/9999 99:99 = 1 2 3\n"
        "   04/12/2007 17:39 = 0 255 0\n";
    DecorColourText::Read(text, std::strlen(text), *block);
    EXPECT_FLOAT_EQ(block->ColourAt(0).r, 0.0f);
    EXPECT_FLOAT_EQ(block->ColourAt(0).g, 1.0f);
    // A line holds three numbers, so alpha has to keep its earlier value.
    EXPECT_EQ(block->ColourAt(0).a, alpha0);
    EXPECT_EQ(block->ColourAt(1).r, before1.r);
    EXPECT_EQ(block->ColourAt(57).g, before57.g);
}

TEST(DecorColourText, TheKeyTableHasOneKeyPerEntry)
{
    EXPECT_STREQ(DecorColourText::kKeys[0], "04/12/2007 17:39");
    EXPECT_STREQ(DecorColourText::kKeys[122], "15/10/2008 11:49");
    for (const char* key : DecorColourText::kKeys)
        EXPECT_EQ(std::strlen(key), 16u);
}
