#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Sphere.h"
#include "engine/collision/OrientedBox.h"
#include "engine/collision/RayHit.h"

#include <cstdint>
#include <vector>

/// One box of a collision volume: the transform that carries the unit cube (edges of length 1,
/// centred on the origin) into the volume's object space, and its inverse. 128 bytes.
struct VolumeBox {
    Mat4x4 transform;
    Mat4x4 inverse;
};

static_assert(sizeof(VolumeBox) == 128);

/// The stored part of a collision volume: its boxes, the enter and leave message keys (0: the
/// defaults), the name keys of the twelve objects and the twelve numbers it hands to its
/// trigger-volume agent, the name keys of the node and material animations it starts, the id
/// word and the start delay. Main thread.
struct CollisionVolData {
    static constexpr int32_t kParameterCount = 12;
    static constexpr size_t kFixedBytes = 124;

    std::vector<VolumeBox> boxes;
    uint32_t enterKey = 0;
    uint32_t leaveKey = 0;
    uint32_t referenceKeys[kParameterCount] = {};
    float values[kParameterCount] = {};
    std::vector<uint32_t> nodeAnimKeys;
    std::vector<uint32_t> materialAnimKeys;
    /// The name key of the agent class that the volume's node gets; 0: the plain trigger volume.
    uint32_t idWord = 0;
    float startDelay = 0.0f;
};

/// Reads a volume payload at the cursor and advances past it. Each count is checked against
/// the bytes left before anything is taken; on bad data the reason is logged (">?"), false is
/// returned and out is unchanged.
bool ReadCollisionVolPayload(ByteReader& cursor, CollisionVolData& out);

/// Box index's world box under the world matrix: the unit cube carried by the box transform
/// then by world, with per-axis scales. Returns the product of the three half extents.
float VolumeBoxWorld(const CollisionVolData& volume, int32_t index, const Mat4x4& world, OrientedBox& out);

/// The first box (in stored order) that the sphere touches, its contact in hit; -1 for none
/// (and always for a volume without boxes).
int32_t FirstTouchedVolumeBox(const CollisionVolData& volume, const Mat4x4& world, const Sphere& sphere, RayHit& hit);
