/*
 * Checks the shared grids used to draw patches at levels 8 down to 1, where level n is a square of
 * n by n cells with n + 1 vertices a side. One index buffer holds the levels' triangle strips back
 * to back, and one vertex buffer holds their parameter vertices in the same order.
 * PatchConstant_Z::Init turns the strip starts into one draw record per level, and Release undoes
 * what a patch element has gathered since.
 */
#include "platform/resources/PatchConstant_Z.h"
#include "platform/resources/PatchGrids.h"

#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/Renderer_Z.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Copies count indices from position start; the range must lie inside all.
std::vector<uint16_t> FirstIndices(const std::vector<uint16_t>& all, size_t start, size_t count)
{
    return {all.begin() + static_cast<long>(start), all.begin() + static_cast<long>(start + count)};
}

} // namespace

TEST(PatchGrids, TheIndexBufferHoldsTheStripsOfLevelsEightDownToOne)
{
    std::array<uint16_t, PatchGrids::kLevelCount> starts{};
    const std::vector<uint16_t> all = PatchIndices(starts);
    ASSERT_EQ(all.size(), PatchGrids::kIndexCount);
    // Level 8 has nine vertices a row, so the strip zigzags between row 1 (9, 10, 11) and row 0
    // (0, 1, 2).
    EXPECT_EQ(FirstIndices(all, 0, 6), (std::vector<uint16_t>{9, 0, 10, 1, 11, 2}));
    // Each start is the previous one plus that level's strip length: level 8 takes 158 indices and
    // level 7 takes 124, so level 6 starts at 282.
    EXPECT_EQ(starts, (std::array<uint16_t, 8>{0, 158, 282, 376, 444, 490, 518, 532}));
    EXPECT_EQ(FirstIndices(all, starts[7], 4), (std::vector<uint16_t>{2, 0, 3, 1}));
}

TEST(PatchGrids, RowsOfAStripAreJoinedByTheRowsLastIndexAndTheNextRowsFirst)
{
    // Level 2: rows of three pairs, then 2 once more and the next row's first index, 6.
    EXPECT_EQ(PatchStrip(2), (std::vector<uint16_t>{3, 0, 4, 1, 5, 2, 2, 6, 6, 3, 7, 4, 8, 5}));
    // n rows of 2(n + 1) indices plus two joining indices between neighbouring rows: level 2 has
    // 12 + 2 = 14. The repeated indices form triangles without area, which draw nothing.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(PatchStrip(n).size(), static_cast<size_t>(2 * n * (n + 2) - 2)) << "level " << n;
}

TEST(PatchGrids, ParameterVertexCarriesTheForwardDifferenceCoefficients)
{
    const auto vertex = PatchParameterVertex(4, 2, 3);
    // The first three floats are the step 1/4 with its square and cube; floats 10 to 12 repeat the
    // level and the two grid positions passed in.
    const float expected[] = {0.25f, 0.0625f, 0.015625f, 3, 6, 2, 1, 0, 3, 3, 4, 2, 3, 0.125f};
    for (int k = 0; k < PatchGrids::kFloatsPerVertex; ++k)
        EXPECT_FLOAT_EQ(vertex[k], expected[k]) << "float " << k;

    const std::vector<float> all = PatchParameterVertices();
    ASSERT_EQ(all.size(), size_t{PatchGrids::kVertexCount} * PatchGrids::kFloatsPerVertex);
    // Level 4 starts after the 81 + 64 + 49 + 36 vertices of levels 8 to 5; (2, 3) is its 13th.
    const size_t at = (230 + 2 * 5 + 3) * PatchGrids::kFloatsPerVertex;
    for (int k = 0; k < PatchGrids::kFloatsPerVertex; ++k)
        EXPECT_FLOAT_EQ(all[at + static_cast<size_t>(k)], expected[k]) << "float " << k;
}

TEST(PatchGrids, CreationFillsBuffersMadeThroughTheRenderer)
{
    Renderer_Z renderer;
    const PatchGrids grids = CreatePatchGrids(renderer);
    ASSERT_NE(grids.indices, nullptr);
    ASSERT_NE(grids.vertices, nullptr);
    // Lock is given a size in bytes, two for each 16-bit index.
    auto* indices = static_cast<const uint16_t*>(grids.indices->Lock(0, PatchGrids::kIndexCount * 2, 0));
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices[0], 9);
    // The last index of the level 1 strip, so the buffer was filled to its end.
    EXPECT_EQ(indices[PatchGrids::kIndexCount - 1], 1);
    grids.indices->Unlock();
    renderer.Close();
}

TEST(PatchConstant, InitBuildsTheRecordsOfTheEightLevels)
{
    PatchGrids grids;
    // Set by hand, so Init can be tested without a renderer or real buffers.
    grids.starts = {0, 158, 282, 376, 444, 490, 518, 532};
    PatchElement element;
    PatchConstant_Z::Init(element, grids);
    EXPECT_EQ(element.packet.typeNumber, 20);
    const uint16_t minimum[] = {0, 81, 145, 194, 230, 0, 271, 280};
    for (int k = 0; k < 8; ++k) {
        // Records run from the finest grid to the coarsest: record 0 is level 8 and record 7 is
        // level 1.
        const int n = 8 - k;
        const PrimitiveRecord& r = element.records[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(r.indexBuffer, grids.indices);
        EXPECT_EQ(r.vertexBuffer, nullptr);
        EXPECT_EQ(r.reference1, nullptr);
        EXPECT_EQ(r.primitiveType, PrimitiveRecord::kTriangleStrip);
        EXPECT_EQ(r.declaration, 9);
        EXPECT_EQ(r.vertexCount, static_cast<uint32_t>((n + 1) * (n + 1)));
        EXPECT_EQ(r.indexStart, grids.starts[k]);
        // A strip of m indices makes m - 2 triangles, the joining ones included: level 8 has 158
        // indices and so 156 primitives.
        EXPECT_EQ(r.primitiveCount, static_cast<uint32_t>(2 * n * (n + 2) - 4));
        EXPECT_EQ(r.minIndex, minimum[k]);
        EXPECT_EQ(r.vertexStart, 0u);
        EXPECT_EQ(r.stride, 40);
        EXPECT_EQ(r.materialIndex, -1);
    }
}

TEST(PatchConstant, ReleaseReturnsTheVertexBuffersAndFreesTheSubEntries)
{
    Renderer_Z renderer;
    PatchGrids grids;
    PatchElement element;
    PatchConstant_Z::Init(element, grids);
    // Init leaves the vertex buffers null, so the test adds one itself. The sub-entries go on a
    // different record, to show that Release looks beyond the first.
    element.records[0].vertexBuffer = renderer.CreateVertexBuffer(64, 0);
    SetPrimitiveSubEntries(element.records[3], 4);
    // Must come before the renderer closes, since the vertex buffer goes back to it.
    PatchConstant_Z::Release(element, renderer);
    EXPECT_EQ(element.records[0].vertexBuffer, nullptr);
    EXPECT_EQ(element.records[3].subEntries, nullptr);
    EXPECT_EQ(element.packet.typeNumber, -1);
    renderer.Close();
}
