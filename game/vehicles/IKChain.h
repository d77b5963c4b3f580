#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

class BoneNode_Z;

/// A chain of at most three hinge joints that turns an effector bone toward a target by damped
/// least squares over the joints' axes. A stack record of fixed size: solving allocates nothing
/// and stops after kMaxPasses passes. Positions are in the skeleton's model space; main thread.
struct IKChain {
    static constexpr int32_t kMaxJoints = 3;
    static constexpr int32_t kMaxPasses = 15;
    /// The squared distance under which the effector counts as on its target (0.005).
    static constexpr float kReachedSq = 2.5e-5f;

    BoneNode_Z* joints[kMaxJoints] = {};
    /// The bone in whose model rotation each joint's axis is given.
    BoneNode_Z* frames[kMaxJoints] = {};
    Vec3f axes[kMaxJoints];
    uint8_t clamped[kMaxJoints] = {};
    int32_t count = 0;
    /// The bone whose subtree is recomputed after each pass.
    BoneNode_Z* top = nullptr;
    uint8_t limited[kMaxJoints] = {};
    float lower[kMaxJoints] = {};
    float upper[kMaxJoints] = {};

    /// Appends a joint; a fourth one is ignored.
    void AddJoint(BoneNode_Z* node, BoneNode_Z* frame, const Vec3f& axis, bool isLimited = false, float lowerLimit = 0.0f,
                  float upperLimit = 0.0f);
    /// Up to kMaxPasses passes moving the effector toward target; false, no bone touched, when
    /// it is within 0.005 already. A limited joint that reaches a limit is held there for the
    /// rest of the solve.
    bool Solve(BoneNode_Z& effector, const Vec3f& target);
};
