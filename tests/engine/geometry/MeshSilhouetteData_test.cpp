/*
 * Checks how MeshData_Z loads silhouette data, finds outline edges, copies itself and refuses
 * damaged bytes. CubeMeshData derives the edge list from the triangles, so both lists agree by
 * construction, and LoadMeshData runs the bytes through the loader. A silhouette query writes a
 * facing value into each triangle, and an edge belongs to the outline when its two triangles have
 * facing values of opposite sign.
 */
#include "engine/geometry/MeshData_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

/// The stored mesh data of a closed unit cube: 8 vertices, 12 triangles wound the same way seen
/// from outside, and the 18 edges that two triangles share (the 12 cube edges, 6 face diagonals).
std::vector<uint8_t> CubeMeshData()
{
    const float corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Each face from outside, counter-clockwise.
    const uint32_t faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    std::vector<std::array<uint32_t, 3>> triangles;
    for (const auto& f : faces) {
        triangles.push_back({f[0], f[1], f[2]});
        triangles.push_back({f[0], f[2], f[3]});
    }
    // Neighbouring triangles run along a shared edge in opposite directions, so the smaller vertex
    // goes first to give both the same key. Edge (0, 1) collects triangle 1, which runs 1 to 0,
    // and triangle 4, which runs 0 to 1. The map's ordering also makes the stored edge order
    // repeatable.
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> shared;
    for (uint32_t t = 0; t < triangles.size(); ++t)
        for (int c = 0; c < 3; ++c) {
            const uint32_t a = triangles[t][c];
            const uint32_t b = triangles[t][(c + 1) % 3];
            shared[{std::min(a, b), std::max(a, b)}].push_back(t);
        }
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU32(0x10);
    out.WriteU32(8);
    for (const auto& p : corners) {
        for (const float f : p)
            out.WriteF32(f);
        out.WriteF32(1.0f);
    }
    out.WriteU32(0);    // second vertex list
    out.WriteU32(static_cast<uint32_t>(triangles.size()));
    for (const auto& t : triangles) {
        for (const uint32_t v : t)
            out.WriteU32(v);
        for (int word = 0; word < 5; ++word)
            out.WriteU32(0);
    }
    out.WriteU32(static_cast<uint32_t>(shared.size()));
    for (const auto& [edge, owners] : shared) {
        // Reading two owners relies on the surface being closed: 12 triangles with 3 sides each
        // give 36 sides, or 18 edges with exactly two owners.
        out.WriteU32(owners[0]);
        out.WriteU32(owners[1]);
        out.WriteU32(edge.first);
        out.WriteU32(edge.second);
    }
    return bytes;
}

bool LoadMeshData(MeshData_Z& data, const std::vector<uint8_t>& bytes)
{
    ByteReader reader(bytes.data(), bytes.size());
    return data.Load(reader);
}

} // namespace

TEST(MeshSilhouette, AClosedCubeSeenAlongADiagonalHasSixOutlineEdgesUpToTheCapacity)
{
    MeshData_Z data;
    ASSERT_TRUE(LoadMeshData(data, CubeMeshData()));
    EXPECT_EQ(data.GetFlags(), 0x10u);
    ASSERT_EQ(data.silhouette.edges.GetCount(), 18u);
    struct Case {
        uint32_t capacity;
        uint32_t found;
    };
    // Along (1, 1, 1) three faces have positive facing and three negative, and six cube edges
    // separate them. A face diagonal never counts, as both its triangles lie in one plane. A
    // smaller capacity cuts the list short: 4 yields four edges and 0 yields none.
    for (const Case c : {Case{64, 6}, Case{4, 4}, Case{0, 0}}) {
        SCOPED_TRACE(c.capacity);
        DynArray_Z<uint32_t, 8> edges;
        data.FindSilhouetteEdges(Vec3f(1.0f, 1.0f, 1.0f), edges, c.capacity);
        ASSERT_EQ(edges.GetCount(), c.found);
        for (const uint32_t e : edges) {
            const SilhouetteEdge& edge = data.silhouette.edges[e];
            EXPECT_LT(data.silhouette.triangles[edge.triangles[0]].facing *
                          data.silhouette.triangles[edge.triangles[1]].facing,
                      0.0f);
        }
    }
}

TEST(MeshSilhouette, ACopyRefersToItsOwnListsWithItsFacingValuesAtZero)
{
    MeshData_Z data;
    ASSERT_TRUE(LoadMeshData(data, CubeMeshData()));
    DynArray_Z<uint32_t, 8> edges;
    // Leaves nonzero facing values in the source, so the zeros expected in the copy cannot simply
    // have been carried over.
    data.FindSilhouetteEdges(Vec3f(0.0f, 1.0f, 0.0f), edges, 64);
    MeshData_Z copy;
    copy.CopyArrays(data);
    ASSERT_EQ(copy.silhouette.triangles.GetCount(), 12u);
    EXPECT_NE(copy.silhouette.triangles.GetArray(), data.silhouette.triangles.GetArray());
    EXPECT_NE(copy.silhouette.vertices.GetArray(), data.silhouette.vertices.GetArray());
    for (uint32_t t = 0; t < 12; ++t) {
        EXPECT_EQ(copy.silhouette.triangles[t].facing, 0.0f);
        EXPECT_EQ(copy.silhouette.triangles[t].vertices[2], data.silhouette.triangles[t].vertices[2]);
    }
    // The list still holds the source's result, so it is emptied to make the count below the
    // copy's alone.
    edges.Clear();
    copy.FindSilhouetteEdges(Vec3f(-1.0f, 1.0f, 1.0f), edges, 64);
    EXPECT_EQ(edges.GetCount(), 6u);
}

TEST(MeshSilhouette, DamagedPayloadsAreRefusedAndTheDataKept)
{
    const std::vector<uint8_t> good = CubeMeshData();
    // Offsets follow the layout written above: flags, vertex count, 8 vertices of 16 bytes and the
    // empty second list put the triangle count at 140. Its 12 records of 32 bytes then put the
    // edge count at 528.
    const size_t triangleList = 4 + 4 + 8 * 16 + 4;
    const size_t edgeList = triangleList + 4 + 12 * 32;
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    const Case cases[] = {
        {"a triangle names vertex 8", triangleList + 4 + 8, 8},
        {"an edge names triangle 12", edgeList + 4 + 4, 12},
        {"an edge names vertex 9", edgeList + 4 + 12, 9},
        {"the edge count runs past the bytes", edgeList, 19},
    };
    MeshData_Z data;
    ASSERT_TRUE(LoadMeshData(data, good));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        // Overwrites one word in place, which relies on the payload storing words in the host's
        // byte order.
        std::memcpy(&bad[c.offset], &c.value, 4);
        EXPECT_FALSE(LoadMeshData(data, bad));
        EXPECT_EQ(data.silhouette.edges.GetCount(), 18u);
        EXPECT_EQ(data.GetFlags(), 0x10u);
    }
    // Losing one byte leaves the last edge's second vertex incomplete.
    const std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    EXPECT_FALSE(LoadMeshData(data, shorter));
    EXPECT_EQ(data.silhouette.triangles.GetCount(), 12u);
}
