#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

/// One bone whose rotation the creature code overrides for a frame: the rotation it had before,
/// and the bone's rotation and bind rotation as the creature's animation player keeps them.
struct BoneOverride {
    uint8_t active = 0;
    int32_t boneIndex = 0;
    /// The bone's rotation, written by the override and restored by the next update.
    Quat* rotation = nullptr;
    /// The bone's bind-pose rotation (the identity when the skeleton has none).
    Quat bind;
    Quat saved;
};

/// Lets the creature code override a bone's rotation for one frame (the head's turn): each
/// update writes the saved rotations of the overridden bones back. Made by the creature agents
/// that use one (Creatures_G::HasBoneManip); update group 4; main thread.
class CreaturesBoneManip : public Manipulator_Z {
public:
    /// The bone a head turn moves.
    static constexpr int32_t kHeadBone = 61;

    ~CreaturesBoneManip() override;
    /// Joins update group 4.
    void Init() override;
    /// Restores every bone overridden since the last update.
    void Update(float dt) override;

    /// Appends a record for the bone of that index of the owner's skeleton; nothing when the
    /// skeleton has no such bone.
    void AddBone(int32_t boneIndex);
    /// Appends a record over a bone's rotation and bind rotation.
    void AddBoneRecord(int32_t boneIndex, Quat* rotation, const Quat& bind);
    /// Turns the head bone by q, weighted by w (0 leaves it, 1 turns it fully), for this frame.
    void TurnHead(const Quat& q, float w);
    /// Whether a record for the bone of that index is kept.
    bool HasBone(int32_t boneIndex) const;
    /// Restores the overridden bones and forgets every record (the bones belong to the owner's
    /// animation player, which goes when the owner leaves its world).
    void ReleaseBones();

    /// The creature whose bones it moves.
    Handle_Z ownerAgent;
    DynArray_Z<BoneOverride, 8> bones;
};
