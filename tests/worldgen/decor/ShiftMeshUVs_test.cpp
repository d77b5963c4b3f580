/*
 * Checks that shifting a mesh's texture coordinates brings the smallest u and v over both sets
 * into 0 up to 1.
 */
#include "worldgen/decor/ShiftMeshUVs.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(ShiftMeshUVs, ShiftedCoordinatesStartInTheFirstWholeUnit)
{
    BuildMesh mesh;
    // Here u lies far above zero and v far below, so the shift must work in both directions.
    for (float u : {1000.3f, 1002.7f}) {
        const uint16_t i = mesh.vertices.Take();
        mesh.vertices[i].uv0[0] = u;
        mesh.vertices[i].uv0[1] = -u;
        mesh.vertices[i].uv1[0] = u + 1.0f;
        mesh.vertices[i].uv1[1] = -u - 1.0f;
    }
    ShiftMeshUVs(mesh, 0.5f);
    float least[2] = {1e9f, 1e9f};
    for (uint16_t i = mesh.vertices.GetHead(); i != 0; i = mesh.vertices.Next(i)) {
        const FullVertex& v = mesh.vertices[i];
        for (int k = 0; k < 2; ++k)
            least[k] = std::min({least[k], v.uv0[k], v.uv1[k]});
    }
    for (float l : least) {
        EXPECT_GE(l, 0.0f);
        EXPECT_LT(l, 1.0f);
    }
}
