#pragma once

#include "engine/anim/RigLibrary.h"

class GameObj_Z;
class Node_Z;

/// The vehicle's entry in the loaded game object libraries, where its rig finds the meshes and
/// lights that its skeleton's rig lines name: the entry named as the rig node's object (the body
/// node's level-of-detail object, "VEH_BODY_..."). Without such an entry it holds nothing. Clones
/// are world-owned nodes outside every tree, given the rig node's owner and placed by the rig.
/// Materials the entry lacks come from the vehicle's livery library when one is given (the
/// material library of "CHARACTERS\LIVERY_LIBS\<model>"). Lives for one rig set-up or livery
/// query; main thread.
class VehicleRigLibrary : public RigLibrary {
public:
    explicit VehicleRigLibrary(const Node_Z* rigNode, Handle_Z liveryLibrary = Handle_Z());

    bool HasObject(NameKey_Z key, uint16_t type) const override;
    Node_Z* CloneObjectNode(NameKey_Z key, Node_Z* rigNode) override;
    Node_Z* CloneLightNode(NameKey_Z key, Node_Z* rigNode) override;
    Handle_Z FindMaterial(NameKey_Z key) const override;
    bool Found() const { return library != nullptr; }

private:
    /// The entry's object of that key and type (0: any), or a null handle.
    Handle_Z Find(NameKey_Z key, uint16_t type) const;

    const GameObj_Z* library = nullptr;
    Handle_Z liveries;
    int32_t entry = -1;
};
