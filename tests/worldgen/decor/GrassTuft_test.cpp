#include "worldgen/decor/GrassTuft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<FullVertex> Vertices(const BuildMesh& mesh)
{
    std::vector<FullVertex> out;
    for (uint16_t i = mesh.vertices.GetHead(); i != 0; i = mesh.vertices.Next(i))
        out.push_back(mesh.vertices[i]);
    return out;
}

} // namespace

TEST(GrassTuft, ATuftIsFiveVerticesAtItsFootAndAFanOfThreeTriangles)
{
    Permutation256 table{};
    GrassTuft tuft;
    tuft.position[0] = 10.0f;
    tuft.position[1] = 3.0f;
    tuft.position[2] = -4.0f;
    tuft.normal[1] = 0.8f;
    tuft.normal[3] = 0.5f;
    tuft.colour1[1] = 1.0f;
    tuft.colour2[0] = 1.0f;
    BuildMesh mesh;
    ASSERT_TRUE(BuildGrassTuft(tuft, table, mesh));
    const std::vector<FullVertex> v = Vertices(mesh);
    ASSERT_EQ(v.size(), 5u);
    ASSERT_EQ(mesh.triangles.GetUsedCount(), 3u);
    for (const FullVertex& vertex : v) {
        // Sunk by half its slope: 3 - 0.2 x 0.5.
        EXPECT_FLOAT_EQ(vertex.position[1], 2.9f);
        EXPECT_EQ(vertex.position[0], 10.0f);
        EXPECT_EQ(vertex.params[3], 0.5f);
        EXPECT_EQ(vertex.axis2[1], 0.8f);
    }
    // The foot and the outer corners take colour 2 (red), the two upper ones colour 1 (green).
    EXPECT_EQ(v[0].colour, 0x00FF0000u);
    EXPECT_EQ(v[1].colour, 0x0000FF00u);
    EXPECT_EQ(v[2].colour, 0x0000FF00u);
    // Every triangle starts at the foot's first vertex.
    const uint16_t foot = mesh.vertices.GetHead();
    for (uint16_t t = mesh.triangles.GetHead(); t != 0; t = mesh.triangles.Next(t))
        EXPECT_EQ(mesh.triangles[t].index[0], foot);
}

TEST(GrassTuft, ATuftIsNeverSmallerThanOneUnitBeforeItsAtlasFactor)
{
    // An all-zero table draws 0 everywhere: atlas cell 0 (factor 1) for kind 0, cell 1 (factor
    // 0.66) for kind 0.2.
    Permutation256 table{};
    for (float kind : {0.0f, 0.2f}) {
        SCOPED_TRACE(kind);
        GrassTuft tuft;
        tuft.size = 0.01f;
        tuft.kind = kind;
        BuildMesh mesh;
        ASSERT_TRUE(BuildGrassTuft(tuft, table, mesh));
        const std::vector<FullVertex> v = Vertices(mesh);
        const float s = v[2].params[1];   // the top corner stands s up
        EXPECT_TRUE(std::fabs(s - 1.0f) < 1e-6f || std::fabs(s - 0.66f) < 1e-6f) << s;
        EXPECT_FLOAT_EQ(v[0].params[0], -0.75f * s);
        EXPECT_EQ(v[0].uv1[0], 0.0f);
    }
}
