/*
 * Copies triangle pieces of decor meshes into the pooled vertex and triangle lists of a model's
 * cells. AddMeshPieceToCell tests the piece against the row and the limits, finds or appends the
 * cell of the key, reserves room in both lists, and then copies the vertices and rewrites the
 * triangles to name the new nodes. Nodes are linked by 16-bit pool indices, and index 0 stands for
 * no node throughout.
 */
#include "worldgen/terrain/DecorModelCells.h"

#include "engine/kernel/Log_Z.h"
#include "engine/maths/ColorPack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A byte copy reads the float at any offset, with no demand on the alignment of the source buffer.
float ReadFloatAt(const uint8_t* bytes, size_t offset)
{
    float value = 0.0f;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
}

// The bits are kept, not the number: 1.0f becomes 0x3F800000.
uint32_t WordOf(float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

/// The grey of every cell vertex, packed once.
uint32_t CellGrey()
{
    static const uint32_t grey = PackColorARGB(0.5f, 0.5f, 0.5f, 1.0f);
    return grey;
}

// Returns false so that a caller can log and refuse in one return statement.
bool RefusePiece(const char* why, uint16_t row, uint32_t key)
{
    LogF(kLogChannel, 0, ">? decor model: piece of row %u, cell %u refused: %s", row, key, why);
    return false;
}

} // namespace

PreloadSubMesh* FindOrAddDecorCell(PreloadLevel& row, uint32_t key)
{
    // The level owns this list through a plain pointer; ClearLevelList deletes it.
    if (row.subMeshes == nullptr)
        row.subMeshes = new PreloadSubMeshList;
    PreloadSubMeshList& cells = *row.subMeshes;
    for (uint16_t cell = cells.GetTail(); cell != 0; cell = cells[cell].poolPrev)
        if (cells[cell].words[0] == key)
            return &cells[cell];
    // The reference to the new cell is taken only after the node is in the list, because the pool
    // may move its elements when it grows.
    const uint16_t added = cells.TakeUnlinked();
    if (added == 0)
        return nullptr;
    cells.LinkBack(added);
    PreloadSubMesh& cell = cells[added];
    // The cell owns both lists from here on. Its counts in words 2 and 3 are written by
    // AddMeshPieceToCell once a piece is in.
    cell.words[0] = key;
    cell.vertexList = new PreloadVertexList;
    cell.triangleList = new PreloadTriangleList;
    return &cell;
}

void MakeCellVertex(PreloadVertex& node, const uint8_t* source, cA_DecorPreLoadedMesh& model)
{
    const float x = ReadFloatAt(source, 0);
    const float y = ReadFloatAt(source, 4);
    const float z = ReadFloatAt(source, 8);
    const float a = ReadFloatAt(source, 28);
    const float b = ReadFloatAt(source, 32);
    const float position[4] = {x, y, z, 0.0f};
    // The bytes lie in z, y, x order, so x comes from byte 18. Byte 255 gives 1, 128 gives 0 and 1
    // gives -1; byte 0 falls slightly below -1 and is not clamped.
    const float normal[4] = {(static_cast<float>(source[18]) - 128.0f) / 127.0f,
                             (static_cast<float>(source[17]) - 128.0f) / 127.0f,
                             (static_cast<float>(source[16]) - 128.0f) / 127.0f, 1.0f};
    const float texture[4] = {ReadFloatAt(source, 20), ReadFloatAt(source, 24), 0.0f, 0.0f};
    for (uint32_t i = 0; i < 4; ++i) {
        node.words[kCellPosition + i] = WordOf(position[i]);
        node.words[kCellNormal + i] = WordOf(normal[i]);
        node.words[kCellTexture + i] = WordOf(texture[i]);
    }
    node.words[kCellSecondTexture] = WordOf(a);
    node.words[kCellSecondTexture + 1] = WordOf(b);
    node.words[kCellColour] = CellGrey();
    // Only ever grows: x = 3, z = 4 and a = 0.5 raise a radius of 5 to 5.5.
    model.radius = std::max(model.radius, a + std::sqrt(x * x + z * z));
    model.height = std::max(model.height, b + std::fabs(y));
}

bool AddMeshPieceToCell(const uint16_t* triangles, cA_DecorPreLoadedMesh& model, uint16_t row, uint32_t key,
                        const uint8_t* vertices, size_t vertexCount, uint32_t triangleCount)
{
    if (row == 0 || row >= model.levels.GetNextIndex() || !model.levels.IsLinked(row))
        return RefusePiece("no such row", row, key);
    // One more than the largest vertex number named. Triangle 0, 2, 5 gives 6, so vertices 1, 3
    // and 4 are copied too although no triangle names them.
    uint32_t used = 0;
    for (uint32_t i = 0; i < 3 * triangleCount; ++i)
        used = std::max<uint32_t>(used, triangles[i] + 1u);
    if (used > kDecorPieceMaxVertices)
        return RefusePiece("more than 4096 vertices", row, key);
    // Keeps the copy loop below from reading beyond the source vertices.
    if (used > vertexCount)
        return RefusePiece("a vertex number past the piece's vertices", row, key);
    if (triangleCount > kDecorCellMaxNodes)
        return RefusePiece("more than 65530 triangles", row, key);
    PreloadSubMesh* cell = FindOrAddDecorCell(model.levels[row], key);
    if (cell == nullptr)
        return RefusePiece("the row's cell list is full", row, key);
    PreloadVertexList& nodes = *cell->vertexList;
    PreloadTriangleList& faces = *cell->triangleList;
    // Both reservations come before the first node is taken, since the loops below use the result
    // of TakeUnlinked without testing it for 0.
    if (nodes.GetUsedCount() + used > kDecorCellMaxNodes || faces.GetUsedCount() + triangleCount > kDecorCellMaxNodes ||
        !nodes.Reserve(used) || !faces.Reserve(triangleCount))
        return RefusePiece("the cell would pass 65530 nodes", row, key);
    // Maps a source vertex number to its node in the cell; the 4096 limit tested above is what
    // lets it be a fixed array.
    uint16_t nodeOf[kDecorPieceMaxVertices];
    for (uint32_t k = 0; k < used; ++k) {
        nodeOf[k] = nodes.TakeUnlinked();
        nodes.LinkBack(nodeOf[k]);
        MakeCellVertex(nodes[nodeOf[k]], vertices + k * kDecorSourceVertexBytes, model);
    }
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const uint16_t face = faces.TakeUnlinked();
        faces.LinkBack(face);
        for (uint32_t k = 0; k < 3; ++k)
            faces[face].vertices[k] = nodeOf[triangles[3 * t + k]];
    }
    // The counts cover the whole cell, earlier pieces included.
    cell->words[2] = nodes.GetUsedCount();
    cell->words[3] = faces.GetUsedCount();
    return true;
}
