#include "engine/render/VertexCacheOptimizer.h"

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
