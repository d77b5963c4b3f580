/*
 * Scales a mesh's texture coordinates and moves them near zero, or divides the scale out again.
 */
#include "worldgen/decor/ShiftMeshUVs.h"

#include <algorithm>
#include <cmath>
#include <limits>

void ShiftMeshUVs(BuildMesh& mesh, float scale)
{
    float least[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    for (uint16_t i = mesh.vertices.GetHead(); i != 0; i = mesh.vertices.Next(i)) {
        FullVertex& v = mesh.vertices[i];
        for (int k = 0; k < 2; ++k) {
            v.uv0[k] *= scale;
            v.uv1[k] *= scale;
            least[k] = std::min({least[k], v.uv0[k], v.uv1[k]});
        }
    }
    if (mesh.vertices.GetHead() == 0)
        return;
    // A whole-number shift leaves a repeating texture unchanged, and uv0 and uv1 share it: a least
    // value of 103.4 becomes 0.4, and -2.3 becomes 0.7.
    const float shift[2] = {std::floor(least[0]), std::floor(least[1])};
    for (uint16_t i = mesh.vertices.GetHead(); i != 0; i = mesh.vertices.Next(i)) {
        FullVertex& v = mesh.vertices[i];
        for (int k = 0; k < 2; ++k) {
            v.uv0[k] -= shift[k];
            v.uv1[k] -= shift[k];
        }
    }
}

void UnscaleMeshUVs(BuildMesh& mesh, float scale)
{
    // Dividing by zero would ruin the coordinates. The whole-number shift is not put back here.
    if (scale == 0.0f)
        return;
    for (uint16_t i = mesh.vertices.GetHead(); i != 0; i = mesh.vertices.Next(i)) {
        FullVertex& v = mesh.vertices[i];
        for (int k = 0; k < 2; ++k) {
            v.uv0[k] /= scale;
            v.uv1[k] /= scale;
        }
    }
}
