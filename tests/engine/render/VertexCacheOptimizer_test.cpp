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

TEST(VertexCacheOptimizer, MissRatioCountsFetchesPerTriangle)
{
    const uint16_t separate[] = {0, 1, 2, 3, 4, 5};
    EXPECT_FLOAT_EQ(CacheMissRatio(separate, 2, 6, 16), 3.0f);
    const uint16_t strip[] = {0, 1, 2, 2, 1, 3};
    EXPECT_FLOAT_EQ(CacheMissRatio(strip, 2, 4, 16), 2.0f);
    EXPECT_FLOAT_EQ(CacheMissRatio(strip, 2, 4, 1), 2.5f) << "a one-entry cache keeps only vertex 2";
}
