/*
 * Builds source vertices byte by byte, passes them to AddMeshPieceToCell and MakeCellVertex, and
 * checks the cells, nodes and triangles that result. A piece goes into the cell of its material
 * within one level row, and a new cell is made when that material has none. Each converted vertex
 * can also widen the radius and height of the model. OneRowModel supplies a model with its row
 * already linked. Pieces that break a limit must be turned away before anything is allocated in
 * the row.
 */
#include "worldgen/terrain/DecorModelCells.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using SourceVertex = std::array<uint8_t, kDecorSourceVertexBytes>;

// The position starts at byte 0 and the second texture coordinates at byte 28. All other bytes
// stay 0, so tests that need a normal or first texture coordinates write them in themselves.
SourceVertex MakeSource(float x, float y, float z, float a = 0.0f, float b = 0.0f)
{
    SourceVertex v{};
    const float position[3] = {x, y, z};
    const float second[2] = {a, b};
    std::memcpy(v.data(), position, sizeof(position));
    std::memcpy(v.data() + 28, second, sizeof(second));
    return v;
}

// Copies the bits, since a plain conversion would turn the integer value of the word into a float
// instead.
float FloatOf(uint32_t word)
{
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

/// A model with one row (number 1).
struct OneRowModel {
    cA_DecorPreLoadedMesh model;
    uint16_t row = 0;
    // Taking a row and linking it are two steps; until LinkBack the row is not part of the list.
    OneRowModel()
    {
        row = model.levels.TakeUnlinked();
        model.levels.LinkBack(row);
    }
    // The sub-mesh lists hang off the levels by pointer, so they are cleared here, while the model
    // still exists.
    ~OneRowModel() { ClearLevelList(model.levels); }
    // Valid once a piece has been accepted; before that the row has no sub-mesh list and the
    // pointer is null.
    PreloadSubMeshList& Cells() { return *model.levels[row].subMeshes; }
};

std::vector<uint16_t> ListOrder(const PreloadVertexList& list)
{
    std::vector<uint16_t> order;
    // Index 0 is no node and ends the walk.
    for (uint16_t i = list.GetHead(); i != 0; i = list.Next(i))
        order.push_back(i);
    return order;
}

} // namespace

TEST(DecorModelCells, EveryVertexUpToTheLargestNumberIsAddedAndTrianglesKeepTheirOrder)
{
    OneRowModel m;
    std::vector<SourceVertex> vertices;
    for (int i = 0; i < 6; ++i)
        vertices.push_back(MakeSource(static_cast<float>(i), 0.0f, 0.0f));
    // The largest number is 5, so vertices 0 to 5 are all added although the triangles use just 0,
    // 2 and 5.
    const uint16_t triangles[] = {0, 2, 5, 5, 2, 0};
    ASSERT_TRUE(AddMeshPieceToCell(triangles, m.model, m.row, 7, vertices[0].data(), vertices.size(), 2));
    PreloadSubMesh& cell = m.Cells()[m.Cells().GetHead()];
    EXPECT_EQ(cell.words[0], 7u);
    EXPECT_EQ(cell.words[2], 6u);
    EXPECT_EQ(cell.words[3], 2u);
    // Nodes append at the tail, vertex k as the k-th node, and the triangles name them in order.
    const std::vector<uint16_t> nodes = ListOrder(*cell.vertexList);
    ASSERT_EQ(nodes.size(), 6u);
    for (uint16_t k = 0; k < 6; ++k)
        EXPECT_FLOAT_EQ(FloatOf((*cell.vertexList)[nodes[k]].words[kCellPosition]), static_cast<float>(k));
    const PreloadTriangleList& faces = *cell.triangleList;
    const PreloadTriangle& first = faces[faces.GetHead()];
    const PreloadTriangle& second = faces[faces.GetTail()];
    // Triangles store node numbers of the list, not vertex numbers of the source, hence the lookup
    // through nodes.
    EXPECT_EQ(first.vertices[0], nodes[0]);
    EXPECT_EQ(first.vertices[1], nodes[2]);
    EXPECT_EQ(first.vertices[2], nodes[5]);
    EXPECT_EQ(second.vertices[0], nodes[5]);
    // A second piece of the same material lands in the same cell, after the first.
    const uint16_t more[] = {0, 1, 0};
    // The source now starts at vertex 3, so its vertex 1 is the one with x = 4. The largest number
    // is 1, so two vertices join the six.
    ASSERT_TRUE(AddMeshPieceToCell(more, m.model, m.row, 7, vertices[3].data(), 2, 1));
    EXPECT_EQ(m.Cells().GetUsedCount(), 1);
    EXPECT_EQ(cell.words[2], 8u);
    EXPECT_FLOAT_EQ(FloatOf((*cell.vertexList)[cell.vertexList->GetTail()].words[kCellPosition]), 4.0f);
    // Another material gets a cell of its own.
    ASSERT_TRUE(AddMeshPieceToCell(more, m.model, m.row, 9, vertices[0].data(), 2, 1));
    EXPECT_EQ(m.Cells().GetUsedCount(), 2);
}

TEST(DecorModelCells, AVertexIsConvertedAndWidensTheModel)
{
    cA_DecorPreLoadedMesh model;
    SourceVertex source = MakeSource(3.0f, -2.0f, 4.0f);
    source[16] = 255;   // normal z = 1
    source[17] = 128;   // normal y = 0
    source[18] = 1;     // normal x = -1
    const float texture[2] = {0.25f, 0.75f};
    // The first texture coordinates sit at byte 20 and end up in words 12 and 13.
    std::memcpy(source.data() + 20, texture, sizeof(texture));
    PreloadVertex node{};
    MakeCellVertex(node, source.data(), model);
    const float expected[][2] = {
        {FloatOf(node.words[0]), 3.0f},  {FloatOf(node.words[1]), -2.0f}, {FloatOf(node.words[2]), 4.0f},
        {FloatOf(node.words[3]), 0.0f},  {FloatOf(node.words[4]), -1.0f}, {FloatOf(node.words[5]), 0.0f},
        {FloatOf(node.words[6]), 1.0f},  {FloatOf(node.words[7]), 1.0f},  {FloatOf(node.words[12]), 0.25f},
        {FloatOf(node.words[13]), 0.75f}, {FloatOf(node.words[14]), 0.0f}, {FloatOf(node.words[15]), 0.0f},
    };
    for (const auto& e : expected)
        EXPECT_FLOAT_EQ(e[0], e[1]);
    EXPECT_EQ(node.words[kCellColour], 0xFF808080u);
    // The position (3, -2, 4) lies 5 from the axis across x and z. Its height counts by size, so
    // -2 asks for at least 2.
    EXPECT_GE(model.radius, 5.0f);
    EXPECT_GE(model.height, 2.0f);
    // The second texture coordinates widen further; a nearer vertex never narrows.
    MakeCellVertex(node, MakeSource(0.0f, 1.0f, 0.0f, 6.0f, 0.5f).data(), model);
    // The vertex stands on the axis, so the 6 comes from its second texture coordinates. Its
    // height of 1 is below the 2 already reached and changes nothing.
    EXPECT_FLOAT_EQ(model.radius, 6.0f);
    EXPECT_FLOAT_EQ(model.height, 2.0f);
}

TEST(DecorModelCells, PiecesBeyondTheLimitsAreRefusedAndChangeNothing)
{
    OneRowModel m;
    // One vertex more than a piece may have, so that the last case is refused for its size and not
    // for a number past the source.
    std::vector<SourceVertex> vertices(kDecorPieceMaxVertices + 1);
    struct Case {
        const char* what;
        uint16_t row;
        uint16_t largest;
        size_t vertexCount;
    };
    // With five source vertices the valid numbers are 0 to 4, so 5 is already past the end. Only
    // row 1 exists in the model.
    const Case cases[] = {
        {"no such row", 2, 1, 2},
        {"row 0", 0, 1, 2},
        {"a vertex past the source", 1, 5, 5},
        {"more than 4096 vertices", 1, kDecorPieceMaxVertices, vertices.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t triangles[] = {0, 0, c.largest};
        EXPECT_FALSE(AddMeshPieceToCell(triangles, m.model, c.row, 3, vertices[0].data(), c.vertexCount, 1));
        // The row must still have no list, which shows that the checks come before any allocation.
        EXPECT_EQ(m.model.levels[m.row].subMeshes, nullptr);
    }
    // The refusals must not have spoiled the model: a valid piece is still accepted.
    const uint16_t triangles[] = {0, 1, 2};
    EXPECT_TRUE(AddMeshPieceToCell(triangles, m.model, m.row, 3, vertices[0].data(), 3, 1));
}
