/*
 * Turns the joints of a chain until the effector bone lies on a target point, in passes that each
 * treat the chain as linear. A pass gathers one column per joint, solves for the joint steps,
 * scales them and applies them to the local rotations, then refreshes the world poses that the
 * next pass reads. AddJoint has to fill the chain beforehand, and top has to be set for that
 * refresh to run. Limits reached are remembered in clamped for the length of one Solve.
 */
#include "game/vehicles/IKChain.h"

#include "engine/anim/BoneNode_Z.h"
#include "engine/maths/Quat.h"

#include <algorithm>
#include <cmath>

namespace {

Vec3f IkChainModelPosition(BoneNode_Z& bone)
{
    return bone.WorldMatrix().Translation();
}

/// y = (J Jᵀ)⁻¹ e for the 3 × 3 symmetric J Jᵀ; false when its determinant is exactly 0.
bool IkChainSolveNormal(const Vec3f (&columns)[IKChain::kMaxJoints], const Vec3f& e, Vec3f& y)
{
    // The matrix is the sum of c cᵀ over the columns, so a zero column adds nothing.
    float m[3][3] = {};
    for (const Vec3f& c : columns) {
        const float v[3] = {c.x, c.y, c.z};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                m[r][k] += v[r] * v[k];
    }
    const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                      m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                      m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // Columns that span fewer than three dimensions make the matrix singular; y then stays unset
    // and the caller uses e instead.
    if (det == 0.0f)
        return false;
    const float inv = 1.0f / det;
    const float a[3][3] = {
        {(m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv,
         (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv},
        {(m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv,
         (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv},
        {(m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv,
         (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv},
    };
    y = Vec3f(a[0][0] * e.x + a[0][1] * e.y + a[0][2] * e.z, a[1][0] * e.x + a[1][1] * e.y + a[1][2] * e.z,
              a[2][0] * e.x + a[2][1] * e.y + a[2][2] * e.z);
    return true;
}

} // namespace

void IKChain::AddJoint(BoneNode_Z* node, BoneNode_Z* frame, const Vec3f& axis, bool isLimited, float lowerLimit,
                       float upperLimit)
{
    if (count >= kMaxJoints)
        return;
    joints[count] = node;
    frames[count] = frame;
    axes[count] = axis;
    clamped[count] = 0;
    limited[count] = isLimited ? 1 : 0;
    lower[count] = lowerLimit;
    upper[count] = upperLimit;
    ++count;
}

bool IKChain::Solve(BoneNode_Z& effector, const Vec3f& target)
{
    for (uint8_t& c : clamped)
        c = 0;
    Vec3f e = target - IkChainModelPosition(effector);
    if (e.LengthSq() <= kReachedSq)
        return false;
    for (int32_t pass = 1; pass <= kMaxPasses; ++pass) {
        Vec3f columns[kMaxJoints];
        Vec3f worldAxes[kMaxJoints];
        const Vec3f end = IkChainModelPosition(effector);
        for (int32_t j = 0; j < count; ++j) {
            worldAxes[j] = Quat::RotateVector(frames[j]->worldQuat, axes[j]);
            // Axis × arm is the effector's movement per radian about this axis. A held joint is
            // left out.
            if (clamped[j] == 0)
                columns[j] = Vec3f::Cross(worldAxes[j], end - IkChainModelPosition(*joints[j]));
        }
        float step[kMaxJoints] = {};
        Vec3f y;
        const bool regular = IkChainSolveNormal(columns, e, y);
        for (int32_t j = 0; j < count; ++j) {
            // Jᵀ y is the smallest joint change that covers e; without a solution Jᵀ e still
            // points toward the target. atan keeps each step within ±π/2.
            step[j] = clamped[j] != 0 ? 0.0f : std::atan(Vec3f::Dot(columns[j], regular ? y : e));
        }
        // The step shrinks after the fourth pass so that the last passes settle instead of
        // overshooting.
        const float limit = 0.25f / std::max(1.0f, static_cast<float>(pass - 3));
        float largest = 0.0f;
        for (int32_t j = 0; j < count; ++j)
            largest = std::max(largest, std::fabs(step[j]));
        // One factor for all joints keeps their proportions: in pass 5 the limit is 0.25 / 2 =
        // 0.125, so steps of 0.5 and 0.1 become 0.125 and 0.025.
        if (largest > limit)
            for (float& s : step)
                s *= limit / largest;
        for (int32_t j = 0; j < count; ++j) {
            BoneNode_Z& joint = *joints[j];
            const Quat before = joint.localRotation;
            // The turn is multiplied on the right of the local rotation, so its axis has to be in
            // the joint's own frame.
            const Vec3f ownAxis = Quat::InvRotateVector(joint.worldQuat, worldAxes[j]);
            Quat turned = Quat::Mul(before, Quat::FromAxisAngle(ownAxis, step[j]));
            if (limited[j] != 0 && clamped[j] == 0) {
                const float s = Vec3f::Dot(turned.Axis(), axes[j]);
                float correction = 0.0f;
                bool applies = true;
                if (s < lower[j])
                    correction = lower[j] - s;
                else if (s > upper[j])
                    correction = upper[j] - s;
                else
                    applies = false;
                if (applies) {
                    // Later passes give this joint a zero step and skip its limit test.
                    clamped[j] = 1;
                    if (correction != 0.0f)
                        turned = Quat::Mul(before, Quat::FromAxisAngle(axes[j], correction));
                }
            }
            turned.Normalize();
            joint.localRotation = turned;
        }
        // Runs after the loop, so all joints of a pass turn from the same world pose.
        if (top != nullptr)
            BoneNode_Z::UpdateWorldTree(*top, false);
        e = target - IkChainModelPosition(effector);
        if (e.LengthSq() <= kReachedSq)
            return true;
    }
    // True says that passes ran, even if the effector is still short of the target.
    return true;
}
