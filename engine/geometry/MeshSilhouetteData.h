#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class ByteReader;

/// A point of a mesh's silhouette: x, y, z and a fourth value held as stored.
struct SilhouetteVertex {
    float x;
    float y;
    float z;
    float w;
};
static_assert(sizeof(SilhouetteVertex) == 16);

/// A triangle of the silhouette: its three vertices (indexes into the vertex list), a word no
/// operation reads, three values held as stored and the facing value of the last edge search.
struct SilhouetteTriangle {
    uint32_t vertices[3];
    uint32_t unused;
    float values[3];
    float facing;
};
static_assert(sizeof(SilhouetteTriangle) == 32);

/// An edge shared by two triangles: the two triangles, then its two vertices (indexes).
struct SilhouetteEdge {
    uint32_t triangles[2];
    uint32_t vertices[2];
};
static_assert(sizeof(SilhouetteEdge) == 16);

/// The silhouette lists of a mesh's data, from which shadow volumes find their outline edges.
/// Elements refer to each other by index where the stored form keeps element numbers. Main thread.
struct MeshSilhouetteData {
    DynArray_Z<SilhouetteVertex, 8> vertices;
    DynArray_Z<SilhouetteTriangle, 8> triangles;
    DynArray_Z<SilhouetteEdge, 8> edges;
    DynArray_Z<SilhouetteVertex, 8> secondVertices;     ///< held as stored

    /// Reads the lists in their stored order (vertices, second vertices, triangles, edges). False
    /// when a count runs past the bytes or an index names no element; out is then unchanged.
    bool Read(ByteReader& cursor);
    /// Copies every list; the copy's facing values start at 0.
    void CopyFrom(const MeshSilhouetteData& source);
    /// Each triangle's facing becomes the direction's dot product with (first - second) x
    /// (second - third); then the edges whose two triangles face opposite ways are appended, in
    /// order, until out holds capacity entries (the walk ends at the first edge that finds no room).
    void FindEdges(const Vec3f& direction, DynArray_Z<uint32_t, 8>& out, uint32_t capacity);
};
