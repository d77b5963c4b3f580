#pragma once

#include "worldgen/terrain/DecorPreload.h"

#include <cstddef>
#include <cstdint>

/// Building a decor model from the pieces of its meshes. A model (a preloaded decor record) holds
/// rows, its levels, numbered from 1 as their nodes are; a row holds cells, one per material key
/// (a cell's first word); a cell holds a vertex list and a triangle list. Main thread.

/// Bytes of a source vertex of a decor mesh's vertex buffer: position (3 floats), a word not read,
/// the normal packed as bytes z, y, x (128 + 127 × n) and one not read, the first and the second
/// texture coordinates (2 floats each).
constexpr size_t kDecorSourceVertexBytes = 36;
/// A piece maps at most this many source vertices, and a cell list holds at most this many nodes.
constexpr uint32_t kDecorPieceMaxVertices = 4096;
constexpr uint32_t kDecorCellMaxNodes = 65530;

/// The words of a cell vertex node (PreloadVertex::words): position and 0, normal and 1, four
/// words not set here, the first texture coordinates, two zeros, the second texture coordinates,
/// two words not set here, the packed colour.
enum DecorCellVertexWord : uint32_t {
    kCellPosition = 0,
    kCellNormal = 4,
    kCellTexture = 12,
    kCellSecondTexture = 16,
    kCellColour = 20,
};

/// The row's cell of that key, searched from the last to the first; a new cell with empty
/// lists appended at the end when the row has none. Null when the row's cell list is full.
PreloadSubMesh* FindOrAddDecorCell(PreloadLevel& row, uint32_t key);

/// Fills a cell vertex node from a source vertex and widens the model: its radius to at least
/// a + √(x² + z²) and its height to at least b + |y|, (a, b) being the second texture coordinates.
void MakeCellVertex(PreloadVertex& node, const uint8_t* source, cA_DecorPreLoadedMesh& model);

/// Copies one primitive of a mesh into the cell of key of row (counted from 1) of the model:
/// source vertices 0 to the largest vertex number of the t triangles, each as a vertex node
/// appended at the end of the cell's vertex list, then the triangles, appended in stored order
/// and naming the new nodes. False, logged and the model unchanged, for a row that is not one,
/// a vertex number past the vertexCount source vertices, a piece of more than 4096 vertices or
/// one that would take a cell list past 65,530 nodes.
bool AddMeshPieceToCell(const uint16_t* triangles, cA_DecorPreLoadedMesh& model, uint16_t row, uint32_t key,
                        const uint8_t* vertices, size_t vertexCount, uint32_t triangleCount);
