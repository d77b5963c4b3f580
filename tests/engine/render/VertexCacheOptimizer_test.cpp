#include "engine/render/VertexCacheOptimizer.h"
#include "tests/support/BitsDigest.h"
#include "tests/support/MeshOrderInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

bool IsPermutation(std::vector<uint32_t> remap)
{
    std::sort(remap.begin(), remap.end());
    for (uint32_t i = 0; i < remap.size(); ++i)
        if (remap[i] != i)
            return false;
    return true;
}

} // namespace

TEST(VertexCacheOptimizer, FaceOrderIsAPermutationEvenWithScatteredAndRepeatedVertices)
{
    std::vector<uint16_t> faces;
    uint32_t state = 12345;
    for (int i = 0; i < 300 * 3; ++i) {
        state = state * 1103515245u + 12345u;
        faces.push_back(static_cast<uint16_t>((state >> 16) % 97));
    }
    std::vector<uint32_t> remap(300);
    ComputeFaceOrder(faces.data(), 300, 97, remap.data());
    EXPECT_TRUE(IsPermutation(remap));
}

TEST(VertexCacheOptimizer, FacesNamingMissingVerticesKeepTheirOrder)
{
    const uint16_t faces[] = {0, 1, 2, 2, 1, 5};
    uint32_t remap[2] = {9, 9};
    ComputeFaceOrder(faces, 2, 3, remap);
    EXPECT_EQ(remap[0], 0u);
    EXPECT_EQ(remap[1], 1u);
}

TEST(VertexCacheOptimizer, VerticesFollowFirstUseThenTheUnused)
{
    const uint16_t faces[] = {4, 2, 0, 0, 2, 1};
    uint32_t remap[6];
    ComputeVertexOrder(faces, 2, 6, remap);
    EXPECT_EQ(std::vector<uint32_t>(remap, remap + 6), (std::vector<uint32_t>{4, 2, 0, 1, 3, 5}));
}

TEST(VertexCacheOptimizer, AGridInItsBuildOrderLoadsFewerVerticesOnceOrdered)
{
    // 40 x 40 quads built column by column: each column shares its 41 vertices with the next, more
    // than a 16-entry cache keeps.
    constexpr int kQuads = 40;
    auto vertex = [](int x, int y) { return static_cast<uint16_t>(y * (kQuads + 1) + x); };
    std::vector<uint16_t> faces;
    for (int x = 0; x < kQuads; ++x)
        for (int y = 0; y < kQuads; ++y)
            faces.insert(faces.end(), {vertex(x, y), vertex(x + 1, y), vertex(x, y + 1), vertex(x + 1, y),
                                       vertex(x + 1, y + 1), vertex(x, y + 1)});
    const auto triangles = static_cast<int32_t>(faces.size() / 3);
    constexpr int32_t kVertices = (kQuads + 1) * (kQuads + 1);
    std::vector<uint32_t> remap(static_cast<size_t>(triangles));
    ComputeFaceOrder(faces.data(), triangles, kVertices, remap.data());
    ASSERT_TRUE(IsPermutation(remap));
    std::vector<uint16_t> ordered;
    for (const uint32_t f : remap)
        ordered.insert(ordered.end(), faces.begin() + 3 * f, faces.begin() + 3 * f + 3);
    const float before = CacheMissRatio(faces.data(), triangles, kVertices, 16);
    const float after = CacheMissRatio(ordered.data(), triangles, kVertices, 16);
    EXPECT_GT(before, 0.95f);
    EXPECT_LT(after, 0.8f * before);
}

TEST(VertexCacheOptimizer, MissRatioCountsFetchesPerTriangle)
{
    const uint16_t separate[] = {0, 1, 2, 3, 4, 5};
    EXPECT_FLOAT_EQ(CacheMissRatio(separate, 2, 6, 16), 3.0f);
    const uint16_t strip[] = {0, 1, 2, 2, 1, 3};
    EXPECT_FLOAT_EQ(CacheMissRatio(strip, 2, 4, 16), 2.0f);
    EXPECT_FLOAT_EQ(CacheMissRatio(strip, 2, 4, 1), 2.5f) << "a one-entry cache keeps only vertex 2";
}

namespace {

uint64_t Fnv1a64(const std::vector<uint32_t>& words)
{
    BitsDigest digest;
    for (uint32_t w : words)
        digest.Add(w);
    return digest.Value();
}

// A fan of 100 triangles around one vertex, beyond the valence table's 64 entries.
mesh_order_inputs::Faces Fan()
{
    mesh_order_inputs::Faces fan;
    for (uint16_t i = 1; i <= 100; ++i)
        fan.indices.insert(fan.indices.end(), {0, i, static_cast<uint16_t>(i % 100 + 1)});
    fan.vertexCount = 101;
    return fan;
}

// Mostly triangles of one vertex named three times, with a few ordinary ones around it: a repeated
// vertex sits in the cache more than once with every one of its triangles.
mesh_order_inputs::Faces RepeatedVertexFaces()
{
    mesh_order_inputs::Faces faces;
    for (uint16_t i = 0; i < 60; ++i) {
        if (i % 6 != 5)
            faces.indices.insert(faces.indices.end(), {0, 0, 0});
        else
            faces.indices.insert(faces.indices.end(),
                                 {0, static_cast<uint16_t>(i % 7 + 1), static_cast<uint16_t>(i % 5 + 1)});
    }
    faces.vertexCount = 8;
    return faces;
}

// Triangles near each other, three in four naming one vertex twice, at each pair of places in turn:
// the cache's first entries repeat a vertex at its second place, at its third after the first, and
// at its third after the second.
mesh_order_inputs::Faces DegenerateFaces()
{
    mesh_order_inputs::Faces faces;
    uint32_t state = 2024;
    for (int i = 0; i < 240; ++i) {
        uint16_t v[3];
        for (uint16_t& vertex : v) {
            state = state * 1103515245u + 12345u;
            vertex = static_cast<uint16_t>((i / 4 + (state >> 16) % 9) % 70);
        }
        if (i % 4 == 1)
            v[1] = v[0];
        else if (i % 4 == 2)
            v[2] = v[0];
        else if (i % 4 == 3)
            v[2] = v[1];
        faces.indices.insert(faces.indices.end(), {v[0], v[1], v[2]});
    }
    faces.vertexCount = 70;
    return faces;
}

mesh_order_inputs::Faces RandomFaces()
{
    mesh_order_inputs::Faces faces;
    uint32_t state = 12345;
    for (int i = 0; i < 300 * 3; ++i) {
        state = state * 1103515245u + 12345u;
        faces.indices.push_back(static_cast<uint16_t>((state >> 16) % 97));
    }
    faces.vertexCount = 97;
    return faces;
}

} // namespace

// The orders of the benchmarks' meshes and of a few awkward ones, pinned: a faster optimiser must
// place every face where this one does.
TEST(VertexCacheOptimizer, OrdersPinnedMeshesAsStored)
{
    struct Case {
        const char* name;
        mesh_order_inputs::Faces faces;
        uint64_t digest;
    };
    const Case cases[] = {
        {"grid 16", mesh_order_inputs::GridFaces(16), 0xD011790D2CE53EF5ull},
        {"grid 40", mesh_order_inputs::GridFaces(40), 0x2B685DA842104115ull},
        {"scrambled 50k", mesh_order_inputs::ScrambledGrid(), 0xB9F1B79831E91F79ull},
        {"scrambled 30 x 7", mesh_order_inputs::ScrambledGrid(30, 7), 0x9FE6CAFE7810F4D9ull},
        {"fan", Fan(), 0x197E7BBB49CFE615ull},
        {"random", RandomFaces(), 0xB3FE947E3F08627Dull},
        {"repeated vertex", RepeatedVertexFaces(), 0xB46024A7BF041915ull},
        {"degenerate", DegenerateFaces(), 0x35116FD9302AB0F5ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> remap(static_cast<size_t>(c.faces.FaceCount()));
        ComputeFaceOrder(c.faces.indices.data(), c.faces.FaceCount(), c.faces.vertexCount, remap.data());
        EXPECT_EQ(Fnv1a64(remap), c.digest) << std::hex << "0x" << Fnv1a64(remap);
    }
}
