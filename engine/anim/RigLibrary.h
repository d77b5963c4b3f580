#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

class Node_Z;

/// Where a vehicle's rig finds the meshes and lights its lines name: the vehicle's entry in the
/// game object libraries, which lives with the world above this layer and hands itself in here.
class RigLibrary {
public:
    static constexpr uint16_t kAnyType = 0;
    static constexpr uint16_t kOmniLightType = 16;

    virtual ~RigLibrary() = default;
    /// Whether the entry holds an object of that name key and type (kAnyType: any).
    virtual bool HasObject(NameKey_Z key, uint16_t type) const = 0;
    /// A world-owned clone of the node hierarchy of the entry's object of that key, given the
    /// rig node's owner object and updated; null when there is no such object.
    virtual Node_Z* CloneObjectNode(NameKey_Z key, Node_Z* rigNode) = 0;
    /// For a headlight: a world-owned clone of the node hierarchy of the entry's omni light of
    /// that key, carrying its own copy of the light object (flags bit 31 set); null when the entry
    /// has no such light.
    virtual Node_Z* CloneLightNode(NameKey_Z key, Node_Z* rigNode) = 0;
    /// The entry's material of that name key (the vehicle's liveries); null when it has none.
    virtual Handle_Z FindMaterial(NameKey_Z) const { return Handle_Z(); }
};
