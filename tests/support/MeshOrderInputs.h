#pragma once

#include "engine/render/BuildMesh.h"
#include "engine/render/PrimitiveBlock.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

/// The inputs on which the face orderers are measured and their orders pinned: the packed,
/// build-ordered indices of a terrain-like grid of n x n quads, and a large grid whose triangles
/// are shuffled with the classic 15-bit generator. The same indices on every machine.

namespace mesh_order_inputs {

struct Faces {
    std::vector<uint16_t> indices;
    int32_t vertexCount = 0;
    int32_t FaceCount() const { return static_cast<int32_t>(indices.size() / 3); }
};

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
            v.uv0[0] = v.uv1[0] = static_cast<float>(x) / static_cast<float>(n);
            v.uv0[1] = v.uv1[1] = static_cast<float>(y) / static_cast<float>(n);
            for (int p = 0; p < 16; ++p)
                v.params[p] = 0.1f * static_cast<float>(p);
            v.colour = 0xFF808080u;
        }
    // Slots were taken 1, 2, 3 ... in row order.
    auto slot = [n](int x, int y) { return static_cast<uint16_t>(1 + y * (n + 1) + x); };
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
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

// The packed, build-ordered indices of a grid of n x n quads.
inline Faces GridFaces(int n)
{
    BuildMesh mesh;
    BuildGridMesh(mesh, n);
    const PrimitiveBlockResult r = BuildPrimitiveBlock(mesh, 42, nullptr);
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(r.block + 36u * r.vertexCount);
    Faces out;
    out.indices.assign(indices, indices + 3u * r.triangleCount);
    out.vertexCount = static_cast<int32_t>(r.vertexCount);
    std::free(r.block);
    return out;
}

// A grid of across x down quads whose triangles are shuffled, so the input has no locality
// (200 x 125 quads: 50,000 triangles, 25,326 vertices).
inline Faces ScrambledGrid(int across = 200, int down = 125)
{
    Faces grid;
    const int stride = across + 1;
    for (int y = 0; y < down; ++y) {
        for (int x = 0; x < across; ++x) {
            const auto v = static_cast<uint16_t>(y * stride + x);
            const auto below = static_cast<uint16_t>(v + stride);
            grid.indices.insert(grid.indices.end(), {v, static_cast<uint16_t>(v + 1), below});
            grid.indices.insert(grid.indices.end(),
                                {below, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(below + 1)});
        }
    }
    grid.vertexCount = stride * (down + 1);
    uint32_t seed = 1;
    for (int32_t i = grid.FaceCount() - 1; i > 0; --i) {
        seed = seed * 214013u + 2531011u;
        const uint32_t random = ((seed >> 16) & 0x7FFFu) << 15;
        seed = seed * 214013u + 2531011u;
        const auto j = static_cast<int32_t>((random | ((seed >> 16) & 0x7FFFu)) % static_cast<uint32_t>(i + 1));
        for (int k = 0; k < 3; ++k)
            std::swap(grid.indices[3 * i + k], grid.indices[3 * j + k]);
    }
    return grid;
}

} // namespace mesh_order_inputs
