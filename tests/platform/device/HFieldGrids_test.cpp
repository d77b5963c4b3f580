/*
 * Checks the shared height-field grid and the draw records built on it. The grid is 9 by 9
 * vertices, drawn at four levels of 1, 2, 4 and 8 cells a side, whose triangle strips lie one
 * after another in a single index list. The last test creates the buffers through a renderer and
 * checks that an element's four records select those strips.
 */
#include "platform/device/HFieldConstant_Z.h"
#include "platform/device/HFieldGrids.h"

#include "engine/render/Renderer_Z.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST(HFieldGrids, TheStripsOfTheFourLevelsFollowEachOther)
{
    std::array<uint16_t, 4> counts{};
    std::array<uint16_t, 4> starts{};
    const std::vector<uint16_t> all = HFieldIndices(counts, starts);
    ASSERT_EQ(all.size(), HFieldGrids::kIndexCount);
    // With n cells a side, a strip has 2n(n + 1) indices plus 2 for each change of row: n = 2
    // gives 12 + 2 = 14.
    EXPECT_EQ(counts, (std::array<uint16_t, 4>{4, 14, 46, 158}));
    EXPECT_EQ(starts, (std::array<uint16_t, 4>{0, 4, 18, 64}));
    // A row is 9 vertices, so 72 starts the last row and this level uses just the four corners.
    EXPECT_EQ(std::vector<uint16_t>(all.begin(), all.begin() + 4), (std::vector<uint16_t>{0, 72, 8, 80}));
    // The repeated 44 and the early 36 make triangles without area that carry the strip to the
    // next row.
    EXPECT_EQ(std::vector<uint16_t>(all.begin() + 4, all.begin() + 12),
              (std::vector<uint16_t>{0, 36, 4, 40, 8, 44, 44, 36}));
}

TEST(HFieldGrids, TheVerticesSpanTheUnitSquareRowByRow)
{
    const std::vector<float> v = HFieldVertices();
    ASSERT_EQ(v.size(), 162u);
    EXPECT_FLOAT_EQ(v[0], -0.5f);
    EXPECT_FLOAT_EQ(v[1], -0.5f);
    EXPECT_FLOAT_EQ(v[2], -0.375f);
    EXPECT_FLOAT_EQ(v[2 * 9 + 1], -0.375f) << "second row";
    EXPECT_FLOAT_EQ(v[160], 0.5f);
    EXPECT_FLOAT_EQ(v[161], 0.5f);
}

TEST(HFieldConstant, InitPointsTheFourRecordsAtTheSharedGridAndTheElementsPacket)
{
    Renderer_Z renderer;
    const HFieldGrids grids = CreateHFieldGrids(renderer);
    HFieldElement element;
    HFieldConstant_Z::Init(element, grids);
    EXPECT_EQ(element.packet.typeNumber, -1);
    const uint32_t primitives[] = {2, 12, 44, 156};
    const uint32_t starts[] = {0, 4, 18, 64};
    for (int i = 0; i < 4; ++i) {
        const PrimitiveRecord& r = element.records[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.vertexBuffer, grids.vertices);
        EXPECT_EQ(r.indexBuffer, grids.indices);
        // These pointers lead into the element itself, so they hold only while it stays at this
        // address.
        EXPECT_EQ(r.reference1, &element.packet);
        EXPECT_EQ(r.reference2, &element.packet.typeNumber);
        EXPECT_EQ(r.primitiveType, PrimitiveRecord::kTriangleStrip);
        EXPECT_EQ(r.declaration, 44);
        EXPECT_EQ(r.stride, 8);
        EXPECT_EQ(r.vertexCount, 81u);
        // A strip of k indices draws k - 2 triangles, hence 2 for 4 and 156 for 158.
        EXPECT_EQ(r.primitiveCount, primitives[i]);
        EXPECT_EQ(r.indexStart, starts[i]);
        EXPECT_EQ(r.minIndex, 0);
    }
    renderer.Close();
}
