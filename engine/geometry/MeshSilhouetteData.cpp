/*
 * Reads, copies and searches the lists that give a mesh's outline edges. Read checks the indexes
 * before it accepts the lists, and FindEdges relies on that when it follows edges to triangles and
 * triangles to vertices unchecked. A search first stores a facing value in each triangle and then
 * compares the two triangles of an edge, so it changes the object it runs on.
 */
#include "engine/geometry/MeshSilhouetteData.h"

#include "engine/io/StoredArray.h"
#include "engine/kernel/ByteReader.h"

#include <cstring>
#include <utility>

namespace {

SilhouetteVertex ReadVertex(ByteReader& r)
{
    SilhouetteVertex v;
    v.x = r.ReadF32();
    v.y = r.ReadF32();
    v.z = r.ReadF32();
    v.w = r.ReadF32();
    return v;
}

SilhouetteTriangle ReadTriangle(ByteReader& r)
{
    SilhouetteTriangle t;
    for (uint32_t& v : t.vertices)
        v = r.ReadU32();
    t.unused = r.ReadU32();
    for (float& value : t.values)
        value = r.ReadF32();
    t.facing = r.ReadF32();
    return t;
}

SilhouetteEdge ReadSilhouetteEdge(ByteReader& r)
{
    SilhouetteEdge e;
    for (uint32_t& t : e.triangles)
        t = r.ReadU32();
    for (uint32_t& v : e.vertices)
        v = r.ReadU32();
    return e;
}

bool IndexesHold(const MeshSilhouetteData& d)
{
    const uint32_t vertexCount = d.vertices.GetCount();
    for (const SilhouetteTriangle& t : d.triangles)
        for (const uint32_t v : t.vertices)
            if (v >= vertexCount)
                return false;
    for (const SilhouetteEdge& e : d.edges)
        if (e.triangles[0] >= d.triangles.GetCount() || e.triangles[1] >= d.triangles.GetCount() ||
            e.vertices[0] >= vertexCount || e.vertices[1] >= vertexCount)
            return false;
    return true;
}

// Elements are copied as raw bytes, so T must be trivially copyable. An empty source sets the
// count to 0 and skips the copy.
template <class T>
void CopyList(DynArray_Z<T, 8>& target, const DynArray_Z<T, 8>& source)
{
    target.SetCount(source.GetCount(), false);
    if (source.GetCount() > 0)
        std::memcpy(static_cast<void*>(target.GetArray()), source.GetArray(), source.GetCount() * sizeof(T));
}

Vec3f PointOf(const SilhouetteVertex& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

bool MeshSilhouetteData::Read(ByteReader& cursor)
{
    // The lists go into a local object that replaces this one after the last check. IndexesHold
    // has to come last because it compares indexes with the counts of lists read before it.
    MeshSilhouetteData read;
    if (!ReadStreamArray(cursor, read.vertices, sizeof(SilhouetteVertex), ReadVertex) ||
        !ReadStreamArray(cursor, read.secondVertices, sizeof(SilhouetteVertex), ReadVertex) ||
        !ReadStreamArray(cursor, read.triangles, sizeof(SilhouetteTriangle), ReadTriangle) ||
        !ReadStreamArray(cursor, read.edges, sizeof(SilhouetteEdge), ReadSilhouetteEdge) || !IndexesHold(read))
        return false;
    *this = std::move(read);
    return true;
}

void MeshSilhouetteData::CopyFrom(const MeshSilhouetteData& source)
{
    CopyList(vertices, source.vertices);
    CopyList(secondVertices, source.secondVertices);
    CopyList(triangles, source.triangles);
    CopyList(edges, source.edges);
    for (SilhouetteTriangle& t : triangles)
        t.facing = 0.0f;
}

void MeshSilhouetteData::FindEdges(const Vec3f& direction, DynArray_Z<uint32_t, 8>& out, uint32_t capacity)
{
    for (SilhouetteTriangle& t : triangles) {
        const Vec3f a = PointOf(vertices[t.vertices[0]]);
        const Vec3f b = PointOf(vertices[t.vertices[1]]);
        const Vec3f c = PointOf(vertices[t.vertices[2]]);
        // The cross product is not normalised, so its size grows with the triangle's area; the
        // edge test uses the sign. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1): direction (0,0,1)
        // gives 1, (0,0,-1) gives -1.
        t.facing = Vec3f::Dot(direction, Vec3f::Cross(a - b, b - c));
    }
    for (uint32_t i = 0; i < edges.GetCount(); ++i) {
        const SilhouetteEdge& e = edges[i];
        // Facings 2 and -3 multiply to -6 and keep the edge. A facing of 0 gives a product of 0,
        // so a triangle parallel to the direction adds no edge.
        if (triangles[e.triangles[0]].facing * triangles[e.triangles[1]].facing >= 0.0f)
            continue;
        // Entries already in out count towards the capacity, as the list is not cleared here.
        if (out.GetCount() >= capacity)
            return;
        out.Add(i);
    }
}
