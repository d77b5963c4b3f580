/*
 * Checks the vertices and strip indices of the generated radial grid and unit quad against
 * positions worked out from their layout. The grid has ten rows of ten vertices, numbered row by
 * row from the top left.
 */
#include "platform/device/BuiltinPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BuiltinPrimitives, TheRadialGridSpansTheUnitSquareWithWeightsFallingToTheEdge)
{
    const RadialGridData grid = MakeRadialGrid();
    const float* topLeft = grid.vertices[0];
    EXPECT_FLOAT_EQ(topLeft[0], -0.5f);
    EXPECT_FLOAT_EQ(topLeft[1], 0.5f);
    EXPECT_FLOAT_EQ(topLeft[4], 0.0f);      // beyond radius 0.5
    const float* bottomRight = grid.vertices[99];
    EXPECT_FLOAT_EQ(bottomRight[0], 0.5f);
    EXPECT_FLOAT_EQ(bottomRight[1], -0.5f);
    // Row 4, column 5: the nearest to the centre, (1/18, 1/18).
    const float* inner = grid.vertices[45];
    // Column 5 lies at -0.5 + 5/9 = 1/18 and row 4 at 0.5 - 4/9 = 1/18, so r is about 0.0786 and
    // the weight 1 - 4r² about 0.975. The weight reaches 0 at r = 0.5.
    const float r = std::sqrt(2.0f) / 18.0f;
    EXPECT_NEAR(inner[4], 1.0f - 4.0f * r * r, 1e-5f);
    EXPECT_NEAR(inner[2], inner[0] / r * 0.5f, 1e-5f);
    EXPECT_NEAR(inner[3], -inner[1] / r * 0.5f, 1e-5f);
    EXPECT_NEAR(std::hypot(inner[2], inner[3]), 0.5f, 1e-5f);
}

TEST(BuiltinPrimitives, TheRadialGridStripJoinsItsNineBandsWithRepeatedIndices)
{
    const RadialGridData grid = MakeRadialGrid();
    // Nine bands of 20 indices make 180, and eight joins of two make 196. The joins give triangles
    // without area, and their even count keeps the winding the same in each band.
    ASSERT_EQ(RadialGridData::kIndices, 196u);
    EXPECT_EQ(grid.indices[0], 0);
    EXPECT_EQ(grid.indices[1], 10);
    EXPECT_EQ(grid.indices[19], 19);
    // The join: the last of band 0 and the first of band 1 repeated.
    EXPECT_EQ(grid.indices[20], 19);
    EXPECT_EQ(grid.indices[21], 10);
    EXPECT_EQ(grid.indices[22], 10);
    EXPECT_EQ(grid.indices[23], 20);
    EXPECT_EQ(grid.indices[195], 99);
    for (uint16_t index : grid.indices)
        EXPECT_LT(index, RadialGridData::kVertices);
}

TEST(BuiltinPrimitives, TheUnitQuadIsAWhiteSquareAtDepthOneWithMatchingTextureCoordinates)
{
    const UnitQuadData quad = MakeUnitQuad();
    for (const auto& v : quad.vertices) {
        EXPECT_FLOAT_EQ(v[2], 1.0f);
        EXPECT_FLOAT_EQ(v[7], 1.0f);
        // Maps x from -1..1 to 0..1, and y the other way round, so the top edge has coordinate 0.
        EXPECT_FLOAT_EQ(v[8], (v[0] + 1.0f) * 0.5f);
        EXPECT_FLOAT_EQ(v[9], (1.0f - v[1]) * 0.5f);
    }
    // Strip order: the two triangles share the diagonal from vertex 1 to vertex 2.
    EXPECT_FLOAT_EQ(quad.vertices[1][0], -quad.vertices[2][0]);
    EXPECT_FLOAT_EQ(quad.vertices[1][1], -quad.vertices[2][1]);
}
