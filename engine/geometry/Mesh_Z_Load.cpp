/*
 * Reads a mesh from a byte stream in stages and installs the result. ReadKey takes the leading
 * part into the mesh, ReadPayloadHead and then ReadPayloadTail fill a separate Payload, and
 * CommitPayload moves it into the mesh. The head depends on flags that ReadKey has set, and the
 * tail checks indices against lists the head has read. Until the commit, a failed payload leaves
 * the mesh's geometry lists as they were.
 */
#include "engine/geometry/Mesh_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/io/StoredArray.h"
#include "engine/io/StoredMaths.h"
#include "engine/scene/AnimNameTable.h"

#include <utility>

namespace {

// Each group takes at least this much of the stream, two words of 4 bytes among it; ReadGroups
// uses it to bound the count.
constexpr size_t kSmallestGroupBytes = 12;

MeshPair ReadPair(ByteReader& r)
{
    // Read into a local first, which makes the stream order of the two words plain.
    const uint32_t first = r.ReadU32();
    return MeshPair{{first, r.ReadU32()}};
}

CollisionEdge ReadCollisionEdge(ByteReader& r)
{
    CollisionEdge e;
    e.sphere.centre = ReadVec3(r);
    e.sphere.radius = r.ReadF32();
    e.flags = r.ReadU8();
    r.ReadBytes(e.carried, sizeof(e.carried));
    e.mask = r.ReadU32();
    e.pointA = r.ReadU16();
    e.pointB = r.ReadU16();
    r.ReadBytes(e.tail, sizeof(e.tail));
    return e;
}

QuantizedPoint ReadQuantized(ByteReader& r)
{
    // Coordinates are stored as unsigned words but mean signed values: 0xFFFF becomes -1.
    const int16_t x = static_cast<int16_t>(r.ReadU16());
    const int16_t y = static_cast<int16_t>(r.ReadU16());
    return QuantizedPoint{x, y, static_cast<int16_t>(r.ReadU16())};
}

bool ReadGroups(ByteReader& r, std::vector<MeshVertexGroup>& out, bool animated)
{
    const uint32_t count = r.ReadU32();
    // Checked before the resize so that a corrupt count cannot cause a huge allocation: with 120
    // bytes left, at most 10 groups are accepted.
    if (r.Failed() || count > r.Remaining() / kSmallestGroupBytes)
        return false;
    out.resize(count);
    for (MeshVertexGroup& group : out) {
        if (!ReadStreamArray(r, group.indices, 2, [](ByteReader& c) { return c.ReadU16(); }))
            return false;
        group.animationKey = r.ReadU32();
        group.value = r.ReadU32();
    }
    // Animated meshes store a second run of keys after all the groups, and these replace the keys
    // read with each group.
    if (animated)
        for (MeshVertexGroup& group : out)
            group.animationKey = r.ReadU32();
    return !r.Failed();
}

bool ReadGroupLists(ByteReader& r, std::vector<DynArray_Z<MeshPair, 8>>& out)
{
    const uint32_t count = r.ReadU32();
    // Each list is taken to need at least 4 bytes, which bounds the count before memory is
    // reserved for it.
    if (r.Failed() || count > r.Remaining() / 4)
        return false;
    out.resize(count);
    for (DynArray_Z<MeshPair, 8>& list : out)
        if (!ReadStreamArray(r, list, sizeof(MeshPair), ReadPair))
            return false;
    return true;
}

/// Triangles and edges name packed points; leaves name runs of triangles.
bool IndicesHold(const Mesh_Z::Payload& p)
{
    const uint32_t points = p.packedPoints.GetCount();
    for (const CollisionTriangle& t : p.triangles)
        for (uint16_t index : t.points)
            if (index >= points)
                return false;
    for (const CollisionEdge& e : p.edges)
        if (e.pointA >= points || e.pointB >= points)
            return false;
    // The leaf's word packs two 16-bit halves whose sum is the end of its run: 0x00030005 gives 5
    // + 3 = 8, so at least 8 triangles must exist. The sum cannot overflow 32 bits.
    for (const CollisionNode& node : p.treeNodes)
        if (node.IsLeaf() && (node.secondWord & 0xFFFF) + (node.secondWord >> 16) > p.triangles.GetCount())
            return false;
    return true;
}

} // namespace

// Reads the base part, then references, distances and collision shapes. The latter go into locals
// and are moved in only when everything has been read, so a failure here keeps the old shapes and
// restores the fields saved above.
bool Mesh_Z::ReadKey(ByteReader& cursor)
{
    // The object part is read straight into the mesh; it is put back when the rest runs short.
    const NameKey_Z oldKey = GetNameKey();
    const Handle_Z oldDatas = datas;
    float oldBounds[4];
    float oldBlock[16];
    std::copy(std::begin(bounds), std::end(bounds), oldBounds);
    std::copy(std::begin(transformBlock), std::end(transformBlock), oldBlock);
    const float oldFade = fadeDistance;
    const uint32_t oldFlags = flags;
    const uint16_t oldType = type;
    if (!Points_Z::ReadKey(cursor))
        return false;

    HandleList readReferences;
    DynArray_Z<CollisionSphere, 8> readSpheres;
    DynArray_Z<CollisionBox, 8> readBoxes;
    bool read = LoadHandleList(readReferences, cursor);
    const float fadeIn = cursor.ReadF32();
    const float volume = cursor.ReadF32();
    const float maximum = cursor.ReadF32();
    // The chain stops at the first failure, so no shape array is read from a cursor that has
    // already run short.
    read = read && !cursor.Failed() &&
           ReadStreamArray(cursor, readSpheres, sizeof(CollisionSphere), ReadCollisionSphere) &&
           ReadStreamArray(cursor, readBoxes, sizeof(CollisionBox), ReadCollisionBox);
    if (!read) {
        SetNameKey(oldKey);
        datas = oldDatas;
        std::copy(std::begin(oldBounds), std::end(oldBounds), bounds);
        std::copy(std::begin(oldBlock), std::end(oldBlock), transformBlock);
        fadeDistance = oldFade;
        flags = oldFlags;
        type = oldType;
        LogReadFailure("mesh leading part", cursor);
        return false;
    }
    references = std::move(readReferences);
    fadeInDistance = fadeIn;
    volumeLength = volume;
    maxDistance = maximum;
    spheres = std::move(readSpheres);
    boxes = std::move(readBoxes);
    return true;
}

// The order of the terms is the order of the stream, and reading stops at the first failure.
// Nothing in the mesh changes, but its flags must already be loaded, since they decide whether the
// groups carry extra keys.
bool Mesh_Z::ReadPayloadHead(ByteReader& cursor, Payload& out) const
{
    return ReadPointLists(cursor, out.points, out.attributes) &&
           ReadStreamArray(cursor, out.pairs, sizeof(MeshPair), ReadPair) &&
           ReadStreamArray(cursor, out.floatTriples, sizeof(Vec3f), ReadVec3) &&
           ReadGroups(cursor, out.groups, (flags & kFlagAnimatedGroups) != 0) && ReadGroupLists(cursor, out.groupLists) &&
           ReadStoredWords(cursor, out.materials) && CollisionTree_ReadNodes(cursor, out.treeNodes) &&
           ReadStreamArray(cursor, out.triangles, sizeof(CollisionTriangle),
                           [](ByteReader& r) {
                               CollisionTriangle t;
                               for (uint16_t& p : t.points)
                                   p = r.ReadU16();
                               t.material = r.ReadU16();
                               return t;
                           }) &&
           ReadStreamArray(cursor, out.edges, sizeof(CollisionEdge), ReadCollisionEdge);
}

// Must follow ReadPayloadHead on the same Payload: the packed points read here complete what
// IndicesHold needs to check the triangles, edges and leaves. Without a name table the channels'
// name indices are not resolved.
bool Mesh_Z::ReadPayloadTail(ByteReader& cursor, Payload& out, AnimNameTable* names)
{
    // The names join the table only once the whole tail has been read.
    if (!out.channels.Read(cursor, nullptr) ||
        !ReadStreamArray(cursor, out.packedPoints, sizeof(QuantizedPoint), ReadQuantized) || !IndicesHold(out))
        return false;
    if (names)
        for (MeshChannel& channel : out.channels.channels)
            channel.nameIndex = names->IndexOf(channel.key);
    return true;
}

// Takes over every list and leaves the Payload emptied of its contents. It checks nothing itself,
// so both payload reads must have succeeded first.
void Mesh_Z::CommitPayload(Payload& p)
{
    points = std::move(p.points);
    attributes = std::move(p.attributes);
    pairs = std::move(p.pairs);
    floatTriples = std::move(p.floatTriples);
    groups = std::move(p.groups);
    groupLists = std::move(p.groupLists);
    materials = std::move(p.materials);
    treeNodes = std::move(p.treeNodes);
    triangles = std::move(p.triangles);
    edges = std::move(p.edges);
    channels = std::move(p.channels);
    packedPoints = std::move(p.packedPoints);
    // Cached world triangles of the leaves were built from the lists just replaced.
    if (gData.colTriangleCache != nullptr)
        gData.colTriangleCache->DropOwner(this);
}
