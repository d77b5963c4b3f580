// Runs the worldtool program itself, as later tools and the sample data use it.

#include "tests/tools/worldtool/WorldToolProgram.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class WorldToolRun : public WorldToolProgram {
protected:
    // Leaves two files in the folder, the description as name.txt and the image as name. The
    // ASSERT ends only this helper, not the test that calls it.
    void MakeImage(const std::string& description, const std::string& name)
    {
        WriteText(name + ".txt", description);
        const ChildProcess tool = Run({"image", name + ".txt", name});
        ASSERT_EQ(tool.exitCode, 0) << tool.err;
    }
};

} // namespace

TEST_F(WorldToolRun, MakesAnImageAndReadsItBack)
{
    MakeImage("size 64 64\nformat 6\nbumps 16 0 200\n", "bumps.img");
    const ChildProcess value = Run({"noise", "bumps.img", "0", "0"});
    ASSERT_EQ(value.exitCode, 0) << value.err;
    // The output is compared as text, so the sign of the two negative zeros matters.
    EXPECT_EQ(value.out, "value 0 normal -0 1 -0\n");

    // 140000 units in steps of 1000, with both ends sampled, give 141 samples per side.
    const ChildProcess picture = Run({"noise", "bumps.img", "-70000", "-70000", "70000", "70000", "1000", "b.pgm"});
    ASSERT_EQ(picture.exitCode, 0) << picture.err;
    EXPECT_EQ(picture.out.rfind("picture 141 x 141: min 0 max ", 0), 0u) << picture.out;
    const std::string pgm = ReadText("b.pgm");
    EXPECT_EQ(pgm.rfind("P5\n141 141\n255\n", 0), 0u);
    // The header takes 15 bytes, followed by one byte per sample.
    EXPECT_EQ(pgm.size(), 15u + 141u * 141u);
}

TEST_F(WorldToolRun, ScaleAndFormatOptionsReachTheMachine)
{
    MakeImage("size 8 8\nformat 1\nramp x 0 70\n", "ramp.img");
    // One sample per unit: grid u = x + 4, and the ramp rises 10 per sample.
    const ChildProcess value = Run({"noise", "ramp.img", "--format=1", "--scale=1", "--table-scale=2", "0", "0"});
    ASSERT_EQ(value.exitCode, 0) << value.err;
    ASSERT_EQ(value.out.rfind("value ", 0), 0u) << value.out;
    // At x = 0 the grid position is 4, where the ramp holds 4 x 10 = 40, and the table scale of 2
    // doubles it to 80. substr(6) skips the word "value " before the number.
    EXPECT_NEAR(std::stof(value.out.substr(6)), 80.0f, 1e-4f) << value.out;
}

TEST_F(WorldToolRun, PrintsTheHighestSample)
{
    MakeImage("size 16 16\nformat 1\nramp z 0 150\n", "ramp.img");
    const ChildProcess highest = Run({"highest", "ramp.img", "--format=1", "--scale=1", "-2", "-2", "2", "2"});
    ASSERT_EQ(highest.exitCode, 0) << highest.err;
    // The ramp rises 10 per sample and z = 2 lies at sample 2 + 8 = 10, hence 100. The heights are
    // equal along x, and the point printed is the one at x = 2.
    EXPECT_EQ(highest.out, "highest 100 at 2 100 2\n");
    // The x range runs backwards and so covers no sample. The answer is then height 0 at the low
    // corner of the image: 8 samples at a scale of 0.5 are 16 units.
    const ChildProcess empty = Run({"highest", "ramp.img", "--format=1", "--scale=0.5", "2", "0", "-2", "0"});
    EXPECT_EQ(empty.out, "highest 0 at -16 0 -16\n");
}

TEST_F(WorldToolRun, SamplesValueNoise)
{
    const ChildProcess values = Run({"vnoise", "0", "10", "0", "0", "1", "1", "identity", "0", "0", "5", "0"});
    ASSERT_EQ(values.exitCode, 0) << values.err;
    // The last four words are two points, so two lines are printed; the second value is 2 / 255.
    EXPECT_EQ(values.out, "0\n0.00784313772\n");

    std::vector<char> table(256, 0);
    std::ofstream(Path("table.bin"), std::ios::binary).write(table.data(), 256);
    const ChildProcess zero = Run({"vnoise", "3", "15", "11.324", "0.025", "0.15", "0.5", "table.bin", "1.5", "2.5"});
    ASSERT_EQ(zero.exitCode, 0) << zero.err;
    // The first newline is also the last character, so one point gives exactly one line, whatever
    // its value.
    EXPECT_EQ(zero.out.find('\n'), zero.out.size() - 1);
}

TEST_F(WorldToolRun, ReportsBadInputWithAnErrorLine)
{
    WriteText("bad.txt", "size 8 8\nformat 6\nrandom 1 0 4000\n");
    WriteText("short.img", "12345");
    WriteText("short.bin", "abc");
    struct Case { std::vector<std::string> arguments; const char* error; };
    // The two cases with short.img show an order: alone it is reported as no noise image, but with
    // --colour the unknown option is reported instead, so options are checked before the image.
    const Case cases[] = {
        {{"image", "bad.txt", "bad.img"}, ">? worldtool: bad.txt: block"},
        {{"image", "missing.txt", "x.img"}, ">? worldtool: cannot read missing.txt"},
        {{"noise", "short.img", "0", "0"}, ">? worldtool: short.img is not a noise image"},
        {{"noise", "missing.img", "0", "0"}, ">? worldtool: cannot read missing.img"},
        {{"vnoise", "13", "15", "1", "0", "1", "1", "identity", "0", "0"}, ">? worldtool: value noise refused"},
        {{"vnoise", "3", "15", "1", "0", "1", "1", "short.bin", "0", "0"}, ">? worldtool: short.bin: a random table"},
        {{"noise", "short.img", "--colour=1", "0", "0"}, ">? worldtool: unknown option --colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        const ChildProcess tool = Run(c.arguments);
        EXPECT_EQ(tool.exitCode, 1);
        EXPECT_NE(tool.err.find(c.error), std::string::npos) << tool.err;
        // Errors go to the error stream alone, so a caller reading the output never gets half a
        // result.
        EXPECT_TRUE(tool.out.empty()) << tool.out;
    }
    // The failed image command must not leave a partly written image behind.
    EXPECT_EQ(ReadText("bad.img"), "");
    EXPECT_EQ(Run({"unknown"}).exitCode, 2);
}

TEST_F(WorldToolRun, PropertiesPrintsTheSpeciesBlockThatATextGives)
{
    // The text before a value is its key, even where it begins with two slashes, so the first
    // entry is not skipped as a comment.
    WriteText("oak.txt", "// 12/11/2007 20:01 :25\nabc12/11/2007 19:32 =20 60\n");
    const ChildProcess oak = Run({"properties", "oak.txt"});
    ASSERT_EQ(oak.exitCode, 0) << oak.err;
    EXPECT_NE(oak.out.find("selectionWeight 0.2500\n"), std::string::npos) << oak.out;
    // Values are percentages, 25 becoming 0.25. The humidity range is also widened by 0.001 at
    // each end, so 20 and 60 become 0.199 and 0.601.
    EXPECT_NE(oak.out.find("humidity 0.1990 0.6010\n"), std::string::npos) << oak.out;
    EXPECT_NE(oak.out.find("size 0.5000 1.0000\n"), std::string::npos) << "keys not present keep their defaults";
    EXPECT_NE(Run({"properties", "missing.txt"}).exitCode, 0);
}
