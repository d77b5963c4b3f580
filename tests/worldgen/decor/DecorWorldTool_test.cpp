/*
 * Runs the worldtool commands in process on the sample world and compares their printed text and
 * exit codes. Each test calls RunWorldTool, which collects the output through a temporary file and
 * hands back the code by reference, then searches the text for fragments. Because these are
 * substring searches, many of them include a line break to tie a name to the start of its line.
 * The expected numbers depend on the sample world's text.
 */
#include "tests/support/TestData.h"
#include "tools/worldtool/WorldTool.h"
#include "worldgen/terrain/DecorMaker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Runs worldtool with args on the sample world's text; its output.
std::string RunWorldTool(std::vector<std::string> args, int& code)
{
    DecorMaker* previous = DecorMaker::current;
    // The world path goes in right after the command name, so args must hold at least that name.
    args.insert(args.begin() + 1, TestDataDir() + "/../../data/GENWORLD/SampleGenWorld.txt");
    std::FILE* out = std::tmpfile();
    code = WorldTool(out, stderr).Run(args);
    // The stream stands at the end of what the tool wrote, so its position is the length of the
    // output. The text is cut afterwards to the bytes really read.
    std::string text(static_cast<size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    // The run may leave another maker in the slot, so the earlier one is put back for the tests
    // that follow.
    DecorMaker::current = previous;
    return text;
}

} // namespace

TEST(DecorWorldTool, DecorPrintsEachPassAndCellListsTheKindsOfAGeneratedCell)
{
    int code = 1;
    // The second point is 12288 + 10, one top cell further along x: 9 of the 49 cells are replaced
    // and 40 kept.
    const std::string passes = RunWorldTool({"decor", "10", "10", "12298", "10"}, code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(passes.find("pass 10 10\ncamera cell 0 0\ntop cells 49 kept 0 freed 0 created 49\n"), std::string::npos)
        << passes;
    EXPECT_NE(passes.find("camera cell 1 0\ntop cells 49 kept 40 freed 9 created 9\n"), std::string::npos) << passes;
    // One generation step generates one cell at most: the frame budget of the decor.
    EXPECT_NE(passes.find("generated this pass 1 threshold 40\ncommands 1:29 2:0"), std::string::npos)
        << "the sky's 17 creates and the top cell's landscape";
    // As a substring this also rules out counts such as 20, not just 2.
    EXPECT_EQ(passes.find("generated this pass 2"), std::string::npos);

    // A cell of 24 posts splats of format 35 on the no-decal ground layer (the sample world has no
    // roads there) and its grass; one of 384 its far-fade and very far meshes.
    const std::string cell = RunWorldTool({"cell", "10", "10", "24"}, code);
    EXPECT_EQ(code, 0);
    // Nine halvings of 12288 give 24, and the cell from 0 to 24 has its centre at 12. The cell of
    // 384 below is five halvings down, with its centre at 192.
    EXPECT_NE(cell.find("cell 12 12 size 24 depth 9 near 0 generated 1"), std::string::npos) << cell;
    EXPECT_NE(cell.find("kind landscape primitives 6\nprimitive 151 layer 3 format 35 material 4095"), std::string::npos)
        << cell;
    EXPECT_NE(cell.find("grass primitives 1\nprimitive 157 layer 2 format 40 material 0 vertices 2805 triangles 1683\n"
                        "kind trees primitives 0\nkind bushes primitives 0\nkind meshes primitives 0\n"),
              std::string::npos)
        << cell;
    const std::string large = RunWorldTool({"cell", "10", "10", "384"}, code);
    // 625 vertices are a grid of 25 by 25, and its 24 by 24 squares of two triangles each make
    // 1152.
    EXPECT_NE(large.find("cell 192 192 size 384 depth 5 near 0 generated 1 replaced 0\nkind landscape primitives 2\n"
                         "primitive 349 layer 11 format 34 material 4095 vertices 625 triangles 1152\n"
                         "primitive 350 layer 7 format 34 material 4095 vertices 625 triangles 1152\n"),
              std::string::npos)
        << large;
}

TEST(DecorWorldTool, QueryPrintsTheGroupsOfTheMaskByNameAndAllRunsEveryGroup)
{
    int code = 1;
    // The mask has one bit, yet road, dune, soil, snow, terrain and water are printed too, since
    // that group needs them and leaves them evaluated in the record.
    const std::string rock = RunWorldTool({"query", "40", "0", "-25", "0x800"}, code);
    EXPECT_EQ(code, 0);
    for (const char* line : {"query 40 0 -25 mask 0x800\n", "\nrock ", "\ngranite ", "\nroad ", "\ndune ",
                             "\nsoil sand ", "\nsnow ", "\nterra height ", "\nwater level "})
        EXPECT_NE(rock.find(line), std::string::npos) << line << "\n" << rock;
    EXPECT_EQ(rock.find("\ngrass "), std::string::npos) << "the grass group was not asked for";

    const std::string all = RunWorldTool({"query", "40", "0", "-25", "all"}, code);
    EXPECT_EQ(code, 0);
    for (const char* line : {"\ngrass ", "\npebbles ", "\nsand texture ", "\nfield kind ", "\ntree cover "})
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;

    // Two bits that belong to no group, a number with text after it, a negative one, and 2^32,
    // which is one more than 32 bits hold.
    for (const char* mask : {"0x8", "0x20000", "4x", "-1", "0x100000000"}) {
        RunWorldTool({"query", "40", "0", "-25", mask}, code);
        EXPECT_EQ(code, 1) << mask;
    }
}

TEST(DecorWorldTool, SurfacePrintsTheSharesByNameAndGroundPageItsLines)
{
    int code = 1;
    const std::string surface = RunWorldTool({"surface", "40", "0", "-25"}, code);
    EXPECT_EQ(code, 0);
    for (const char* line : {"surface 40 0 -25\n", "\nSP_TARMAC ", "\nSP_FLATEARTH ", "\nSP_SOFTSNOW ",
                             "\ncolour ", "\ndepth "})
        EXPECT_NE(surface.find(line), std::string::npos) << line << "\n" << surface;
    // A missing argument gives code 2, while an argument that is there but cannot be used gives 1.
    RunWorldTool({"surface", "40", "0"}, code);
    EXPECT_EQ(code, 2);
    RunWorldTool({"surface", "40", "zero", "1"}, code);
    EXPECT_EQ(code, 1);

    const std::string page = RunWorldTool({"groundpage", "40", "-25"}, code);
    EXPECT_EQ(code, 0);
    for (const char* line : {"\nClay: ", "\nChalk: ", "\nVolcano: ", "\nForest: ", "\nCaillou: ", "\nTerra: ",
                             "\nMaterial 0: ", "\nMaterial 3: ", "\nSP_TARMAC: ", "\nSP_SOFTSNOW: "})
        EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
    EXPECT_NE(page.find("%\n"), std::string::npos) << page;
}

TEST(DecorWorldTool, ColourMapWritesTheGroundColoursAsAColourPicture)
{
    int code = 1;
    const std::string path = testing::TempDir() + "colourmap.png";
    const std::string map = RunWorldTool({"colourmap", "-200", "-200", "200", "200", "20", path}, code);
    EXPECT_EQ(code, 0) << map;
    unsigned columns = 0;
    unsigned rows = 0;
    size_t colours = 0;
    ASSERT_EQ(std::sscanf(map.c_str(), "colourmap %u x %u: %zu colours", &columns, &rows, &colours), 3) << map;
    // Both ends of the range are sampled: 400 / 20 + 1 = 21.
    EXPECT_EQ(columns, 21u);
    EXPECT_EQ(rows, 21u);
    EXPECT_GT(colours, 4u) << "the palette shows, not one bare ground";
    std::FILE* png = std::fopen(path.c_str(), "rb");
    ASSERT_NE(png, nullptr);
    // 26 bytes reach just as far as the PNG colour type: 8 of signature, 8 of chunk length and
    // name, 4 each for width and height, one for the bit depth, then the type at index 25.
    unsigned char header[26] = {};
    EXPECT_EQ(std::fread(header, 1, sizeof header, png), sizeof header);
    std::fclose(png);
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[25], 2) << "red, green and blue";
    // The right edge lies left of the left edge, and such a rectangle is refused.
    RunWorldTool({"colourmap", "0", "0", "-1", "0", "1", path}, code);
    EXPECT_EQ(code, 1);
}
