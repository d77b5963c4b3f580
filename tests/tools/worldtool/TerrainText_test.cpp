/*
 * Checks the terrain text parser, which turns a "seed" line and optional "slot N file" lines into
 * a seed and an array of image names. Accepted texts are checked through the parsed fields and by
 * writing and parsing them again. Refused texts must give an error message and leave the caller's
 * object as it was, which is tested by filling that object with marker values first.
 */
#include "tools/worldtool/TerrainText.h"

#include <gtest/gtest.h>

TEST(TerrainText, ReadsTheSeedAndTheImageOfEachSlot)
{
    TerrainText text;
    std::string error;
    // One source mixes the layouts the parser has to accept: a comment line, a comment after a
    // value, a CRLF ending, a blank line, leading blanks and a tab between words.
    const std::string source = "# a terrain\nseed 1234\nslot 0 base.img\r\n\n  slot 30\tmaps/mask.img # mask\n";
    ASSERT_TRUE(TerrainText::Parse(source, text, error)) << error;
    EXPECT_EQ(text.seed, 1234);
    EXPECT_EQ(text.images[0], "base.img");
    EXPECT_EQ(text.images[30], "maps/mask.img");
    EXPECT_TRUE(text.images[1].empty());
    // The second parse compares values and not text, so Write may drop comments and spacing but no
    // seed or slot.
    TerrainText again;
    ASSERT_TRUE(TerrainText::Parse(text.Write(), again, error)) << error;
    EXPECT_EQ(again.seed, text.seed);
    EXPECT_EQ(again.images, text.images);
}

TEST(TerrainText, SeedsTakeTheSignedOrUnsignedForm)
{
    // A seed is kept as 32 bits: 4294967295 is 2^32 - 1, the same bits as -1. The accepted words
    // thus run from -2147483648 to 4294967295.
    for (const auto& [word, seed] : {std::pair<const char*, int32_t>{"-1", -1}, {"4294967295", -1},
                                     {"-2147483648", INT32_MIN}, {"0", 0}}) {
        TerrainText text;
        std::string error;
        ASSERT_TRUE(TerrainText::Parse(std::string("seed ") + word, text, error)) << word << ": " << error;
        EXPECT_EQ(text.seed, seed) << word;
    }
}

TEST(TerrainText, RefusesBadLinesAndLeavesItsOutputAlone)
{
    // Slot 30 is accepted in the first test and 31 is refused here, so 30 is the last slot. File
    // names may not be absolute, climb with ".." even after a folder, or hold a backslash.
    const char* const texts[] = {
        "",                                 // no seed
        "seed 1\nseed 2\n",                 // twice
        "seed 4294967296\n",                // beyond 32 bits
        "seed 1.5\n",
        "seed 1\nslot 31 a.img\n",
        "seed 1\nslot -1 a.img\n",
        "seed 1\nslot 3\n",
        "seed 1\nslot 3 a.img b.img\n",
        "seed 1\nslot 3 a.img\nslot 3 b.img\n",
        "seed 1\nslot 3 /etc/passwd\n",
        "seed 1\nslot 3 ../up.img\n",
        "seed 1\nslot 3 maps/../../up.img\n",
        "seed 1\nslot 3 a\\b.img\n",
        "seed 1\nheight 3\n",
    };
    for (const char* source : texts) {
        TerrainText text;
        // Marker values: several texts give a valid seed or "slot 3 a.img" before their bad line,
        // so a parser that stored values as it read would overwrite 77 or "kept".
        text.seed = 77;
        text.images[3] = "kept";
        std::string error;
        EXPECT_FALSE(TerrainText::Parse(source, text, error)) << source;
        EXPECT_FALSE(error.empty()) << source;
        EXPECT_EQ(text.seed, 77) << source;
        EXPECT_EQ(text.images[3], "kept") << source;
    }
    TerrainText text;
    std::string error;
    EXPECT_FALSE(TerrainText::Parse("seed 1\nslot 2 " + std::string(300, 'a') + "\n", text, error));
    EXPECT_EQ(error, "line 2: file name longer than 255 characters");
}
