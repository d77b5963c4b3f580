/*
 * Fills a build mesh with a waving square grid in two passes: the first takes the vertices row by
 * row, the second takes two triangles per quad and names the vertices by computed slot numbers.
 * Since those numbers are not read back from the first pass, the mesh must be empty on entry.
 */
#pragma once

#include "engine/render/BuildMesh.h"

#include <cmath>

// A terrain-like grid of n x n quads in a full build mesh, with every field a format reads set.
inline void BuildGridMesh(BuildMesh& mesh, int n)
{
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            FullVertex& v = mesh.vertices[mesh.vertices.Take()];
            v.position[0] = static_cast<float>(x);
            v.position[1] = std::sin(static_cast<float>(x + y) * 0.3f);
            v.position[2] = static_cast<float>(y);
            v.normal[1] = 1.0f;
            v.normal[3] = 1.0f;
            v.axis1[0] = v.axis2[2] = 1.0f;
            // Both texture coordinates run from 0 to 1 over the grid; the division needs n to be
            // at least 1.
            v.uv0[0] = v.uv1[0] = static_cast<float>(x) / static_cast<float>(n);
            v.uv0[1] = v.uv1[1] = static_cast<float>(y) / static_cast<float>(n);
            for (int p = 0; p < 16; ++p)
                v.params[p] = 0.1f * static_cast<float>(p);
            v.colour = 0xFF808080u;
        }
    // Slots were taken 1, 2, 3 ... in row order.
    auto slot = [n](int x, int y) { return static_cast<uint16_t>(1 + y * (n + 1) + x); };
    // With n = 40, slot(0, 0) is 1 and slot(0, 1) is 42. The highest slot, (n + 1) squared, must
    // fit in 16 bits, so n may be at most 254.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            // The two triangles share the diagonal from (x + 1, y) to (x, y + 1) and wind the same
            // way.
            const uint16_t triangles[2][3] = {{slot(x, y), slot(x + 1, y), slot(x, y + 1)},
                                              {slot(x + 1, y), slot(x + 1, y + 1), slot(x, y + 1)}};
            for (const auto& tri : triangles) {
                BuildTriangle& t = mesh.triangles[mesh.triangles.Take()];
                t.index[0] = tri[0];
                t.index[1] = tri[1];
                t.index[2] = tri[2];
            }
        }
}
