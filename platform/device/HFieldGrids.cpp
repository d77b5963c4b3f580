/*
 * Builds a square grid's vertices and index strips in memory, then copies them into renderer
 * buffers. The strips of all levels index the same vertices and the coarser ones skip rows and
 * columns, so one vertex buffer serves every level. The counts and starts noted while the indices
 * are joined tell a draw which part belongs to its level.
 */
#include "platform/device/HFieldGrids.h"

#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"

#include <cstring>

std::vector<uint16_t> HFieldStrip(int step)
{
    constexpr int side = HFieldGrids::kGridSide;
    std::vector<uint16_t> strip;
    // Each turn joins row r to row r + step, so the last r is 8 - step: step 4 runs for rows 0 and
    // 4.
    for (int r = 0; r <= side - 1 - step; r += step) {
        if (r > 0) {
            // The last index again and the new row's first one: degenerate joining triangles.
            strip.push_back(strip.back());
            // For step 4 the join reads 8, 44, 44, 36, 36, 72. Adding two indices, an even number,
            // keeps the triangle winding the same in the next row.
            strip.push_back(static_cast<uint16_t>(side * r));
        }
        for (int c = 0; c <= side - 1; c += step) {
            strip.push_back(static_cast<uint16_t>(side * r + c));
            strip.push_back(static_cast<uint16_t>(side * (r + step) + c));
        }
    }
    return strip;
}

std::vector<uint16_t> HFieldIndices(std::array<uint16_t, HFieldGrids::kLevelCount>& counts,
                                    std::array<uint16_t, HFieldGrids::kLevelCount>& starts)
{
    std::vector<uint16_t> all;
    int step = 8;
    for (int level = 0; level < HFieldGrids::kLevelCount; ++level, step /= 2) {
        const std::vector<uint16_t> strip = HFieldStrip(step);
        // Taken before the append: counts of 4, 14, 46 and 158 give starts 0, 4, 18 and 64, and
        // the total is kIndexCount, 222.
        starts[level] = static_cast<uint16_t>(all.size());
        counts[level] = static_cast<uint16_t>(strip.size());
        all.insert(all.end(), strip.begin(), strip.end());
    }
    return all;
}

std::vector<float> HFieldVertices()
{
    std::vector<float> floats;
    floats.reserve(HFieldGrids::kVertexCount * 2);
    for (int r = 0; r < HFieldGrids::kGridSide; ++r)
        for (int c = 0; c < HFieldGrids::kGridSide; ++c) {
            // Eight intervals of 0.125 span exactly -0.5 to 0.5. The column must vary fastest,
            // because the strips number vertices as side * r + c.
            floats.push_back(-0.5f + 0.125f * static_cast<float>(c));
            floats.push_back(-0.5f + 0.125f * static_cast<float>(r));
        }
    return floats;
}

HFieldGrids CreateHFieldGrids(Renderer_Z& renderer)
{
    HFieldGrids grids;
    const std::vector<uint16_t> indices = HFieldIndices(grids.counts, grids.starts);
    const std::vector<float> vertices = HFieldVertices();
    const auto indexCount = static_cast<uint32_t>(indices.size());
    grids.indices = renderer.CreateIndexBuffer(indexCount, HFieldGrids::kBufferFlags);
    if (grids.indices) {
        // Two bytes an index, so 222 indices lock 444 bytes.
        if (void* out = grids.indices->Lock(0, indexCount * 2, 0)) {
            std::memcpy(out, indices.data(), indexCount * 2);
            grids.indices->Unlock();
        }
    }
    // 81 vertices of two floats make 648 bytes, the size of the array copied below.
    const uint32_t vertexBytes = HFieldGrids::kVertexCount * HFieldGrids::kVertexBytes;
    grids.vertices = renderer.CreateVertexBuffer(vertexBytes, HFieldGrids::kBufferFlags);
    if (grids.vertices) {
        if (void* out = grids.vertices->Lock(0, vertexBytes, 0)) {
            std::memcpy(out, vertices.data(), vertexBytes);
            grids.vertices->Unlock();
        }
    }
    return grids;
}
