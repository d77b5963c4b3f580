#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Sphere.h"

#include <cstdint>

class ByteReader;
struct OrientedBox;

/// A point in units of 1/1024 (positions) or 1/4096 (damage offsets): three signed 16-bit values.
struct QuantizedPoint {
    int16_t x;
    int16_t y;
    int16_t z;

    Vec3f Scaled(float unit) const
    {
        return {static_cast<float>(x) * unit, static_cast<float>(y) * unit, static_cast<float>(z) * unit};
    }
};

static_assert(sizeof(QuantizedPoint) == 6);

/// The unit of the packed positions of meshes.
constexpr float kPackedPointUnit = 1.0f / 1024.0f;

/// A collision sphere of a mesh (its first element list): 24 bytes.
struct CollisionSphere {
    Sphere sphere;
    uint32_t mask;
    uint32_t id;
};

static_assert(sizeof(CollisionSphere) == 24);

/// A collision box of a mesh (its second element list): its frame in the mesh's space, 72 bytes.
struct CollisionBox {
    Mat4x4 frame;
    uint32_t mask;
    uint32_t id;
};

static_assert(sizeof(CollisionBox) == 72);

/// One stored sphere or box record, as meshes and level-of-detail objects keep them; the caller
/// checks the bytes left first.
CollisionSphere ReadCollisionSphere(ByteReader& r);
CollisionBox ReadCollisionBox(ByteReader& r);

/// A box record as an oriented box: the frame's rows are the axes scaled by the half extents,
/// its last row the centre.
void CollisionBoxToOriented(const CollisionBox& box, OrientedBox& out);

/// The shape-set walk of the objects that keep sphere and box lists: the next record from
/// cursor on whose mask has a bit of include and none of exclude; cursor moves past it. False
/// (cursor at the end) when there is none.
bool NextCollisionSphereOf(const DynArray_Z<CollisionSphere, 8>& list, uint32_t& cursor, uint32_t include,
                           uint32_t exclude, Sphere& out);
bool NextCollisionBoxOf(const DynArray_Z<CollisionBox, 8>& list, uint32_t& cursor, uint32_t include,
                        uint32_t exclude, OrientedBox& out);

/// A triangle of the collision tree: three packed points and a material index.
struct CollisionTriangle {
    uint16_t points[3];
    uint16_t material;
};

static_assert(sizeof(CollisionTriangle) == 8);

/// An edge of a mesh: a straight segment between two packed points, with its bounding sphere.
struct CollisionEdge {
    Sphere sphere;
    uint8_t flags;
    uint8_t carried[3];
    uint32_t mask;
    uint16_t pointA;            ///< word 12 of the record
    uint16_t pointB;            ///< word 13
    uint8_t tail[4];
};

static_assert(sizeof(CollisionEdge) == 32);

/// An 8-byte record of a mesh, held as stored.
struct MeshPair {
    uint32_t words[2];
};

/// A group of vertices bound to an animation key.
struct MeshVertexGroup {
    DynArray_Z<uint16_t, 32> indices;
    uint32_t animationKey = 0;
    uint32_t value = 0;
};
