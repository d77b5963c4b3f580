/*
 * Reads the nodes of a box tree as stored, then turns the 1-based child numbers of inner nodes
 * into indices once the whole list is there to check them against.
 */
#include "engine/geometry/MeshBoxNode.h"

#include "engine/kernel/ByteReader.h"
#include "engine/io/StoredArray.h"

namespace {

constexpr size_t kStoredBytes = 32;

MeshBoxNode ReadNode(ByteReader& r)
{
    MeshBoxNode n;
    for (float& v : n.min)
        v = r.ReadF32();
    n.childWord = r.ReadU32();
    for (float& v : n.max)
        v = r.ReadF32();
    n.secondWord = r.ReadU32();
    n.firstChild = -1;
    n.secondChild = -1;
    return n;
}

} // namespace

bool ReadMeshBoxNodes(ByteReader& cursor, DynArray_Z<MeshBoxNode, 8>& out)
{
    if (!ReadStreamArray(cursor, out, kStoredBytes, ReadNode))
        return false;
    const uint32_t count = out.GetCount();
    for (MeshBoxNode& node : out) {
        if (node.IsLeaf())
            continue;
        const uint32_t first = node.childWord >> 16;
        const uint32_t second = node.childWord & 0xFFFF;
        // A child word of 0x00020003 gives the indices 1 and 2. An inner node needs both children.
        // out is already filled when this fails, so its content is not usable after false.
        if (first == 0 || second == 0 || first > count || second > count)
            return false;
        node.firstChild = static_cast<int32_t>(first - 1);
        node.secondChild = static_cast<int32_t>(second - 1);
    }
    return true;
}
