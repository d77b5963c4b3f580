/*
 * Checks the steps that turn a grid of 25 x 25 points into groups of triangles that can be drawn
 * together. The quads are split first, then each triangle takes a decal material and up to three
 * ground types from its corners, and triangles that agree in both are grouped. A last step turns
 * three type weights into two blend bytes. The tests feed each step by hand, so a failure points
 * at one step.
 */
#include "worldgen/decor/GroundTriangles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace groundtriangles;

namespace {

// Fills the slots in the order given and leaves the rest at their defaults. The list must fit the
// arrays of a PointCover.
PointCover Cover(uint16_t material, std::initializer_list<std::pair<int, int>> typeWeights)
{
    PointCover p;
    p.material = material;
    int i = 0;
    for (const auto& [type, weight] : typeWeights) {
        p.types[i] = static_cast<uint8_t>(type);
        p.weights[i] = static_cast<uint8_t>(weight);
        ++i;
    }
    return p;
}

} // namespace

TEST(GroundTriangles, TheGridSplitsIntoTwoTrianglesAQuadAlongTheSameDiagonal)
{
    const auto triangles = SplitQuads();
    // 24 x 24 quads of two triangles make 1152. The last quad starts at point 23 x 25 + 23 = 598,
    // so its second triangle holds 624, the last point, as its middle corner.
    EXPECT_EQ(triangles.size(), 1152u);
    EXPECT_EQ((std::vector<uint16_t>(triangles[0].corners, triangles[0].corners + 3)), (std::vector<uint16_t>{0, 1, 25}));
    EXPECT_EQ((std::vector<uint16_t>(triangles[1].corners, triangles[1].corners + 3)), (std::vector<uint16_t>{1, 26, 25}));
    EXPECT_EQ(triangles[1151].corners[1], 624);
}

TEST(GroundTriangles, ATriangleTakesTheDecalOfItsFirstCornerThenOfPointK25ThenOfTheLast)
{
    std::vector<PointCover> points(625);
    const Triangle t{{0, 1, 25}, kNoDecal, {}};
    EXPECT_EQ(MaterialOf(t, points.data()), kNoDecal);
    // The decals are added from the weakest corner to the strongest, so each new one has to
    // override those before it.
    points[1].material = 7;
    EXPECT_EQ(MaterialOf(t, points.data()), 7);
    points[25].material = 5;
    EXPECT_EQ(MaterialOf(t, points.data()), 5);
    points[0].material = 3;
    EXPECT_EQ(MaterialOf(t, points.data()), 3);
}

TEST(GroundTriangles, ASplatKeepsOneTwoOrThreeTypesByTheThresholdInIndexOrder)
{
    struct Case {
        const char* what;
        int threshold;
        PointCover corner;
        uint8_t types[3];
    };
    // A second or third type must weigh more than the threshold: 64 against 64 is dropped, 40
    // against 32 stays. The kept types are listed by index, not by weight.
    const Case cases[] = {
        {"three above", 32, Cover(0, {{9, 200}, {4, 100}, {30, 40}}), {4, 9, 30}},
        {"third at the threshold", 64, Cover(0, {{9, 200}, {4, 100}, {30, 64}}), {4, 9, kNoType}},
        {"only the strongest", 64, Cover(0, {{9, 200}, {4, 60}, {30, 10}}), {9, kNoType, kNoType}},
        {"a tie goes to the lower type", 32, Cover(0, {{12, 90}, {3, 90}}), {3, 12, kNoType}},
        {"nothing given", 32, Cover(0, {}), {kNoType, kNoType, kNoType}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PointCover> points(625);
        points[0] = c.corner;
        uint8_t types[3];
        SplatTypesOf(Triangle{{0, 1, 25}, 0, {}}, points.data(), c.threshold, types);
        EXPECT_EQ((std::vector<uint8_t>(types, types + 3)), (std::vector<uint8_t>(c.types, c.types + 3)));
    }
    // A type weighs the most any corner gives it.
    std::vector<PointCover> points(625);
    // Type 6 has 40 at the first corner, below the threshold of 44, but 120 at the second, so it
    // stays; type 8 just passes with 45.
    points[0] = Cover(0, {{2, 50}, {6, 40}});
    points[1] = Cover(0, {{6, 120}});
    points[25] = Cover(0, {{8, 45}});
    uint8_t types[3];
    SplatTypesOf(Triangle{{0, 1, 25}, 0, {}}, points.data(), 44, types);
    EXPECT_EQ((std::vector<uint8_t>(types, types + 3)), (std::vector<uint8_t>{2, 6, 8}));
}

TEST(GroundTriangles, TrianglesOfOneMaterialAndTripleFormOneGroup)
{
    auto triangles = SplitQuads();
    for (Triangle& t : triangles) {
        t.material = 4;
        t.types[0] = 1;
        t.types[1] = 2;
        t.types[2] = kNoType;
    }
    EXPECT_EQ(GroupByMaterialAndTypes(triangles).size(), 1u);
    // Triangle 10 leaves by its types and triangle 500 by its material, so 1152 - 2 = 1150 remain
    // in the first group. Grouping by material alone takes triangle 10 back in, hence two groups.
    triangles[10].types[1] = 3;
    triangles[500].material = 9;
    const std::vector<Group> groups = GroupByMaterialAndTypes(triangles);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].triangles.size(), 1150u);
    EXPECT_EQ(groups[1].triangles, std::vector<uint16_t>{10});
    EXPECT_EQ(groups[2].material, 9);
    EXPECT_EQ(GroupByMaterial(triangles).size(), 2u);
}

TEST(GroundTriangles, SplatWeightsBecomeTheTwoBlendBytes)
{
    struct Case {
        int w0, w1, w2;
        bool hasFine;
        int fine;
        bool hasCoarse;
        int coarse;
    };
    // The fine byte is the second weight's part of the first two: 50 / 250 x 255 = 51, and 127.5
    // rounds to 128. In the last row the coarse byte is what the first two leave of 255, 255 - 100
    // = 155; in the row above it is the third weight itself, 30.
    const Case cases[] = {
        {255, 0, 0, false, 0, false, 0},
        {100, 100, 0, true, 128, false, 0},
        {200, 50, 30, true, 51, true, 30},
        {50, 50, 20, true, 128, true, 155},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w0 * 1000000 + c.w1 * 1000 + c.w2);
        const SplatBlend b = NormalizeSplatWeights(c.w0, c.w1, c.w2);
        EXPECT_EQ(b.hasFine, c.hasFine);
        EXPECT_EQ(b.hasCoarse, c.hasCoarse);
        if (c.hasFine) {
            EXPECT_EQ(b.fine, c.fine);
        }
        if (c.hasCoarse) {
            EXPECT_EQ(b.coarse, c.coarse);
        }
    }
}
