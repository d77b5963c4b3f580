// Runs the worldtool program's terrain commands on a terrain text and its images.

#include "tests/tools/worldtool/WorldToolProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class WorldToolTerrainRun : public WorldToolProgram {
protected:
    // A constant image of value samples over divisor.
    void MakeConstant(const std::string& name, int value, int divisor)
    {
        // Value and divisor are whole numbers, so fractions are written as a quotient: 14 over 10
        // stands for 1.4.
        WriteText(name + ".txt", "size 16 16\nconstant " + std::to_string(value) + "\ndivisor " +
                                     std::to_string(divisor) + "\n");
        const ChildProcess tool = Run({"image", name + ".txt", name});
        // A failure here ends only this helper; the calling test goes on and then fails on the
        // image it lacks.
        ASSERT_EQ(tool.exitCode, 0) << tool.err;
    }

    // Base 2000 (1 over 1/5 x 10000) with a full mask, sand 1.4, population 0.3, volcano 0.5.
    void MakeTerrain()
    {
        MakeConstant("base.img", 1, 5);
        MakeConstant("one.img", 1, 1);
        MakeConstant("sand.img", 14, 10);
        MakeConstant("people.img", 3, 10);
        MakeConstant("half.img", 1, 2);
        // The images must exist before a command reads this text, as it only names them. Slot 0
        // gives the base height, 18 the mask, 16 the sand, 8 the population and 5 the volcano
        // value.
        WriteText("terrain.txt", "seed 7\nslot 0 base.img\nslot 18 one.img\nslot 16 sand.img\nslot 8 people.img\n"
                                 "slot 5 half.img\n");
    }
};

} // namespace

TEST_F(WorldToolTerrainRun, HeightOfAMaskedConstantTerrainIsItsBase)
{
    MakeTerrain();
    const ChildProcess height = Run({"height", "terrain.txt", "--mode=3", "100", "-200"});
    ASSERT_EQ(height.exitCode, 0) << height.err;
    // The trailing space belongs to the comparison: it keeps a height such as 20000 or 2000.5 from
    // passing.
    EXPECT_EQ(height.out.substr(0, 12), "height 2000 ");
    const ChildProcess full = Run({"height", "terrain.txt", "100", "-200"});
    ASSERT_EQ(full.exitCode, 0) << full.err;
    // Without --mode the height is the same, so on this constant terrain the default mode adds
    // nothing to the base.
    EXPECT_EQ(full.out.substr(0, 12), "height 2000 ");
}

TEST_F(WorldToolTerrainRun, GroundPrintsTheLabelledFieldsAndTheTemperature)
{
    MakeTerrain();
    const ChildProcess ground = Run({"ground", "terrain.txt", "10", "20"});
    ASSERT_EQ(ground.exitCode, 0) << ground.err;
    // The sand value of 1.4 is printed as 100%, not 140%, so the field is limited to 1. The
    // population of 0.3 is below the limit and shows as 30%.
    EXPECT_NE(ground.out.find("Sanded: 100%\n"), std::string::npos) << ground.out;
    EXPECT_NE(ground.out.find("Flooded: 0%\n"), std::string::npos);
    EXPECT_NE(ground.out.find("Population: 30%\n"), std::string::npos);
    // From here to fieldD only the labels are checked, so a changed value in these fields does not
    // fail the test.
    EXPECT_NE(ground.out.find("Incinerated: "), std::string::npos);
    EXPECT_NE(ground.out.find("Stormed: "), std::string::npos);
    EXPECT_NE(ground.out.find("Volcano: "), std::string::npos);
    EXPECT_NE(ground.out.find("Chalk: "), std::string::npos);
    EXPECT_NE(ground.out.find("Clay: "), std::string::npos);
    EXPECT_NE(ground.out.find("fieldD: "), std::string::npos);
    EXPECT_NE(ground.out.find("Temperature: 3C at height 2000\n"), std::string::npos) << ground.out;
}

TEST_F(WorldToolTerrainRun, HeightmapWritesPgmOrPng)
{
    MakeTerrain();
    const ChildProcess pgm = Run({"heightmap", "terrain.txt", "0", "0", "30", "20", "10", "h.pgm"});
    ASSERT_EQ(pgm.exitCode, 0) << pgm.err;
    // Both ends of a range are sampled: 0 to 30 in steps of 10 gives 4 columns, and 0 to 20 gives
    // 3 rows.
    EXPECT_EQ(pgm.out, "heightmap 4 x 3: min 2000 max 2000\n");
    // With minimum and maximum equal there is no range to spread over the grey levels, and all 12
    // pixels are 0.
    EXPECT_EQ(ReadText("h.pgm"), "P5\n4 3\n255\n" + std::string(12, '\0'));
    // The file ending picks the format, and upper case is accepted too. The check below compares
    // the eight signature bytes of a PNG.
    const ChildProcess png = Run({"heightmap", "terrain.txt", "0", "0", "30", "20", "10", "h.PNG"});
    ASSERT_EQ(png.exitCode, 0) << png.err;
    EXPECT_EQ(ReadText("h.PNG").substr(0, 8), "\x89PNG\r\n\x1a\n");
    // A million units in steps of 0.1 would be ten million samples per side, which the tool
    // refuses.
    EXPECT_EQ(Run({"heightmap", "terrain.txt", "0", "0", "1e6", "1e6", "0.1", "big.pgm"}).exitCode, 1);
}

TEST_F(WorldToolTerrainRun, PermPrintsTheSeedsTable)
{
    MakeTerrain();
    const ChildProcess bySeed = Run({"perm", "7"});
    ASSERT_EQ(bySeed.exitCode, 0) << bySeed.err;
    EXPECT_EQ(std::count(bySeed.out.begin(), bySeed.out.end(), '\n'), 16);
    // A terrain text may stand in for the number; its seed of 7 must print the same table.
    const ChildProcess byText = Run({"perm", "terrain.txt"});
    EXPECT_EQ(byText.out, bySeed.out);
    // The leading minus must not make the tool take -1 for an option.
    const ChildProcess unset = Run({"perm", "-1"});
    EXPECT_EQ(unset.out.substr(0, 16), "245 180 193 215 ");
}

TEST_F(WorldToolTerrainRun, BadTerrainsFailWithAMessage)
{
    MakeTerrain();
    WriteText("missing.txt", "seed 1\nslot 0 nothing.img\n");
    WriteText("escape.txt", "seed 1\nslot 0 ../base.img\n");
    WriteText("text.img", "not an image");
    WriteText("notimage.txt", "seed 1\nslot 4 text.img\n");
    // missing.txt does exist but names an image that does not, whereas absent.txt is never
    // written. escape.txt names base.img, which is in the folder, through a path that leaves it.
    for (const char* terrain : {"missing.txt", "escape.txt", "notimage.txt", "absent.txt"}) {
        const ChildProcess tool = Run({"height", terrain, "0", "0"});
        EXPECT_EQ(tool.exitCode, 1) << terrain;
        EXPECT_NE(tool.err.find(">? worldtool: "), std::string::npos) << terrain;
    }
    EXPECT_EQ(Run({"height", "terrain.txt", "--mode=4", "0", "0"}).exitCode, 1);
    EXPECT_EQ(Run({"height", "terrain.txt", "0"}).exitCode, 2);
    EXPECT_EQ(Run({"ground", "terrain.txt", "x", "0"}).exitCode, 1);
}
