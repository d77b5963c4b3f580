#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"

#include <cstdint>

/// What the agents ask of an animated skeleton: how many bones it has and where a bone is in
/// the space of the object that carries it. The animation code derives its skeletons from this.
/// Main thread.
class SkeletonLink {
public:
    virtual ~SkeletonLink() = default;
    virtual int32_t GetBoneCount() const = 0;
    /// False when the bone index holds no bone.
    virtual bool HasBone(int32_t index) const = 0;
    virtual Mat4x4 GetBoneMatrix(int32_t index) const = 0;
    virtual Quat GetBoneRotation(int32_t index) const = 0;
};
