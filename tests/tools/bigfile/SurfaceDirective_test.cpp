/*
 * `ParseSurfaceText` turns lines of text into the lists of a `Surface_Z`. Lines refer to each
 * other by index: edges name points, patches name edges, normals, colours and uvs, and curves name
 * edges. One test fills every list from a single text and checks both the copied values and the
 * derived ones, such as spheres and flags; the other checks the messages for wrong lines and
 * indices.
 */
#include "tools/bigfile/SurfaceDirective.h"

#include "engine/geometry/Surface_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// An edge gives its two end points and then the two between them, so `edge 0 3 1 2` runs through
// points 0, 1, 2, 3. Edge 2 runs from point 9 to 6, against the way round, and `reversed=0,0,1,0`
// turns it so that the four edges close into a loop.
constexpr char kTwoPatches[] = R"(# two patches side by side over a shared edge
point 0 0 0
point 1 0 0
point 2 0 0
point 3 0 0
point 3 1 0
point 3 2 0
point 3 3 0
point 2 3 0
point 1 3 0
point 0 3 0
point 0 2 0
point 0 1 0
attribute 1 2 3 4
edge 0 3 1 2
edge 3 6 4 5
edge 9 6 8 7
edge 9 0 10 11
normal 0 0 1
colour 1 1 1
colour 0 0 1
uv 0 0
uv 1 1
condition
condition 3 40
patch 0 1 2 3 material WATER_MAT reversed=0,0,1,0 colours=0,1,1,0 uv=0,1,1,0 condition=2 flags=0x1
patch 0 1 2 3 material SURF_MAT cone=0,0,0,0.5,0,0,1,0.7 condition=1
path 1 flags 1 contact 9
wire 0
tree 0 0 0 5 0x9 0 -1
)";

} // namespace

TEST(SurfaceDirectiveTest, ATextFillsEveryListOfTheSurface)
{
    Surface_Z s;
    std::string what;
    ASSERT_TRUE(ParseSurfaceText(kTwoPatches, s, what)) << what;
    EXPECT_EQ(s.points.GetCount(), 12u);
    EXPECT_EQ(s.attributes.GetCount(), 1u);
    EXPECT_EQ(s.corners.GetCount(), 4u);
    ASSERT_EQ(s.faces.GetCount(), 2u);
    const SurfaceFace& first = s.faces[0];
    // The reversed third edge sets bit 3 and `flags=0x1` adds bit 0, which makes 9.
    EXPECT_EQ(first.flags, (1 << 3) | 1);
    EXPECT_EQ(first.materialReference.Value(), NameKeyOf("WATER_MAT"));
    EXPECT_EQ(first.colours[1], 1);
    // Word 0 is never a list: the empty list starts at word 1, the second at word 2.
    ASSERT_EQ(s.conditions.GetCount(), 5u);
    // `condition=` names the word where a list starts, not the list's number. Word 2 holds the
    // count 2, and words 3 and 4 hold the values 3 and 40.
    EXPECT_EQ(first.conditionList, 2);
    EXPECT_EQ(s.conditions[2], 2);
    EXPECT_EQ(s.conditions[4], 40);
    EXPECT_EQ(s.faces[1].conditionList, 1);
    EXPECT_EQ(first.normalCone[3], 10001.0f) << "no cone given";
    EXPECT_EQ(s.faces[1].normalCone[7], 0.7f);
    // The sphere and box of the control net: the square from (0, 0) to (3, 3).
    EXPECT_FLOAT_EQ(first.sphere.centre.x, 1.5f);
    // From the centre (1.5, 1.5) to a corner is sqrt(2.25 + 2.25), about 2.12.
    EXPECT_FLOAT_EQ(first.sphere.radius, std::sqrt(4.5f));
    EXPECT_FLOAT_EQ(first.box[12], 1.5f);
    EXPECT_FLOAT_EQ(first.box[14], 0.0f);
    ASSERT_EQ(s.pathCurves.GetCount(), 1u);
    EXPECT_EQ(s.pathCurves[0].edge, 1u);
    EXPECT_EQ(s.pathCurves[0].contactKind, 9u);
    // Edge 1 climbs from (3, 0) to (3, 3), so its middle is at y = 1.5.
    EXPECT_FLOAT_EQ(s.pathCurves[0].sphere.centre.y, 1.5f);
    EXPECT_EQ(s.wireCurves.GetCount(), 1u);
    ASSERT_EQ(s.curveTree.GetCount(), 1u);
    EXPECT_EQ(s.curveTree[0].second, -1);
}

TEST(SurfaceDirectiveTest, WrongLinesAndIndicesAreRefusedWithTheirLine)
{
    // One point and one edge that uses it four times are enough for a patch. The two lines also
    // make the appended line number 3.
    const std::string base = "point 0 0 0\nedge 0 0 0 0\n";
    struct Case {
        std::string text;
        const char* expected;
    };
    // The patch with `normals=0,0,0,1` stands before the only normal. The complaint is about
    // normal 1 and not 0, so indices are checked after the later lines have been read.
    const Case cases[] = {
        {"point 0 0\n", "line 1: \"point\" takes 3 numbers"},
        {"curve 0\n", "line 1: \"curve\" is not a surface line"},
        {"point 0 0 0\nedge 0 0 0 9\n", "an edge names point 9"},
        {base + "patch 0 0 0 1 material M\n", "a patch names edge 1"},
        {base + "patch 0 0 0 0 M\n", "line 3: \"patch\" takes four edge numbers"},
        {base + "patch 0 0 0 0 material M condition=1\n", "line 3: \"condition=1\" has a wrong value"},
        {base + "patch 0 0 0 0 material M reversed=0,2,0,0\n", "has a wrong value"},
        {base + "patch 0 0 0 0 material M normals=0,0,0,1\nnormal 0 1 0\n", "a patch names normal 1"},
        {base + "patch 0 0 0 0 material M shiny\n", "\"shiny\" is not a patch option"},
        {base + "path 3\n", "a curve names edge 3"},
    };
    for (const Case& c : cases) {
        Surface_Z s;
        std::string what;
        EXPECT_FALSE(ParseSurfaceText(c.text, s, what)) << c.text;
        EXPECT_NE(what.find(c.expected), std::string::npos) << c.text << " -> " << what;
    }
}
