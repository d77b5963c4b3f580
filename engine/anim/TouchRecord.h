#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Sphere.h"

#include <cstdint>
#include <vector>

/// One sphere of a touch sphere set (28 bytes): a sphere in its node's space, a value of the
/// set's owner, the owning bone's flag word (bit 7 switches the sphere off, bit 5 is its side
/// bit) and the bone's id.
struct TouchSphere {
    static constexpr uint32_t kDisabled = 0x80;
    static constexpr uint32_t kSide = 0x20;

    Sphere sphere;
    uint32_t value = 0;
    uint32_t boneFlags = 0;
    uint32_t bone = 0;
};

static_assert(sizeof(TouchSphere) == 28);

using TouchSphereSet = std::vector<TouchSphere>;

/// A touch between two watched nodes' spheres, kept in one node's chain: the two sphere
/// numbers (this node's first), this node's side bit, the two values, the two sets, the other
/// node's first bone, this node's agent and the index of the next record of the same node's
/// chain (-1 at its end).
struct TouchRecord {
    int32_t sphere = 0;
    int32_t otherSphere = 0;
    uint32_t side = 0;
    uint32_t value = 0;
    uint32_t otherValue = 0;
    const TouchSphereSet* set = nullptr;
    const TouchSphereSet* otherSet = nullptr;
    uint32_t otherBone = 0;
    Handle_Z agent;
    Handle_Z node;
    int32_t next = -1;
};
