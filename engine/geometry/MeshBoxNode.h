#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

class ByteReader;

/// A node of a mesh's box trees (collision tree, channel tree): 32 bytes stored. An inner node
/// stores its two children as 1-based node numbers in its child word (high half the first, low
/// half the second); a leaf has a child word of 0 and keeps its second word (first triangle in
/// the low half, triangle count in the high half). The stored words are kept; the reader adds
/// the children as 0-based indices.
struct MeshBoxNode {
    float min[3];
    uint32_t childWord;
    float max[3];
    uint32_t secondWord;
    int32_t firstChild;         ///< -1 for a leaf
    int32_t secondChild;

    bool IsLeaf() const { return childWord == 0; }
};

/// Reads a count and that many nodes into out, resolving the children of inner nodes; false on
/// a short payload, a bad count or a child number that names no node of the list.
bool ReadMeshBoxNodes(ByteReader& cursor, DynArray_Z<MeshBoxNode, 8>& out);
