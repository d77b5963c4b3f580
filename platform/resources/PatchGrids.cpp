/*
 * Computes index strips and parameter vertices for the tessellation levels on the CPU and copies
 * them into two renderer buffers. CreatePatchGrids drives the work: PatchIndices joins the strips
 * from PatchStrip and notes where each begins, while PatchParameterVertices lays out the results
 * of PatchParameterVertex. Both walk the levels from 8 down to 1. Strip indices count from the
 * level's own first vertex, so a draw has to add that level's base vertex.
 */
#include "platform/resources/PatchGrids.h"

#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"

#include <cstring>

// For n = 2 the strip is 3, 0, 4, 1, 5, 2, then the join 2, 6, then 6, 3, 7, 4, 8, 5: 14 indices,
// as 2 * 2 * 4 - 2 gives.
std::vector<uint16_t> PatchStrip(int n)
{
    std::vector<uint16_t> strip;
    strip.reserve(static_cast<size_t>(2 * n * (n + 2) - 2));
    for (int r = 0; r < n; ++r) {
        const int v = r * (n + 1);
        if (r > 0) {
            // Two joining indices make degenerate triangles between the rows.
            strip.push_back(strip.back());
            strip.push_back(static_cast<uint16_t>(v + n + 1));
        }
        for (int c = 0; c <= n; ++c) {
            strip.push_back(static_cast<uint16_t>(v + c + n + 1));
            strip.push_back(static_cast<uint16_t>(v + c));
        }
    }
    return strip;
}

std::vector<uint16_t> PatchIndices(std::array<uint16_t, PatchGrids::kLevelCount>& starts)
{
    std::vector<uint16_t> all;
    all.reserve(PatchGrids::kIndexCount);
    for (int k = 0; k < PatchGrids::kLevelCount; ++k) {
        // Taken before the append, so level 8 starts at 0 and level 7 at 158, the length of level
        // 8's strip.
        starts[k] = static_cast<uint16_t>(all.size());
        const std::vector<uint16_t> strip = PatchStrip(PatchGrids::kLevelCount - k);
        all.insert(all.end(), strip.begin(), strip.end());
    }
    return all;
}

// The i and j groups are binomial weights of the first, second and third forward differences; the
// last j term is (j + 1) choose 3. For i = j = 3 they are 3, 3, 1 and 3, 3, 4.
std::array<float, PatchGrids::kFloatsPerVertex> PatchParameterVertex(int n, int i, int j)
{
    const float h = 1.0f / static_cast<float>(n);
    const float fi = static_cast<float>(i);
    const float fj = static_cast<float>(j);
    return {h,
            h * h,
            h * h * h,
            3.0f,
            6.0f,
            fi,
            fi * (fi - 1.0f) / 2.0f,
            fi * (fi - 1.0f) * (fi - 2.0f) / 6.0f,
            fj,
            fj * (fj - 1.0f) / 2.0f,
            (fj + 1.0f) * fj * (fj - 1.0f) / 6.0f,
            fi,
            fj,
            fi * h * h};
}

std::vector<float> PatchParameterVertices()
{
    std::vector<float> floats;
    floats.reserve(PatchGrids::kVertexCount * PatchGrids::kFloatsPerVertex);
    for (int n = PatchGrids::kLevelCount; n >= 1; --n)
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const auto vertex = PatchParameterVertex(n, i, j);
                floats.insert(floats.end(), vertex.begin(), vertex.end());
            }
    return floats;
}

PatchGrids CreatePatchGrids(Renderer_Z& renderer)
{
    PatchGrids grids;
    const std::vector<uint16_t> indices = PatchIndices(grids.starts);
    const std::vector<float> vertices = PatchParameterVertices();
    // The copies below take their sizes from the constants, so these must match the generated
    // vectors; a change to the level count changes both totals.
    const uint32_t indexBytes = PatchGrids::kIndexCount * 2;
    const uint32_t vertexBytes = PatchGrids::kVertexCount * PatchGrids::kVertexBytes;
    grids.indices = renderer.CreateIndexBuffer(PatchGrids::kIndexCount, PatchGrids::kBufferFlags);
    if (grids.indices) {
        if (void* out = grids.indices->Lock(0, indexBytes, 0)) {
            std::memcpy(out, indices.data(), indexBytes);
            grids.indices->Unlock();
        }
    }
    grids.vertices = renderer.CreateVertexBuffer(vertexBytes, PatchGrids::kBufferFlags);
    if (grids.vertices) {
        if (void* out = grids.vertices->Lock(0, vertexBytes, 0)) {
            std::memcpy(out, vertices.data(), vertexBytes);
            grids.vertices->Unlock();
        }
    }
    return grids;
}
