/*
 * Runs the mesh tool on small text meshes and checks the packed vertex bytes, the strides, the
 * refusals and a drawn picture. The fixture writes the text to a temporary file because the tool's
 * pack and draw commands take a path. What the rock command prints is itself such a text, so it is
 * fed back in as input.
 */
#include "tools/meshtool/MeshDescription.h"
#include "tools/meshtool/MeshTool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A text mesh in a temporary file, removed with the fixture.
class MeshFile : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time from sharing a file.
    std::string path = (std::filesystem::temp_directory_path() / ("meshtool_" + std::to_string(::getpid()) + ".txt")).string();
    ~MeshFile() override { std::remove(path.c_str()); }

    // The stream is a temporary that is closed at the end of the statement, so the text is in the
    // file before the tool opens it.
    void Write(const std::string& text) { std::ofstream(path) << text; }

    std::string Pack(const std::string& format, const std::string& option = "")
    {
        std::vector<std::string> words{"pack", path, format};
        if (!option.empty())
            words.push_back(option);
        std::string out, error;
        EXPECT_EQ(RunMeshTool(words, out, error), kMeshToolOk) << error;
        return out;
    }
};

// Vertices are numbered from 1 in the text and from 0 in the packed output, so "t 1 2 3" comes
// back as "t 0 1 2".
const char* kUpTriangle = "v 0 0 0 n=0,0,1,1 uv0=1,-0.001\n"
                          "v 1 0 0 n=0,0,1,1\n"
                          "v 0 1 0 n=0,0,1,1\n"
                          "t 1 2 3\n";

} // namespace

TEST_F(MeshFile, PackedBytesOfTheUpNormalAndTextureCoordinates)
{
    Write(kUpTriangle);
    const std::string wide = Pack("32");
    EXPECT_NE(wide.find("format 32 stride 72 vertices 3 triangles 1"), std::string::npos) << wide;
    // Vertex 0: position, normal bytes fe 7f 7f fe, ..., at 28 u = 256 (00 01), v = -1 (ff ff).
    EXPECT_NE(wide.find("v0 00 00 00 00 00 00 00 00 00 00 00 00 fe 7f 7f fe"), std::string::npos) << wide;
    // The scale is 256 and the result is rounded down: -0.001 * 256 = -0.256 becomes -1, where
    // cutting off the fraction would give 0.
    EXPECT_NE(wide.find(" 00 01 ff ff"), std::string::npos) << wide;
    EXPECT_NE(wide.find("t 0 1 2"), std::string::npos);
    const std::string unit = Pack("41");
    // Format 41 stores 0 as 80 and 1 as ff where format 32 has 7f and fe, and its fourth byte is
    // 00 although the text gives 1.
    EXPECT_NE(unit.find("v0 00 00 00 00 00 00 00 00 00 00 00 00 ff 80 80 00"), std::string::npos) << unit;
    const std::string foliage = Pack("38");
    EXPECT_NE(foliage.find("v0 00 00 00 00 00 00 00 00 00 00 00 00 00 40"), std::string::npos) << "u = 16,384";
}

TEST_F(MeshFile, UnlistedFormatsHaveStrideZeroAndNoBlock)
{
    Write(kUpTriangle);
    EXPECT_NE(Pack("46").find("stride 0 vertices 3 triangles 1\nno block"), std::string::npos);
    std::string out, error;
    EXPECT_EQ(RunMeshTool({"stride", "23"}, out, error), kMeshToolOk);
    EXPECT_EQ(out, "0\n");
    EXPECT_EQ(RunMeshTool({"stride", "41"}, out, error), kMeshToolOk);
    EXPECT_EQ(out, "36\n");
}

TEST_F(MeshFile, ARockRoundTripsThroughTheTextForm)
{
    std::string rock, error;
    ASSERT_EQ(RunMeshTool({"rock", "1", "7"}, rock, error), kMeshToolOk) << error;
    Write(rock);
    // One subdivision cuts each triangle in four, 12 * 4 = 48, and adds a vertex on each of the
    // box's 18 edges, diagonals included, to the 8 corners: 26.
    const std::string packed = Pack("42", "optimise");
    // A box of 12 triangles subdivided once: 48 triangles over 26 shared vertices.
    EXPECT_NE(packed.find("vertices 26 triangles 48"), std::string::npos) << packed.substr(0, 80);
}

TEST(MeshDescription, WrongLinesAreRefusedWithTheirNumber)
{
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"v 0 0\n", "line 1"},
        {"v 0 0 0\nt 1 2 2 2\n", "line 2"},
        {"v 0 0 0\nt 1 1 2\n", "line 2"},
        {"v 0 0 0 n=1,2,3,4,5\n", "line 1"},
        {"v 0 0 0 c=-1\n", "line 1"},
        {"v 0 0 nan\n", "line 1"},
        {"# fine\nq 1\n", "line 2"},
    };
    for (const auto& c : cases) {
        BuildMesh mesh;
        std::string error;
        EXPECT_FALSE(ReadMeshDescription(c.text, mesh, error)) << c.text;
        EXPECT_EQ(error.rfind(">?", 0), 0u);
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
        // The mesh stays empty even where a good vertex line came before the wrong one.
        EXPECT_EQ(mesh.vertices.GetUsedCount(), 0);
    }
}

TEST(MeshTool, BadCommandsGiveTheUsage)
{
    std::string out, error;
    EXPECT_EQ(RunMeshTool({}, out, error), kMeshToolFailed);
    EXPECT_NE(error.find("usage"), std::string::npos);
    EXPECT_EQ(RunMeshTool({"rock", "4"}, out, error), kMeshToolFailed);
    EXPECT_EQ(RunMeshTool({"pack", "/nonexistent/mesh.txt", "42"}, out, error), kMeshToolFailed);
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    EXPECT_TRUE(out.empty());
}

TEST_F(MeshFile, ARockIsDrawnByTheOpenGlBackEndIntoATga)
{
    std::string rock, out, error;
    ASSERT_EQ(RunMeshTool({"rock", "2"}, rock, error), kMeshToolOk);
    Write(rock);
    const std::string image = path + ".tga";
    if (RunMeshTool({"draw", path, image}, out, error) != kMeshToolOk) {
        // Removed before the skip or the failure, since both leave the test at once.
        std::remove(image.c_str());
        if (error.find("no headless OpenGL") != std::string::npos)
            GTEST_SKIP() << error;
        FAIL() << error;
    }
    std::ifstream in(image, std::ios::binary);
    // The extra parentheses keep the line from being read as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(image.c_str());
    // An 18-byte TGA header, then 256 * 256 pixels of 4 bytes: 262162 bytes.
    ASSERT_EQ(bytes.size(), 18u + 256u * 256u * 4u);
    // The middle of the picture is rock, not the clear colour (B, G, R = 0x40, 0x30, 0x20).
    const size_t middle = 18 + (128u * 256u + 128u) * 4u;
    EXPECT_FALSE(bytes[middle] == 0x40 && bytes[middle + 1] == 0x30 && bytes[middle + 2] == 0x20);
    // A corner stays the clear colour.
    EXPECT_EQ(bytes[18], 0x40);
    EXPECT_EQ(bytes[19], 0x30);
    EXPECT_EQ(bytes[20], 0x20);
}
