#pragma once

#include "engine/geometry/MeshRecords.h"
#include "engine/kernel/DynArray_Z.h"

#include <cstdint>
#include <vector>

/// One damage level of a mesh: its key, the offset of every damaged vertex (units of 1/4096)
/// and the layout of the instance stream it writes (vertexCount entries of 12 bytes).
struct MeshDamageRecord {
    uint32_t key = 0;
    DynArray_Z<QuantizedPoint, 8> offsets;      ///< by vertex of the position table
    uint32_t vertexFormat = 0;
    uint32_t vertexCount = 0;
};

/// A node of the box tree over the damaged vertices: 32 bytes. An inner node's child link holds
/// its two children as 1-based node numbers (high half the first, low half the second); a leaf
/// (link 0) holds a run of vertices.
struct DamageBoxNode {
    float min[3];
    uint32_t childLink;
    float max[3];
    uint16_t firstVertex;
    uint16_t vertexCount;
};

static_assert(sizeof(DamageBoxNode) == 32);

/// The stream entries of one vertex: a run of the slot list.
struct DamageVertexSlots {
    uint16_t first;
    uint16_t count;
};

/// What the damage deformation of a mesh's instances uses: the damage levels and the tables
/// they share. Held by the mesh data; main thread.
struct MeshDamageData {
    std::vector<MeshDamageRecord> records;
    DynArray_Z<DamageBoxNode, 8> tree;
    DynArray_Z<QuantizedPoint, 8> positions;        ///< units of 1/1024
    DynArray_Z<DamageVertexSlots, 8> vertexSlots;   ///< by vertex of the position table
    DynArray_Z<uint16_t, 32> slots;                 ///< stream entries
};
