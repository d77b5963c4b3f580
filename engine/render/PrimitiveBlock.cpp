/*
 * Packs a build mesh into one heap block: the vertices, then 16-bit triangle indices. Renumber
 * gives the used vertex slots packed positions, the build functions write vertices and indices
 * through that map, and OptimizePrimitiveBlock reorders both when there is a renderer. The
 * finished block passes to the caller, while scratch memory is freed here. A mesh that cannot be
 * used or a failed allocation returns the counts without setting a block.
 */
#include "engine/render/PrimitiveBlock.h"

#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexFormat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

struct Renumbering {
    // Packed position of each vertex slot, 0xFFFF until a triangle uses it; entries from length on
    // are left uninitialised.
    uint16_t map[kPrimitiveIndexMapSize];
    uint32_t length = 0;        // 1 + the largest used vertex slot
    uint32_t vertexCount = 0;   // positions given
    uint32_t triangleCount = 0;
    bool valid = true;
};

template <class Vertex>
void Renumber(const BuildMeshOf<Vertex>& mesh, Renumbering& r)
{
    uint32_t largest = 0;
    for (uint16_t v = mesh.vertices.GetHead(); v != 0; v = mesh.vertices.Next(v))
        largest = std::max<uint32_t>(largest, v);
    // Slot 0 ends the lists, so it names no vertex; vertices in slots 2, 5, 7 and 9 give a length
    // of 10.
    r.length = mesh.vertices.GetHead() != 0 ? largest + 1 : 0;
    r.triangleCount = mesh.triangles.GetUsedCount();
    if (r.length > kPrimitiveIndexMapSize) {   // would write past the map
        r.valid = false;
        return;
    }
    std::fill(r.map, r.map + r.length, 0xFFFF);
    for (uint16_t t = mesh.triangles.GetHead(); t != 0; t = mesh.triangles.Next(t))
        for (uint16_t slot : mesh.triangles[t].index) {
            if (slot == 0 || slot >= r.length) {   // a triangle naming no listed vertex
                r.valid = false;
                return;
            }
            // Positions follow first use: triangles (5, 2, 9) and (9, 2, 7) map 5 to 0, 2 to 1, 9
            // to 2 and 7 to 3. A vertex that no triangle uses gets no position and is left out.
            if (r.map[slot] == 0xFFFF)
                r.map[slot] = static_cast<uint16_t>(r.vertexCount++);
        }
}

template <class Vertex>
uint16_t* WriteTriangles(const BuildMeshOf<Vertex>& mesh, const uint16_t* map, uint8_t* indexStart)
{
    uint16_t* out = reinterpret_cast<uint16_t*>(indexStart);
    for (uint16_t t = mesh.triangles.GetHead(); t != 0; t = mesh.triangles.Next(t))
        for (uint16_t slot : mesh.triangles[t].index)
            *out++ = map[slot];
    return reinterpret_cast<uint16_t*>(indexStart);
}

struct Allocation {
    uint8_t* scratch = nullptr;
    uint8_t* block = nullptr;
};

Allocation Allocate(const Renumbering& r, uint32_t stride)
{
    Allocation a;
    const size_t scratchSize = static_cast<size_t>(stride) * r.vertexCount + 2u * r.length + 6u * r.triangleCount
                               + 8u * std::max(r.vertexCount, r.triangleCount);
    a.scratch = static_cast<uint8_t*>(std::malloc(scratchSize));
    if (!a.scratch)
        return a;
    // Zeroed so that the bytes a format leaves unwritten are defined when they reach the device.
    a.block = static_cast<uint8_t*>(std::calloc(1, static_cast<size_t>(stride) * r.vertexCount + 6u * r.triangleCount));
    // Both buffers are returned or neither, so the callers test block alone.
    if (!a.block) {
        std::free(a.scratch);
        a.scratch = nullptr;
    }
    return a;
}

bool Usable(const Renumbering& r, uint32_t stride)
{
    return r.valid && r.triangleCount != 0 && r.vertexCount != 0 && r.length != 0 && stride != 0;
}

PrimitiveBlockResult Counts(const Renumbering& r)
{
    PrimitiveBlockResult result;
    result.vertexCount = static_cast<uint16_t>(r.vertexCount);
    result.triangleCount = static_cast<uint16_t>(r.triangleCount);
    return result;
}

} // namespace

// Covers what OptimizePrimitiveBlock cuts from scratch: two 32-bit tables sized for the larger
// count, a copy of the vertices and three 16-bit indices per triangle. For 4 vertices, 2 triangles
// and a stride of 32 that is 128 + 32 + 12 = 172 bytes.
uint32_t PrimitiveScratchSize(uint32_t vertexCount, uint32_t triangleCount, uint32_t stride)
{
    return vertexCount * stride + 8 * std::max(vertexCount, triangleCount) + 6 * triangleCount;
}

PrimitiveBlockResult BuildPrimitiveBlock(const BuildMesh& mesh, uint32_t format, Renderer_Z* renderer)
{
    Renumbering r;
    Renumber(mesh, r);
    PrimitiveBlockResult result = Counts(r);
    const uint32_t stride = VertexFormatSize(format);
    if (!Usable(r, stride))
        return result;
    Allocation a = Allocate(r, stride);
    if (!a.block)
        return result;
    WriteFullVertices(format, mesh, r.map, r.length, a.block);
    uint16_t* indices = WriteTriangles(mesh, r.map, a.block + static_cast<size_t>(stride) * r.vertexCount);
    OptimizePrimitiveBlock(renderer, a.scratch, indices, a.block, r.triangleCount, r.vertexCount, stride);
    std::free(a.scratch);
    result.block = a.block;
    return result;
}

PrimitiveBlockResult BuildLightPrimitiveBlock(const LightBuildMesh& mesh, uint32_t format, Renderer_Z* renderer)
{
    Renumbering r;
    Renumber(mesh, r);
    PrimitiveBlockResult result = Counts(r);
    const uint32_t stride = VertexFormatSize(format);
    if (!Usable(r, stride))
        return result;
    Allocation a = Allocate(r, stride);
    if (!a.block)
        return result;
    // A second walk with a fresh map packs each vertex the first time a triangle meets it, so the
    // positions follow first use as in the first walk.
    std::fill(r.map, r.map + r.length, 0xFFFF);
    uint8_t* out = a.block;
    uint16_t next = 0;
    for (uint16_t t = mesh.triangles.GetHead(); t != 0; t = mesh.triangles.Next(t))
        for (uint16_t slot : mesh.triangles[t].index)
            if (r.map[slot] == 0xFFFF) {
                // The walk visits triangles in the same order as Renumber, so each slot gets its
                // earlier position again and next ends at r.vertexCount.
                r.map[slot] = next++;
                out = WriteLightVertex(format, out, mesh.vertices[slot]);
            }
    uint16_t* indices = WriteTriangles(mesh, r.map, a.block + static_cast<size_t>(stride) * r.vertexCount);
    OptimizePrimitiveBlock(renderer, a.scratch, indices, a.block, r.triangleCount, r.vertexCount, stride);
    std::free(a.scratch);
    result.block = a.block;
    return result;
}

void OptimizePrimitiveBlock(Renderer_Z* renderer, uint8_t* scratch, uint16_t* indices, uint8_t* vertices,
                            uint32_t triangleCount, uint32_t vertexCount, uint32_t stride)
{
    // Without a renderer the block keeps its first-use order, and its indices already match its
    // vertices.
    if (!renderer)
        return;
    // remap serves first for triangles and then for vertices, so it needs room for the larger
    // count.
    const uint32_t entries = std::max(vertexCount, triangleCount);
    uint32_t* remap = reinterpret_cast<uint32_t*>(scratch);
    uint32_t* inverse = remap + entries;
    uint8_t* vertexCopy = reinterpret_cast<uint8_t*>(inverse + entries);
    uint16_t* faceArea = reinterpret_cast<uint16_t*>(vertexCopy + static_cast<size_t>(vertexCount) * stride);
    const int32_t t = static_cast<int32_t>(triangleCount);
    const int32_t v = static_cast<int32_t>(vertexCount);

    renderer->OptimizeFaces(indices, t, v, false, remap);
    // remap[i] is the old triangle that moves to place i. The copy goes to faceArea because
    // reordering in place would overwrite triangles still to be read.
    for (uint32_t i = 0; i < triangleCount; ++i)
        std::memcpy(faceArea + 3 * i, indices + 3 * remap[i], 6);
    // This pass takes the reordered triangles, so it has to follow the face pass.
    renderer->OptimizeVertices(faceArea, t, v, false, remap);
    std::memcpy(vertexCopy, vertices, static_cast<size_t>(vertexCount) * stride);
    // An old vertex that remap does not name reads back as 0, which is still inside the block.
    std::fill(inverse, inverse + entries, 0u);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        // remap gives the old position for each new one, while the indices need the reverse. With
        // remap {2, 0, 1}, old vertex 2 moves to 0 and inverse becomes {1, 2, 0}, so triangle (0,
        // 1, 2) is rewritten as (1, 2, 0).
        const uint32_t b = remap[i];
        if (b < vertexCount) {
            std::memcpy(vertices + static_cast<size_t>(i) * stride, vertexCopy + static_cast<size_t>(b) * stride, stride);
            inverse[b] = i;
        }
    }
    for (uint32_t i = 0; i < triangleCount * 3; ++i)
        indices[i] = static_cast<uint16_t>(inverse[faceArea[i]]);
}
