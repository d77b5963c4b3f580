/*
 * Checks how a build mesh is packed into one memory block, with the vertices first and the 16-bit
 * triangle indices straight after them. Vertices carry their slot number as x, so reading x back
 * from the block shows which slot landed at each position. Meshes are packed with a null renderer
 * to keep the build order, or with a renderer to have the triangles reordered for the vertex
 * cache. A block that was built belongs to the caller, who releases it with std::free.
 */
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/PrimitiveBlock.h"
#include "engine/render/VertexCacheOptimizer.h"
#include "engine/render/VertexFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Takes count vertex slots; the vertex at slot i has x = i.
void AddVertices(BuildMesh& mesh, int count)
{
    for (int i = 0; i < count; ++i) {
        // Slots start at 1, so x is never 0 for a vertex made here.
        const uint16_t v = mesh.vertices.Take();
        mesh.vertices[v].position[0] = static_cast<float>(v);
    }
}

void AddTriangle(BuildMesh& mesh, uint16_t a, uint16_t b, uint16_t c)
{
    const uint16_t t = mesh.triangles.Take();
    mesh.triangles[t].index[0] = a;
    mesh.triangles[t].index[1] = b;
    mesh.triangles[t].index[2] = c;
}

// A grid of n x n quads; the triangles are added at the front, so the head is the last one added.
void BuildGrid(BuildMesh& mesh, int n)
{
    AddVertices(mesh, (n + 1) * (n + 1));
    // Turns grid coordinates into a slot, with 1 added because slot 0 is not a vertex. For n = 4 a
    // row has 5 vertices, so (0, 1) is slot 1 + 5 = 6.
    auto slot = [n](int x, int y) { return static_cast<uint16_t>(1 + y * (n + 1) + x); };
    // Column-major on purpose: a poor order for the cache.
    for (int x = n - 1; x >= 0; --x)
        for (int y = n - 1; y >= 0; --y) {
            AddTriangle(mesh, slot(x, y), slot(x + 1, y), slot(x, y + 1));
            AddTriangle(mesh, slot(x + 1, y), slot(x + 1, y + 1), slot(x, y + 1));
        }
}

float XAt(const PrimitiveBlockResult& r, uint32_t stride, uint32_t position)
{
    float x = 0.0f;
    // Position x is the first four bytes of a packed vertex. The bytes are copied out because the
    // block is plain byte storage.
    std::memcpy(&x, r.block + static_cast<size_t>(position) * stride, 4);
    return x;
}

const uint16_t* Indices(const PrimitiveBlockResult& r, uint32_t stride)
{
    // The index array starts where the last vertex ends, so the stride must be that of the format
    // the block was built with.
    return reinterpret_cast<const uint16_t*>(r.block + static_cast<size_t>(stride) * r.vertexCount);
}

// Each triangle as the x values of its three vertices, sorted, so that orders can be compared.
std::vector<std::array<float, 3>> Triangles(const PrimitiveBlockResult& r, uint32_t stride)
{
    std::vector<std::array<float, 3>> out;
    const uint16_t* idx = Indices(r, stride);
    for (uint32_t t = 0; t < r.triangleCount; ++t) {
        std::array<float, 3> tri{XAt(r, stride, idx[3 * t]), XAt(r, stride, idx[3 * t + 1]),
                                 XAt(r, stride, idx[3 * t + 2])};
        // Starting each triangle at its smallest value makes rotations equal: (6, 2, 7) becomes
        // (2, 7, 6). A flipped triangle would give (2, 6, 7) and still be noticed, which sorting
        // the three values would hide. This relies on the x values being distinct.
        std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());   // keeps the winding
        out.push_back(tri);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(PrimitiveBlock, OnlyUsedVerticesArePackedInOrderOfFirstUse)
{
    BuildMesh mesh;
    AddVertices(mesh, 10);
    // Three of the ten slots are used, so 2, 7 and 9 are packed at positions 0, 1 and 2 and the
    // indices are renumbered to match.
    AddTriangle(mesh, 2, 7, 9);
    const PrimitiveBlockResult r = BuildPrimitiveBlock(mesh, 42, nullptr);
    ASSERT_NE(r.block, nullptr);
    EXPECT_EQ(r.vertexCount, 3);
    EXPECT_EQ(r.triangleCount, 1);
    EXPECT_EQ((std::vector<float>{XAt(r, 36, 0), XAt(r, 36, 1), XAt(r, 36, 2)}), (std::vector<float>{2, 7, 9}));
    EXPECT_EQ((std::vector<uint16_t>(Indices(r, 36), Indices(r, 36) + 3)), (std::vector<uint16_t>{0, 1, 2}));
    std::free(r.block);
}

TEST(PrimitiveBlock, EveryFormatPacksAtItsStride)
{
    BuildMesh mesh;
    AddVertices(mesh, 4);
    AddTriangle(mesh, 1, 2, 3);
    // This triangle comes out first and brings in slots 1, 3 and 4. The earlier one then adds only
    // slot 2, which gives the order 1, 3, 4, 2.
    AddTriangle(mesh, 1, 3, 4);
    for (uint32_t format : {19u, 22u, 30u, 31u, 32u, 37u, 38u, 40u, 41u, 42u}) {
        const PrimitiveBlockResult r = BuildPrimitiveBlock(mesh, format, nullptr);
        ASSERT_NE(r.block, nullptr) << format;
        const uint32_t stride = VertexFormatSize(format);
        // Head first: the triangle added last comes first.
        EXPECT_EQ((std::vector<float>{XAt(r, stride, 0), XAt(r, stride, 1), XAt(r, stride, 2), XAt(r, stride, 3)}),
                  (std::vector<float>{1, 3, 4, 2}))
            << format;
        std::free(r.block);
    }
}

TEST(PrimitiveBlock, NoBlockForEmptyMeshesUnlistedFormatsAndOversizedSlots)
{
    BuildMesh empty;
    EXPECT_EQ(BuildPrimitiveBlock(empty, 42, nullptr).block, nullptr);

    BuildMesh noTriangles;
    AddVertices(noTriangles, 3);
    const PrimitiveBlockResult r = BuildPrimitiveBlock(noTriangles, 42, nullptr);
    EXPECT_EQ(r.block, nullptr);
    // Three vertices exist but no triangle uses them, so the count is 0 along with the null block.
    EXPECT_EQ(r.vertexCount, 0);

    BuildMesh triangle;
    AddVertices(triangle, 3);
    AddTriangle(triangle, 1, 2, 3);
    // The mesh itself is valid here, so format 46 alone causes the refusal.
    EXPECT_EQ(BuildPrimitiveBlock(triangle, 46, nullptr).block, nullptr);

    BuildMesh large;
    AddVertices(large, 4096);   // slot 4,096 does not fit the 4,096-entry map
    AddTriangle(large, 1, 2, 3);
    EXPECT_EQ(BuildPrimitiveBlock(large, 42, nullptr).block, nullptr);

    BuildMesh dangling;
    AddVertices(dangling, 3);
    // Index 9 refers to a slot that was never taken, as only slots 1 to 3 exist. The build must
    // refuse it instead of packing a vertex nobody filled.
    AddTriangle(dangling, 1, 2, 9);
    EXPECT_EQ(BuildPrimitiveBlock(dangling, 42, nullptr).block, nullptr);
}

TEST(PrimitiveBlock, WithoutARendererTheBuildOrderStays)
{
    BuildMesh mesh;
    BuildGrid(mesh, 4);
    const PrimitiveBlockResult r = BuildPrimitiveBlock(mesh, 42, nullptr);
    ASSERT_NE(r.block, nullptr);
    const uint16_t* idx = Indices(r, 36);
    // The head triangle (added last) is (1, 2, 6) in slots: packed as 0, 1, 2.
    EXPECT_EQ((std::vector<uint16_t>(idx, idx + 3)), (std::vector<uint16_t>{0, 1, 2}));
    std::free(r.block);
}

TEST(PrimitiveBlock, TheOptimiserKeepsTheTrianglesAndMissesNoMoreThanBuildOrder)
{
    // The renderer is passed without Init; handing over its pointer is what selects the optimised
    // order.
    NullRenderer_Z renderer;
    BuildMesh mesh;
    // The grid has 21 * 21 = 441 vertices and 20 * 20 * 2 = 800 triangles, enough for the triangle
    // order to matter.
    BuildGrid(mesh, 20);
    const PrimitiveBlockResult plain = BuildPrimitiveBlock(mesh, 41, nullptr);
    const PrimitiveBlockResult optimised = BuildPrimitiveBlock(mesh, 41, &renderer);
    ASSERT_NE(plain.block, nullptr);
    ASSERT_NE(optimised.block, nullptr);
    // Both lists are sorted, so this compares the triangles and their winding while ignoring the
    // order the optimiser chose.
    EXPECT_EQ(Triangles(plain, 36), Triangles(optimised, 36));
    const float before = CacheMissRatio(Indices(plain, 36), plain.triangleCount, plain.vertexCount, 16);
    const float after = CacheMissRatio(Indices(optimised, 36), optimised.triangleCount, optimised.vertexCount, 16);
    // The first bound only forbids a worse result than the build order; the fixed bound below also
    // demands a good one.
    EXPECT_LE(after, before);
    EXPECT_LT(after, 0.8f);
    // Vertices follow their first use in the optimised triangles.
    const uint16_t* idx = Indices(optimised, 36);
    uint16_t nextNew = 0;
    for (uint32_t i = 0; i < optimised.triangleCount * 3u; ++i) {
        // An index may repeat an earlier vertex or be the next new number, but may not skip ahead.
        // The run 0, 1, 2, 2, 1, 3 passes, while 0, 2 fails because 1 has not appeared yet.
        ASSERT_LE(idx[i], nextNew);
        if (idx[i] == nextNew)
            ++nextNew;
    }
    std::free(plain.block);
    std::free(optimised.block);
}

TEST(PrimitiveBlock, LightMeshesPackTheirAxisAndFollowFirstUse)
{
    LightBuildMesh mesh;
    for (int i = 0; i < 5; ++i) {
        const uint16_t v = mesh.vertices.Take();
        mesh.vertices[v].position[0] = static_cast<float>(v);
        mesh.vertices[v].axis[0] = 1.0f;
    }
    const uint16_t t = mesh.triangles.Take();
    // The corners run downwards, so packing by slot number would give 1, 3, 5 and packing by first
    // use gives 5, 3, 1. Slots 2 and 4 are unused and left out.
    mesh.triangles[t].index[0] = 5;
    mesh.triangles[t].index[1] = 3;
    mesh.triangles[t].index[2] = 1;
    const PrimitiveBlockResult r = BuildLightPrimitiveBlock(mesh, 38, nullptr);
    ASSERT_NE(r.block, nullptr);
    EXPECT_EQ((std::vector<float>{XAt(r, 36, 0), XAt(r, 36, 1), XAt(r, 36, 2)}), (std::vector<float>{5, 3, 1}));
    // Byte 22 lies within the first 36-byte vertex, which is slot 5. The axis was set to 1 on all
    // five vertices, so the check does not depend on which one comes first.
    EXPECT_EQ(r.block[20 + 2], 254) << "axis x as a biased byte";
    std::free(r.block);
}
