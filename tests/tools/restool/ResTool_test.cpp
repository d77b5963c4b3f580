/*
 * Runs the resource tool in-process on big files built from manifest text and compares what it
 * prints. In the fixture, Build turns object lines into a file and stores its path, and Run
 * executes one command line and returns its output, so Build has to succeed before a command names
 * `file`. Expected numbers follow from the small shapes given as text. The exit codes checked are
 * 0 for success, 1 for something that cannot be opened or found, and 2 for a command line that is
 * not understood.
 */
#include "tools/restool/ResTool.h"

#include "engine/anim/SkelLoad_Z.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/WaterHeightMap_Z.h"
#include "tests/support/TempFolder.h"
#include "tools/bigfile/BigFileManifest.h"
#include "tools/bigfile/BigFileWriter.h"
#include "tools/payloads/SkelText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// A material of the sample world's layout, of the flag word.
std::string MaterialLines(const char* name, const char* flags)
{
    // The values stand in the order of the material's layout, so adding, dropping or retyping one
    // shifts those after it. `flags` is pasted in as text and must be a single number the manifest
    // can read.
    return std::string("object Material_Z ") + name + "\n    key namekey " + name +
           "\n    data f32 1 1 1 1\n    data f32 0.5 0.5 0.5\n    data u32 0\n    data f32 1 0\n    data i32 -1 7\n"
           "    data f32 0 1\n    data u16 0 0\n    data u32 " + flags +
           "\n    data f32 0 0 1 0\n    data f32 0.5 0.5 0.5 1\n    data f32 0.02 0.6 0 0\n    data f32 0 0 1 1 0 0\n"
           "    data u32 0 0 0 0 0 0 0 0 0\n";
}

/// A mesh text with a line of every kind: an animated mesh (flag bit 1) with two primitives.
constexpr char kEveryField[] = R"(# every field
flags 0x00DFFC32
fade-out 100
fade-in 2
maximum 500
volume 2.5
material A
reference B
reference C
v 0 0 0 n=0,0,-1 uv=0,0
v 1 0 0 uv=1,0
v 0 1 0
v 1 1 0
primitive 0
t 1 3 2
primitive 0 format 8 advert 1
t 2 3 4
advert 0 0 0 1 0 0 1 1 0 0 1 0 0 0 -1
morph-vertex 0 0 0
morph-vertex 1 0 0
morph-vertex 0 2 0
morph-vertex 1 2 0
morph STRETCH value 7
group HEAD 3 0 1 2
group TAIL 4 3
point 1 2 3
pointdata 1 2 3 4
pair 5 6
triple 1 1 1
triple 2 2 2
grouplist 1 2 3 4
morph-node 0 0 0 1 1 1
morph-word 9
morph-half 8
sphere 0 0 0 1 0x80 11
box 1 1 1 0 0 0 0x80 12
packed 0 0 0
packed 1 0 0
packed 0 1 0
ctri 0 1 2 0
edge 0 1 1 0
node 0 0 0 1 1 0 0 1
)";

// The counts here are what the dump is checked against: four vertices, one second vertex, two
// triangles and one edge. Only the third vertex gives a fourth value; the others leave it out.
constexpr char kSilhouette[] = R"(flags 0x10
vertex 0 0 0
vertex 1 0 0
vertex 0 1 0 1
vertex 0 0 1
second 0 0 0 0
triangle 0 1 2
triangle 0 3 1
edge 0 1 0 1
)";

// Each test gets a fresh fixture and with it its own folder object, which is why two tests can
// both write a flat.surface.txt with different contents.
class ResToolTest : public ::testing::Test {
protected:
    /// Builds the big file of the manifest lines after the three materials; false on a refusal.
    bool Build(const std::string& meshLines)
    {
        // The text files have to exist before Parse, which reads the files that the object lines
        // name. They are written for every build, whether or not the object lines use them.
        folder.Write("every.mesh.txt", kEveryField);
        folder.Write("fade.mesh.txt", "fade-out 100\nmaterial B\nv 0 0 0\nv 1 0 0\nv 0 1 0\nt 1 2 3\n");
        folder.Write("silhouette.txt", kSilhouette);
        // Materials A, B and C are in every file built here, so object lines can name them without
        // declaring them.
        const std::string text = "block\n" + MaterialLines("A", "1") + MaterialLines("B", "0") +
                                 MaterialLines("C", "0") + meshLines;
        BigFileManifest manifest;
        manifest.fileFolder = folder.Path();
        std::string error;
        std::vector<uint8_t> bytes;
        // A refusal is recorded with the parser's or writer's message and leaves `file` as it was.
        // Callers wrap Build in ASSERT_TRUE so that they stop there rather than query a file that
        // was not written.
        if (!manifest.Parse(text, error) || !BigFileWriter::Write(manifest, bytes, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        // The string is built from a range, so zero bytes in the binary file are kept.
        file = folder.Write("meshes.DPC", std::string(bytes.begin(), bytes.end()));
        return true;
    }
    std::string Run(const std::vector<std::string>& words, int expected = 0)
    {
        std::string out;
        std::string error;
        // A wrong exit code is reported with the tool's error text but does not end the test, so
        // the checks on the output still run.
        EXPECT_EQ(RunResTool(words, out, error), expected) << error;
        return out;
    }

    TempFolder folder;
    // Path of the big file from the last successful Build; empty before that.
    std::string file;
};

} // namespace

TEST_F(ResToolTest, EveryFieldOfAMeshFileAndAMeshDataPayloadRoundTripThroughTheDump)
{
    ASSERT_TRUE(Build("object Mesh_Z ROCK\n    mesh file every.mesh.txt\nobject MeshData_Z ROCKD\n"
                      "    meshdata silhouette.txt\n"));
    const std::string out = Run({"dump", file, "--restream"});
    // With --restream the output holds two dumps with this line between them. Finding it first
    // matters, because both halves are cut at its position.
    const size_t restream = out.find("after restream\n");
    ASSERT_NE(restream, std::string::npos) << out;
    const std::string first = out.substr(0, restream);
    // 15 is the length of "after restream\n", so this compares the second dump with the first in
    // full; any field lost or changed on the way through shows up as a difference.
    EXPECT_EQ(first, out.substr(restream + 15)) << out;
    // Equal dumps alone would not show a field missing from both, so these lines tie the first
    // dump to the source text. For example "group HEAD 3 0 1 2" is value 3 with three indices, and
    // "group TAIL 4 3" is value 4 with one. References are printed last to first: A, B, C in the
    // text become [C B A].
    for (const char* line : {
             "Mesh_Z ROCK\n  flags 0x00DFFC32 type 6 fade-out 100 fade-in 2 volume 2.5 maximum 500\n",
             "  references 3 [C B A]\n  materials 1 [A]\n",
             "  points 1, point data 1, float triples 2, pairs 1, group lists 1\n",
             "  spheres 1, boxes 1, tree nodes 1, triangles 1, edges 1, packed points 3\n",
             "  vertex buffers 2, index buffers 1, primitives 2, advertising surfaces 1\n",
             "  morph nodes 1, morph words 1, morph half words 1, morph targets 1\n",
             // The animated mesh's groups hold animation slots, after the bone table's 50 first names.
             "  group 0: indices 3, animation 50, value 3\n  group 1: indices 1, animation 51, value 4\n",
             "  primitive 1: format 8, triangles 1, material 0\n",
             "MeshData_Z ROCKD\n  flags 0x00000010, silhouette vertices 4, second vertices 1, triangles 2, edges 1\n",
         })
        EXPECT_NE(first.find(line), std::string::npos) << line << "\n" << out;
}

TEST_F(ResToolTest, APlainMeshsGroupsKeepTheirKeys)
{
    // This mesh has no flags line, so it is not animated and its group shows the key of the name
    // HEAD itself, where the animated mesh above shows slot 50.
    folder.Write("plain.mesh.txt", "group HEAD 0 1\nv 0 0 0\n");
    ASSERT_TRUE(Build("object Mesh_Z PLAIN\n    mesh file plain.mesh.txt\n"));
    const std::string out = Run({"dump", file, "PLAIN"});
    const std::string group = "  group 0: indices 1, animation " + std::to_string(NameKeyOf("HEAD")) + ", value 0\n";
    EXPECT_NE(out.find(group), std::string::npos) << out;
}

TEST_F(ResToolTest, TheDrawShowsTheFadeAndTheSortDistanceOfAFadingMesh)
{
    ASSERT_TRUE(Build("object Mesh_Z FADER\n    mesh file fade.mesh.txt\n"));
    struct Case {
        const char* distance;
        const char* fade;
        size_t records;
    };
    // The mesh fades over the 20 units after its fade-out of 100, and the result is multiplied by
    // the opacity: at 110 half the fade is left, and 0.5 * 0.5 gives 0.25. Past 120 the printed
    // value is the distance left to the end of the fade, 120 - 130 = -10. From zero downwards
    // nothing is drawn, hence no records.
    for (const Case c : {Case{"100", "fade 0.5\n", 2}, Case{"110", "fade 0.25\n", 2}, Case{"120", "fade 0\n", 0},
                         Case{"130", "fade -10\n", 0}}) {
        SCOPED_TRACE(c.distance);
        const std::string out = Run({"draw", file, "FADER", "--distance", c.distance, "--opacity", "0.5"});
        EXPECT_NE(out.find(c.fade), std::string::npos) << out;
        size_t records = 0;
        // Starting again one character further on keeps the search from finding the same record
        // for ever.
        for (size_t at = out.find("record "); at != std::string::npos; at = out.find("record ", at + 1))
            ++records;
        EXPECT_EQ(records, c.records) << out;
    }
    // A fading opaque primitive: a first record just beyond the distance, then one at it.
    const std::string out = Run({"draw", file, "FADER", "--distance", "110", "--opacity", "0.5"});
    EXPECT_NE(out.find("record 0 kind 19 state 0x83 distance 110.185 material B chain -1\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("record 1 kind 19 state 0x1D distance 110 material B chain -1\n"), std::string::npos) << out;
    // The distance arrives as the z translation, the fourth value of the third row; the rest of
    // the matrix is the identity.
    EXPECT_NE(out.find("packet WorldMatrix (1 0 0 0) (0 1 0 0) (0 0 1 110) (0 0 0 1)"), std::string::npos) << out;
}

TEST_F(ResToolTest, WrongLinesAndFilesAreRefused)
{
    std::string out;
    std::string error;
    // x.DPC does not exist, yet the answer is 2 and not 1: the option without its value is
    // reported ahead of the file that cannot be opened.
    EXPECT_EQ(RunResTool({"draw", "x.DPC", "NODE", "--distance"}, out, error), 2);
    EXPECT_EQ(RunResTool({"dump", (folder / "missing.DPC")}, out, error), 1);
    EXPECT_NE(error.find(">? cannot open"), std::string::npos) << error;
    // A "v" line needs three coordinates and this one has two.
    folder.Write("bad.mesh.txt", "v 0 0\n");
    BigFileManifest manifest;
    manifest.fileFolder = folder.Path();
    EXPECT_FALSE(manifest.Parse("block\nobject Mesh_Z BAD\n    mesh file bad.mesh.txt\n", error));
    // The message comes through the manifest's error but names the mesh file and the line inside
    // it, not the manifest line that refers to it.
    EXPECT_NE(error.find("bad.mesh.txt line 1: \"v\" line not understood"), std::string::npos) << error;
}

namespace {

/// A block of 2 × 1 × 2 standing on y = 0: collision triangles for its top and bottom faces (the
/// tree is our builder's), a sphere of mask 0x10 beside it and an edge of mask 1 along its top.
constexpr char kBlock[] = R"(v -1 0 -1
v 1 1 1
packed -1 0 -1
packed 1 0 -1
packed 1 0 1
packed -1 0 1
packed -1 1 -1
packed 1 1 -1
packed 1 1 1
packed -1 1 1
ctri 4 7 6 0
ctri 4 6 5 0
ctri 0 1 2 0
ctri 0 2 3 0
sphere 3 0.5 0 0.5 0x10 1
edge 4 5 1 0
)";

} // namespace

TEST_F(ResToolTest, TheQueriesPrintWhatTheyRecordedOnAMeshsCollisionShapes)
{
    folder.Write("block.mesh.txt", kBlock);
    ASSERT_TRUE(Build("object Mesh_Z BLOCK\n    mesh file block.mesh.txt\n"));
    // Top face at y = 1: a cast from y = 5 travels 4, while a sweep of radius 0.5 stops with its
    // centre at 1.5 after 3.5. A contact's value is the gap from centre to surface, 1.25 - 1 =
    // 0.25. The curve point lies 1 ahead and 0.1 below the start, so its distance is the root of
    // 1.01, or 1.00499. Some commands appear twice so that the two ends of a line are checked
    // without fixing the element number between them, which depends on how the tree was built.
    const struct {
        std::vector<std::string> words;
        const char* expected;
    } cases[] = {
        {{"cast", file, "BLOCK", "0.25", "5", "0.5", "0", "-1", "0", "10"},
         "hit point 0.25 1 0.5 normal 0 1 0 distance 4 element "},
        {{"cast", file, "BLOCK", "0.25", "5", "0.5", "0", "-1", "0", "10"}, " kind 0x7:0x0\n"},
        {{"cast", file, "BLOCK", "0.25", "5", "0.5", "0", "-1", "0", "10", "--include", "0x40:8"}, "no hit\n"},
        {{"cast", file, "BLOCK", "3", "5", "0", "0", "-1", "0", "10", "--include", "0x100:0x10"},
         "hit point 3 1 0 normal 0 1 0 distance 4 element 0 kind 0x10:0x100\n"},
        {{"cast", file, "BLOCK", "3", "5", "0", "0", "-1", "0", "10", "--include", "0x40:0xFF"}, "no hit\n"},
        {{"sweep", file, "BLOCK", "0.25", "5", "0.5", "0", "-1", "0", "10", "0.5"},
         "hit point 0.25 1.5 0.5 normal 0 1 0 distance 3.5 element -1 kind 0x7:0x0\n"},
        // Over one top triangle and within reach of the other's diagonal edge.
        {{"contacts", file, "BLOCK", "0.25", "1.25", "0.5", "0.5"}, "contacts 2\n"},
        {{"contacts", file, "BLOCK", "0.25", "1.25", "0.5", "0.5"},
         " point 0.25 1 0.5 normal 0 1 0 value 0.25 kind 0x7:0x0\n"},
        {{"triangles", file, "BLOCK", "0.25", "1.25", "0.5", "0.5"}, "triangles 2\n"},
        {{"spheres", file, "BLOCK", "3", "0.5", "0", "1", "--include", "0:0x10"},
         "spheres 1\nsphere 0 centre 3 0.5 0 radius 0.5 mask 0x10\n"},
        {{"boxes", file, "BLOCK", "0", "0", "0", "5"}, "boxes 0\n"},
        {{"curvepoint", file, "BLOCK", "0", "1.1", "-2", "0", "0", "1", "3"},
         "point 0 1 -1 normal 0 0 1 distance 1.00499 parameter 0.5 edge 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0]);
        const std::string out = Run(c.words);
        // Only a part of the output has to match, so the order in which several contacts are
        // printed does not matter.
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
    std::string out;
    std::string error;
    // Refused as a wrong line: a start point without direction and length here, and below it an
    // include mask without its colon. An object name that is not in the file is a failed lookup
    // instead, code 1.
    EXPECT_EQ(RunResTool({"cast", file, "BLOCK", "0", "5", "0"}, out, error), 2);
    EXPECT_EQ(RunResTool({"cast", file, "BLOCK", "0", "5", "0", "0", "-1", "0", "10", "--include", "7"}, out, error), 2);
    EXPECT_EQ(RunResTool({"cast", file, "NOBODY", "0", "5", "0", "0", "-1", "0", "10"}, out, error), 1);
}

TEST_F(ResToolTest, TessellatePrintsEveryVertexOfASurfacePatch)
{
    // One flat patch over the unit square, edge 2 stored from its far end.
    folder.Write("flat.surface.txt", "point 0 0 0\npoint 1 0 0\npoint 2 0 0\npoint 3 0 0\npoint 3 0 1\n"
                                     "point 3 0 2\npoint 3 0 3\npoint 2 0 3\npoint 1 0 3\npoint 0 0 3\n"
                                     "point 0 0 2\npoint 0 0 1\nedge 0 3 1 2\nedge 3 6 4 5\nedge 9 6 8 7\n"
                                     "edge 9 0 10 11\nnormal 0 1 0\ncolour 1 0 0\nuv 0 0\nuv 1 0\nuv 1 1\nuv 0 1\n"
                                     "patch 0 1 2 3 material A reversed=0,0,1,0 uv=0,1,2,3 uv2=3,2,1,0\n");
    ASSERT_TRUE(Build("object Surface_Z FLAT\n    surface flat.surface.txt\n"));
    // Patch 0 cut into 3 steps each way, which makes 4 x 4 = 16 vertices, one per line.
    const std::string out = Run({"tessellate", file, "FLAT", "0", "3"});
    size_t lines = 0;
    for (char c : out)
        lines += c == '\n';
    EXPECT_EQ(lines, 16u) << out;
    // The normal (0, 1, 0) is printed as bytes, with 0 at 128 and 1 at 255. The patch's first
    // corner takes uv entry 0, which is (0, 0), and uv2 entry 3, which is (0, 1).
    EXPECT_NE(out.find("vertex 0 0 position 0 0 0 normal 128 255 128 uv 0 0 uv2 0 1 colour 0xFFFF0000\n"),
              std::string::npos) << out;
    // The opposite corner takes uv entry 2, (1, 1), and uv2 entry 1, (1, 0).
    EXPECT_NE(out.find("vertex 3 3 position 3 0 3 normal 128 255 128 uv 1 1 uv2 1 0 colour 0xFFFF0000\n"),
              std::string::npos) << out;
    // The first index runs along z and the second along x: vertex 1 2 sits at x = 2, z = 1. An
    // inner vertex would land elsewhere if the edge stored from its far end were read in the wrong
    // direction.
    EXPECT_NE(out.find("vertex 1 2 position 2 0 1 "), std::string::npos) << out;
    // There is only patch 0, and A is a material rather than a surface, so both lookups fail with
    // 1; a step count of 9 is refused as a wrong argument with 2.
    Run({"tessellate", file, "FLAT", "1", "3"}, 1);
    Run({"tessellate", file, "A", "0", "3"}, 1);
    Run({"tessellate", file, "FLAT", "0", "9"}, 2);
}

TEST_F(ResToolTest, TheQueriesAnswerOnASurfaceAndMeasureItsPathCurves)
{
    // One flat patch over [0, 3]² at height 0 facing up, a path curve along its first edge.
    folder.Write("flat.surface.txt", "point 0 0 0\npoint 1 0 0\npoint 2 0 0\npoint 3 0 0\npoint 3 0 1\n"
                                     "point 3 0 2\npoint 3 0 3\npoint 2 0 3\npoint 1 0 3\npoint 0 0 3\n"
                                     "point 0 0 2\npoint 0 0 1\nedge 0 3 1 2\nedge 3 6 4 5\nedge 6 9 7 8\n"
                                     "edge 9 0 10 11\npatch 0 1 2 3 material A\npath 0\n");
    ASSERT_TRUE(Build("object Surface_Z FLAT\n    surface flat.surface.txt\n"));
    // The first edge's control points are evenly spaced from x = 0 to x = 3, so length grows in
    // step with the parameter: 0.25 gives 0.75, and x = 1.25 is parameter 1.25 / 3 = 0.416667. A
    // length of 5 is past the end and stops at parameter 1. The sweep's 4.5 is the height of 5
    // less the radius of 0.5. The surface's kind is 0x7:0x0, so excluding 1:0 leaves nothing to
    // hit.
    const struct {
        std::vector<std::string> words;
        const char* expected;
    } cases[] = {
        {{"cast", file, "FLAT", "1.5", "5", "1.4", "0", "-1", "0", "10"},
         "hit point 1.5 0 1.4 normal 0 1 0 distance 5 element 0 kind 0x7:0x0\n"},
        {{"cast", file, "FLAT", "1.5", "5", "1.4", "0", "-1", "0", "10", "--exclude", "1:0"}, "no hit\n"},
        {{"sweep", file, "FLAT", "1.5", "5", "1.4", "0", "-1", "0", "10", "0.5"}, "distance 4.5 element 0 "},
        {{"contacts", file, "FLAT", "1.5", "0.25", "1.4", "0.5"}, " point 1.5 0 1.4 normal 0 1 0 value 0.25 kind 0x7:0x0\n"},
        {{"triangles", file, "FLAT", "1.5", "0.25", "1.5", "1"}, "triangles 2\n"},
        {{"curvepoint", file, "FLAT", "1.25", "5", "0.05", "0", "-1", "0", "10"}, "point 1.25 0 0 normal 0 0 -1 "},
        {{"curvepoint", file, "FLAT", "1.25", "5", "0.05", "0", "-1", "0", "10"}, " parameter 0.416667 edge 0\n"},
        {{"curvelength", file, "FLAT", "0", "1"}, "length 3 point 3 0 0\n"},
        {{"curvelength", file, "FLAT", "0", "0.25"}, "length 0.75 point 0.75 0 0\n"},
        {{"curveparam", file, "FLAT", "0", "1.5"}, "parameter 0.5 point 1.5 0 0\n"},
        {{"curveparam", file, "FLAT", "0", "5"}, "parameter 1 point 3 0 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0]);
        const std::string out = Run(c.words);
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
    // The surface has one path curve, number 0, so number 1 is a failed lookup; the line below
    // lacks its length and is a wrong line.
    Run({"curvelength", file, "FLAT", "1", "0.5"}, 1);
    Run({"curveparam", file, "FLAT", "0"}, 2);
}

TEST_F(ResToolTest, FlaresRotatingShapesAndTheirDataAreWrittenFromTheirLinesAndShown)
{
    ASSERT_TRUE(Build("object Flare_Z SUN\n    flare occluder element 1 0.9 0.6 1 40 0 A element 0.5 0.5 1 0.5 20 0.6 B"
                      " uv 0 0 1 0 0 1 1 1\nobject RotShape_Z CARDS\n    rotshape variant 1 nearfade 2 material A B"
                      " point 0 0 0 0 point 1 0 0 1 frame 1 0 0 0 2 0\nobject RotShapeData_Z CARDDATA\n"
                      "    rotshapedata flags 3 entry 7 1 2 3 4 5 6 7\n"));
    const std::string out = Run({"dump", file});
    // The fourth number of a "point" line is stored apart as a word, so "point 1 0 0 1" is shown
    // as (1 0 0) word 1.
    for (const char* line : {
             "Flare_Z SUN\n  flags 0x005FFC78 enabled 1 elements 2 vertex buffer yes\n",
             "  element 1: colour (0.5 0.5 1 0.5) size 20 axis 0.6 uv (0 0 1 0 0 1 1 1) linked B material yes\n",
             "RotShape_Z CARDS\n  flags 0x001FFC30 points 2, records 0, words 2, frames 4, pairs 0, near fade 2, variant 1\n",
             "  materials 2 [A B]\n",
             "  point 1: (1 0 0) word 1\n",
             "RotShapeData_Z CARDDATA\n  flags 0x00000003 entries 1\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // The flare: its query, the occluder and the elements chained after it, then the closing record.
    const std::string flare = Run({"draw", file, "SUN", "--distance", "10"});
    // Record 0 is the query, 1 the occluder, 2 and 3 the elements with materials A and B, and 4
    // closes the draw. "chain" holds the index of the record before it in the chain, with -1 at
    // the start, so a change in the drawing order changes these numbers too.
    for (const char* line : {"record 0 kind 20 state 0x1 distance 0 material - chain -1\n",
                             "record 1 kind 20 state 0x28 distance 0 material - chain 0\n",
                             "record 3 kind 20 state 0x14 distance 0 material B chain 2\n", "record 4 kind 24 ",
                             "packet VizQuery ", "packet Flare (0 0 1 1)\n"})
        EXPECT_NE(flare.find(line), std::string::npos) << line << "\n" << flare;
    const std::string cards = Run({"draw", file, "CARDS", "--distance", "10", "--context-flags", "128"});
    EXPECT_NE(cards.find("packet RotShape (1 0 0 1) (1 0 0 1) (0 2 0 0)\n"), std::string::npos) << cards;
    std::string error;
    // No file folder is set, since these lines name no files. They are refused for an element cut
    // short, a word that is not a number, and 70000, which is more than the 65535 that sixteen
    // bits can hold.
    BigFileManifest manifest;
    EXPECT_FALSE(manifest.Parse("block\nobject Flare_Z F\nflare element 1 1\n", error));
    EXPECT_FALSE(manifest.Parse("block\nobject RotShape_Z R\nrotshape point 0 0 0 x\n", error));
    EXPECT_FALSE(manifest.Parse("block\nobject RotShapeData_Z D\nrotshapedata entry 70000 0 0 0 0 0 0 0\n", error));
}

TEST(ResToolWaterMap, PrintsTheEightyOneVerticesThatAnUpdateWrites)
{
    std::string out;
    std::string error;
    ASSERT_EQ(RunResTool({"watermap", "--time", "2", "--amplitude", "0.5", "--speed", "1.5", "--slope", "2"}, out, error),
              0)
        << error;
    WaterMapVertex grid[WaterHeightMap_Z::kVertices];
    // The first argument is time multiplied by speed, 2 * 1.5 = 3; amplitude and slope are passed
    // on as given on the command line.
    WaterHeightMap_Z::ComputeGrid(3.0f, 0.5f, 2.0f, grid);
    std::istringstream lines(out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        int row = -1;
        int column = -1;
        float n[3];
        float height = 0.0f;
        // All six fields must be read before row and column are used as an index; the fatal
        // assertion keeps the initial -1 values from reaching the grid.
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d normal %f %f %f height %f", &row, &column, &n[0], &n[1], &n[2], &height),
                  6)
            << line;
        const WaterMapVertex& v = grid[row * WaterHeightMap_Z::kGrid + column];
        // The tolerance allows for the digits lost when the tool prints its floats as text.
        EXPECT_NEAR(height, v.height, 1e-4f) << line;
        EXPECT_NEAR(n[1], v.normal[1], 1e-4f) << line;
        ++count;
    }
    // Without this count, empty output would pass, because the loop would never run.
    EXPECT_EQ(count, 81);
    // An option without its value, an option that does not exist, and a value that is not a
    // number.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"watermap", "--time"}, {"watermap", "--tide", "1"}, {"watermap", "--speed", "x"}})
        EXPECT_EQ(RunResTool(wrong, out, error), 2) << wrong[1];
}

TEST_F(ResToolTest, TheDrawOfASkinNodeDrawsItWithTheNodesSkeleton)
{
    // A two-bone rig whose one part record draws the skin's one sub-mesh: a triangle with a vertex
    // on each bone, in one batch naming both bones.
    SkelText rig;
    std::string error;
    ASSERT_TRUE(SkelText::Parse("skeleton RIG\nbone HIPS - 0 0 0\nbone TETE HIPS 0 1 0\nmaterial SKIN\npart ARMPART HIPS\n",
                                rig, error))
        << error;
    std::vector<uint8_t> payload;
    ByteWriter writer(payload);
    SkelLoad_Z::Write(writer, rig.payload);
    // The rig goes into the big file as a ready-made binary payload, so it has to be written out
    // before the Skel_Z object's "data file" line is parsed.
    folder.Write("rig.payload", std::string(payload.begin(), payload.end()));
    folder.Write("arm.mesh.txt", "material SKIN\nv 0 0 0 n=0,0,1 uv=0,0 bone=0\nv 1 0 0 n=0,0,1 uv=0,0 bone=0\n"
                                 "v 0 1 0 n=0,0,1 uv=0,0 bone=1\nprimitive 0 format 2\nt 1 2 3\n");
    folder.Write("arm.skin.txt", "submesh ARM_MESH\nbatch 0 SKIN HIPS TETE\n");
    // The skeleton's materials take the slots of the skin parts named like them: SKIN is part 0.
    ASSERT_TRUE(Build(MaterialLines("SKIN", "1") + "object Object_Z ARMPART\n    key namekey ARMPART\n    key u32 0\n    key f32 0 0 0 1\n"
                      "    key f32 1 0 0 0  0 1 0 0  0 0 1 0  1 1 1 1\n    key f32 0\n    key u32 0\n    key u16 0\n"
                      "object Mesh_Z ARM_MESH\n    mesh file arm.mesh.txt\nobject Skin_Z ARM_SKIN\n    skin arm.skin.txt\n"
                      "object Skel_Z RIG\n    key namekey RIG\n    data file rig.payload\n"
                      "object Node_Z ARM_NODE\n    key namekey ARM_NODE\n    data u32 0 0 0 0\n"
                      "    data namekey ARM_SKIN\n    data namekey RIG\n    data u32 0 0 0 0\n"
                      "    data f32 0 0 0 1  0 0 5\n    data u32 0x080000D0\n    data f32 0 0 0 1  1 1 1\n"
                      "    data u32 0\n    data f32 1 1 1 1  0 0 5 2\n    data i32 -1 -1\n"
                      "    data u16 0xFFFF 0xFFFF 0xFFFF 0xFFFF  0xFFFF 0xFFFF 0xFFFF 0xFFFF\n    data f32 0 0\n"
                      "    data u16 0\n    data f32 1 0 0 0  0 1 0 0  0 0 1 0  0 0 5 1\n"));
    // No --distance is given: the 5 in the record checked below comes from the node, whose matrix
    // places it at z = 5.
    const std::string out = Run({"draw", file, "ARM_NODE"});
    // The skeleton's palette packet, then the batch's record with the skeleton's material.
    const size_t palette = out.find("packet BlendMatrices");
    const size_t record = out.find("record 0 kind 2 ");
    // Has to hold before the next search, which starts at this position so that the material found
    // belongs to this record or a later one.
    ASSERT_NE(record, std::string::npos) << out;
    EXPECT_NE(out.find("state 0xAF distance 5 material SKIN chain -1\n", record), std::string::npos) << out;
    ASSERT_NE(palette, std::string::npos) << out;
    // Both bones at rest: the palette's first two entries are the identity.
    EXPECT_NE(out.find("packet BlendMatrices (1 0 0 0) (0 1 0 0) (0 0 1 0) (1 0 0 0) (0 1 0 0) (0 0 1 0) (1 0 0 0)"),
              std::string::npos)
        << out;
}

TEST_F(ResToolTest, LevelOfDetailLinesWriteBothChunksAndLodShowsTheLevelChosenPerDistance)
{
    ASSERT_TRUE(Build("object Mesh_Z NEAR\n    mesh box 1 1 1 material A\nobject Mesh_Z FAR\n    mesh box 1 1 1 material B\n"
                      "object LodData_Z LOD_DATA\n    loddata flags 0x200 level - level - light 1 2 3 0 -1 0 5 6 7 A"
                      " params 0.5 0.25\n"
                      "object Lod_Z LOD\n    lod data LOD_DATA bounds 0 0 0 1 sphere 0 0.5 0 0.5 2 DURL"
                      " box 0 0 0 1 1 1 4 BODY level NEAR level FAR animation 3 NEAR sound 1 FAR attached A\n"));
    // One distance on the near side of the switch and three beyond it. With two levels, level 1 is
    // the last, so 40 still chooses it. The whole output is compared, which also fixes one line
    // per distance in the order asked.
    const std::string out = Run({"lod", file, "LOD", "0.5", "1.5", "3", "40"});
    EXPECT_EQ(out, "distance 0.5 wanted 0 chosen 0 opacity 1\ndistance 1.5 wanted 1 chosen 1 opacity 1\n"
                   "distance 3 wanted 1 chosen 1 opacity 1\ndistance 40 wanted 1 chosen 1 opacity 1\n");
    // NEAR exists but is a mesh, so it fails as a lookup; a distance that is not a number, or none
    // at all, is a wrong line.
    Run({"lod", file, "NEAR", "1"}, 1);
    Run({"lod", file, "LOD", "far"}, 2);
    Run({"lod", file, "LOD"}, 2);
    std::string error;
    BigFileManifest manifest;
    // Refused in turn: a level without a name, a sphere without its closing name, a light with too
    // few numbers, and a lod line that no object precedes.
    EXPECT_FALSE(manifest.Parse("block\nobject Lod_Z L\nlod level\n", error));
    EXPECT_FALSE(manifest.Parse("block\nobject Lod_Z L\nlod sphere 0 0 0 1 2\n", error));
    EXPECT_FALSE(manifest.Parse("block\nobject LodData_Z D\nloddata light 1 2 3\n", error));
    EXPECT_FALSE(manifest.Parse("lod level A\n", error));
}

TEST(ResToolSampleWorld, TheSkyLevelOfDetailNodesChooseTheLevelsTheLevelCaptureShows)
{
    // The level camera sees the near node 13.1 units away and the far one 43.6: level 0, then the
    // coarser level 1 past the 24 units of level 0.
    std::string out;
    std::string error;
    // Reads the sample world by a path fixed at build time, since the macro is a string literal
    // joined to the rest, so that file has to be present for this test.
    ASSERT_EQ(RunResTool({"lod", RIDGE_SAMPLE_DATA "/WORLD/SAMPLE.DPC", "LOD_NEAR_NODE", "13.1", "43.6"}, out, error), 0)
        << error;
    EXPECT_EQ(out, "distance 13.1 wanted 0 chosen 0 opacity 1\ndistance 43.6 wanted 1 chosen 1 opacity 1\n");
}
