// Runs "worldtool layers" on the sample generated world and "worldtool palette" on colour texts.
#include "tests/tools/worldtool/WorldToolProgram.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class WorldToolLayers : public WorldToolProgram {};

// Splits at line feeds, and a final line feed adds no empty line, so the sizes checked below are
// counts of printed lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Entry index's red, green, blue and alpha from the palette's output.
std::vector<float> Entry(const std::string& out, int index)
{
    const std::vector<std::string> lines = Lines(out);
    // Takes the line number as the entry's index, which the check on the printed number then
    // confirms. With too few lines, at() throws and the test fails instead of reading past the
    // end.
    std::istringstream in(lines.at(size_t(index)));
    int number = -1;
    std::string date, time;
    std::vector<float> rgba(4);
    in >> number >> date >> time >> rgba[0] >> rgba[1] >> rgba[2] >> rgba[3];
    EXPECT_EQ(number, index);
    return rgba;
}

} // namespace

TEST_F(WorldToolLayers, PrintsARulesPatchOfTwentyFiveRowsFromTheCellsCorner)
{
    WriteSampleGenWorld();
    const ChildProcess humidity = Run({"layers", "world.txt", "18", "0", "0", "240"});
    ASSERT_EQ(humidity.exitCode, 0) << humidity.err;
    const std::vector<std::string> lines = Lines(humidity.out);
    // One heading line and 25 rows.
    ASSERT_EQ(lines.size(), 26u) << humidity.out;
    // The patch is centred on the given point: half of 240 puts the origin at 120, and 25 samples
    // have 24 gaps, so the step is 240 / 24 = 10, going down to -120.
    EXPECT_EQ(lines[0], "rule 18 Humidity bit 0x4000000 origin 120 120 step -10");
    bool varies = false;
    for (size_t r = 1; r < lines.size(); ++r) {
        std::istringstream row(lines[r]);
        std::vector<float> values;
        // Reading stops at the first word that isn't a number, so the count of 25 also catches a
        // stray word in the row.
        for (float v = 0.0f; row >> v;)
            values.push_back(v);
        ASSERT_EQ(values.size(), 25u) << lines[r];
        for (float v : values) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f) << "the humidity rule clamps";
            // Compares with the first value of the same row, so the patch must change along a row
            // and not only from one row to the next.
            varies = varies || v != values[0];
        }
    }
    EXPECT_TRUE(varies) << humidity.out;
    EXPECT_EQ(Run({"layers", "world.txt", "1", "-500", "300", "96"}).exitCode, 0);
    // An unknown rule number or a size of 0 exits with 1; a missing word exits with 2.
    EXPECT_EQ(Run({"layers", "world.txt", "24", "0", "0", "240"}).exitCode, 1);
    EXPECT_EQ(Run({"layers", "world.txt", "2", "0", "0", "0"}).exitCode, 1);
    EXPECT_EQ(Run({"layers", "world.txt", "2", "0", "0"}).exitCode, 2);
}

TEST_F(WorldToolLayers, PaletteReadsAColourTextAsTheWorldDoes)
{
    // The lines needn't follow the palette's order. Near its start the entries are a minute apart
    // from 17:39 at entry 0, so 17:40 is entry 1 and 17:46 is entry 7.
    WriteText("colours.txt",
              "abc04/12/2007 18:24  255 128 0\n"          // entry 56, snow
              "xyz04/12/2007 17:4\n"                      // 18 characters: never matches
              "xyz04/12/2007 17:\n"                       // 17 characters: never matches
              "   abc04/12/2007 17:46  1 2 3\n"           // the blanks go with the previous line
              "   04/12/2007 17:47  4 5 6\n"              // so this key column is "/12/2007 17:47  "
              "abc28/07/2008 18:04  10 20 30\n"           // entry 110, read by no evaluator
              "abc04/12/2007 17:40  12 34\n"              // ends before its third number
              "abc04/12/2007 17:41  7 8 9\n");
    const ChildProcess palette = Run({"palette", "colours.txt"});
    ASSERT_EQ(palette.exitCode, 0) << palette.err;
    // The whole palette is printed, whatever the number of lines in the colour text.
    ASSERT_EQ(Lines(palette.out).size(), 123u);
    const std::vector<float> snow = Entry(palette.out, 56);
    EXPECT_FLOAT_EQ(snow[0], 1.0f);
    // Channels are divided by 255: 128 / 255 is 0.50196.
    EXPECT_NEAR(snow[1], 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(snow[2], 0.0f);
    EXPECT_FLOAT_EQ(snow[3], 1.0f) << "alpha unchanged";
    EXPECT_NEAR(Entry(palette.out, 7)[0], 1.0f / 255.0f, 1e-7f);
    EXPECT_NEAR(Entry(palette.out, 8)[0], 0.2972f, 1e-6f) << "the key after three blanks stays default";
    EXPECT_NEAR(Entry(palette.out, 110)[2], 30.0f / 255.0f, 1e-7f);
    // The line "12 34" still sets red and green. The missing third number must not be taken from
    // the line after it, whose colour is checked below.
    const std::vector<float> cut = Entry(palette.out, 1);
    EXPECT_NEAR(cut[1], 34.0f / 255.0f, 1e-7f);
    EXPECT_EQ(cut[2], 0.0f) << "the missing channel is 0";
    EXPECT_NEAR(Entry(palette.out, 2)[2], 9.0f / 255.0f, 1e-7f) << "the next line is intact";
    // No line names entry 0, so it shows its defaults. Nine significant digits are enough to tell
    // any two floats apart.
    EXPECT_EQ(Lines(palette.out)[0], "0 04/12/2007 17:39 0.0250000004 0.0500000007 0.100000001 1");
    EXPECT_EQ(Run({"palette", "missing.txt"}).exitCode, 1);
}
