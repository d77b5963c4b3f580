#pragma once

#include "engine/geometry/MeshRecords.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"
#include "engine/scene/HandleList.h"

#include <cstdint>
#include <vector>

class ByteReader;
struct ContactList;
struct EnvironmentTriangle;
struct RayHit;

/// A node of a mesh's box trees (collision tree, channel tree): 32 bytes stored. An inner node
/// stores its two children as 1-based node numbers in its child word (high half the first, low
/// half the second); a leaf has a child word of 0 and keeps its second word (first triangle in
/// the low half, triangle count in the high half). The stored words are kept; the reader adds
/// the children as 0-based indexes (links kept as indexes, never pointers).
struct CollisionNode {
    float min[3];
    uint32_t childWord;
    float max[3];
    uint32_t secondWord;
    int32_t firstChild;         ///< -1 for a leaf
    int32_t secondChild;

    bool IsLeaf() const { return childWord == 0; }
    uint32_t FirstTriangle() const { return secondWord & 0xFFFF; }
    uint32_t TriangleCount() const { return secondWord >> 16; }
};

using CollisionNodes = DynArray_Z<CollisionNode, 8>;

/// Reads a u32 count and that many 32-byte nodes into out, then links them. False, logged, out
/// as it was, on a short payload, a bad count, a child number that names no node, or a tree
/// that reaches a node twice (a node with two parents, or a child pointing back at the root),
/// which would make a walk loop.
bool CollisionTree_ReadNodes(ByteReader& cursor, CollisionNodes& out);
/// Turns every inner node's child word into the indexes of its children; false when a child
/// number names no node or the tree reaches a node twice.
bool CollisionTree_LinkNodes(CollisionNodes& nodes);

/// The node tests, one axis at a time and without intersecting the axes (a node the segment
/// misses may pass): an axis with direction 0 rejects when the origin lies outside the slab,
/// another when the slab lies wholly behind the origin or beyond the length.
bool RayHitsBoxSlabs(const CollisionNode& box, const Segment& segment);
/// The same on the box grown by 1.41422 times the sphere's radius.
bool SweptSphereHitsBoxSlabs(const CollisionNode& box, const Segment& sweep);
/// Squared distance from a point to the node's box (0 inside).
float BoxDistanceSq(const CollisionNode& box, const Vec3f& point);

/// What the walks read of a mesh: its tree, triangles, packed points and material handles (the
/// triangles' material numbers index them). All in the mesh's space.
struct CollisionTreeView {
    const CollisionNode* nodes = nullptr;
    uint32_t nodeCount = 0;
    const CollisionTriangle* triangles = nullptr;
    uint32_t triangleCount = 0;
    const QuantizedPoint* points = nullptr;
    uint32_t pointCount = 0;
    const HandleList* materials = nullptr;
};

/// The collision type mask of the triangles' material number i: the material's mask, or 7 (a
/// new material's) when the number names no material.
uint32_t CollisionMaterialMask(const HandleList* materials, uint32_t index);

/// The segment through the tree: each triangle of a passing leaf whose material mask shares a
/// bit with include and none with exclude is tested front-face first; the nearest hit goes into
/// hit (primitiveIndex the triangle) and its material mask into kind. True when a triangle was hit.
bool CollisionTree_CastSegment(const CollisionTreeView& tree, const Segment& segment, RayHit& hit, uint32_t& kind,
                               uint64_t include, uint64_t exclude);
/// The same for a sphere moving along the segment (its radius).
bool CollisionTree_SweepSphere(const CollisionTreeView& tree, const Segment& sweep, RayHit& hit, uint32_t& kind,
                               uint64_t include, uint64_t exclude);
/// AddSphereTriangleContact for every triangle of the leaves whose box the sphere reaches, kind
/// (material mask, 0).
void CollisionTree_CollectContacts(const CollisionTreeView& tree, const Sphere& sphere, ContactList& contacts,
                                   uint64_t include, uint64_t exclude);

/// Where the triangle collection keeps a leaf's world triangles between calls: the cache entry
/// of (owner, leaf), refilled when the stamp (the hash of the world matrix) changes.
struct CollisionTreePlacement {
    const void* owner = nullptr;
    Mat4x4 world = Mat4x4::Identity();
    uint32_t ownerKey = 0;      ///< written into every collected triangle
};

/// Appends the world triangles of the leaves that the sphere (local, in the mesh's space)
/// reaches and that CollideSphereTriangle accepts against the sphere in the world, whose
/// material passes the masks; a triangle's surface code is its material mask. Stops when this
/// call has appended limit triangles. Answers the number appended.
int32_t CollisionTree_CollectTriangles(const CollisionTreeView& tree, const CollisionTreePlacement& placement,
                                       const Sphere& local, const Sphere& world, int32_t limit, uint64_t include,
                                       uint64_t exclude, std::vector<EnvironmentTriangle>& out);

/// Builds a tree over the triangles: boxes around the packed points, split at the median of the
/// longest axis until a leaf holds at most leafSize triangles; each node's children are stored
/// after it. The triangles are reordered so that each leaf's are consecutive. An empty list
/// gives no node. False (nothing changed) when the result would not fit the 16-bit node numbers
/// and triangle ranges, or a triangle names a point that is not there.
bool CollisionTree_Build(const DynArray_Z<QuantizedPoint, 8>& points, DynArray_Z<CollisionTriangle, 8>& triangles,
                         CollisionNodes& out, uint32_t leafSize = 4);
