/*
 * Moves one bone tip through a sub-step and turns its new place into the bone's local rotation.
 * Solve adds up gravity, wind, springs, drag and emitter forces as accelerations, integrates them
 * and ends in OrientBone. It relies on the reference frame, animated target, owner velocity and
 * owner matrix that Update sets beforehand, and tip positions are in that reference frame rather
 * than in the world.
 */
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/DynamicAnim2_Z.h"
#include "engine/maths/ScalarMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDynGravity = 9.81f;
constexpr float kDynRestSpring = 2000.0f;
constexpr float kDynPoseSpring = 200.0f;
constexpr float kDynDrag = 50.0f;
constexpr float kDynOwnerDrag = 100.0f;
constexpr float kDynGustRate = 0.10504226f;

float DynFraction(float x)
{
    // floor rather than truncation keeps the phase continuous below zero: -0.25 gives 0.75.
    return x - std::floor(x);
}

/// The drag of a relative velocity, bounded by 100 lengths per second.
Vec3f DynDrag(const Vec3f& v, float factor, float length)
{
    const float speed = v.Length();
    if (speed <= 0.001f)
        return Vec3f();
    // Proportional to the velocity up to the bound, constant in size beyond it: for a length of
    // 0.1, a speed of 30 is braked like one of 10.
    return v * (factor * std::min(100.0f * length, speed) / speed);
}

Quat DynWorldRotation(const BoneNode_Z* bone)
{
    return bone ? bone->worldQuat : Quat();
}

} // namespace

Vec3f DynamicAnim2_Z::ExternalForce(const Vec3f& p) const
{
    Vec3f force;
    for (int32_t i = 0; i < coneCount; ++i) {
        const ConeEmitter& cone = cones[i];
        const Vec3f v = cone.position - p;
        const float d = v.Length();
        if (d <= 1e-6f || d >= cone.startDistance + cone.fullDistance)
            continue;
        const float c = Vec3f::Dot(v * (1.0f / d), cone.direction);
        if (c <= cone.cosOuter)
            continue;
        float m = 1.0f;
        if (d > cone.startDistance && cone.fullDistance - cone.startDistance > 1e-6f)
            m = (d - cone.startDistance) / (cone.fullDistance - cone.startDistance);
        // Fades linearly in the cosine between the two edges: with cosInner 0.9 and cosOuter 0.7,
        // 0.8 gives half. The difference test avoids dividing by zero when both edges coincide.
        if (c < cone.cosInner && cone.cosInner - cone.cosOuter > 1e-6f)
            m *= (c - cone.cosOuter) / (cone.cosInner - cone.cosOuter);
        force += v * (1.0f / d) * (m * cone.strength);
    }
    for (int32_t i = 0; i < sphereCount; ++i) {
        const SphereEmitter& sphere = spheres[i];
        const Vec3f v = p - sphere.centre;
        const float d = v.Length();
        if (d > 1e-6f && d < sphere.radius)
            force += v * (1.0f / d) * (2.0f * sphere.strength / sphere.radius * (sphere.radius - d));
    }
    return force;
}

void DynamicAnim2_Z::Solve(DynBone& record, float h)
{
    BoneNode_Z& bone = *record.bone;
    const Quat parentRotation = DynWorldRotation(record.parentBone);
    if (record.staticRotation) {
        // Cancels the parent's rotation so that the bone keeps a fixed orientation in the world;
        // no spring is run for it.
        bone.localRotation = parentRotation.Conjugate();
        return;
    }
    const Mat4x4 boneWorld = bone.WorldMatrix();
    const Vec3f boneWorldPosition = boneWorld.Translation();
    record.restTarget = Mat4x4::TransformPoint(boneWorldPosition + Quat::RotateVector(parentRotation, record.rotatedOffset),
                                               record.reference);
    Vec3f force(0.0f, -kDynGravity, 0.0f);
    if (record.windPower > 0.0f) {
        // The first term swings between 0 and 1 and the second between -0.5 and 0.5, so the gust
        // can briefly turn against the wind. The tip's position shifts the phase, which keeps
        // separate bones from swaying in step.
        const float gust = (SinF(2.0f * kPiF * DynFraction(kDynGustRate * totalTime)) + 1.0f) / 2.0f +
                           0.5f * SinF(2.0f * kPiF *
                                       DynFraction((4.0f * totalTime + record.position.x + record.position.z) / (2.0f * kPiF)));
        force += wind * (record.windPower * gust);
    }
    force += (record.restTarget - record.position) * (kDynRestSpring * record.tension);
    // Emitters are tested against the animated tip under the full owner matrix, because
    // record.position lies in the scaled frame.
    const Vec3f p = Mat4x4::TransformPoint(Mat4x4::TransformPoint(record.restOffset, boneWorld), ownerMatrix);
    force += ExternalForce(p) * record.externalPower;
    // The same quarter ratio as in the reference frame's translation, so that the drag sees the
    // tip's speed relative to that frame.
    const Vec3f ownerShare = ownerVelocity * (record.mvRatio / 4.0f);
    force -= DynDrag(record.velocity - ownerShare, kDynDrag * record.viscosity, record.length);
    force -= DynDrag(ownerShare, kDynOwnerDrag * record.viscosity, record.length);
    force += (record.animatedTarget - record.position) * (kDynPoseSpring * record.poseSpring);
    if (record.lengthSpring > 0.001f) {
        const Vec3f anchor = record.parentRecord >= 0 ? records[static_cast<size_t>(record.parentRecord)].position
                                                      : Mat4x4::TransformPoint(boneWorldPosition, record.reference);
        const Vec3f arm = record.position - anchor;
        const float reach = arm.Length();
        if (reach > 1e-6f)
            force += (anchor + arm * (record.length / reach) - record.position) * (kDynRestSpring * record.lengthSpring);
    }
    record.previousPosition = record.position;
    record.previousVelocity = record.velocity;
    // Velocity first, then position from the new velocity; the other order would feed energy into
    // the stiff springs and make them swing wider.
    record.velocity += force * h;
    record.position += record.velocity * h;
    if (record.groundContact) {
        const float s = record.mvRatio / 4.0f;
        const Vec3f& n = collisionNormal;
        const float b = s != 0.0f ? Vec3f::Dot(n, record.position) / s : 0.0f;
        const float np = Vec3f::Dot(n, previousPosition);
        // For a non-zero s this comes down to s * np + groundOffset minus the tip's height along
        // the normal. With s 0.25, np 4 and offset 0.02, the tip is kept at 1.02 or higher.
        // previousPosition is the owner's, as stored by Update, not the record's.
        const float depth = (np + record.groundOffset) - ((s - 1.0f) * (b - np) + b);
        if (depth > 0.0f)
            record.position += n * depth;
    }
    OrientBone(record);
}

void DynamicAnim2_Z::OrientBone(DynBone& record)
{
    BoneNode_Z& bone = *record.bone;
    const Vec3f anchor = Mat4x4::TransformPoint(bone.WorldMatrix().Translation(), record.reference);
    const Vec3f d = Quat::InvRotateVector(DynWorldRotation(record.parentBone),
                                          Quat::RotateVector(ownerRotation, record.position - anchor));
    const float length = d.Length();
    // When the tip sits on its anchor or points exactly opposite to the bind direction there is no
    // usable axis, and the last result is kept.
    if (length >= 0.0001f) {
        Vec3f half = d * (1.0f / length) + record.bindDirection;
        const float halfLength = half.Length();
        if (halfLength >= 0.0001f) {
            half = half * (1.0f / halfLength);
            // Crossing with the half-way direction gives the axis already scaled by the sine of
            // half the angle, as a quaternion wants it: a 90 degree swing gives length 0.707 and w
            // 0.707. w is taken after the filters so that the swing stays of unit length.
            Vec3f axis = Vec3f::Cross(record.bindDirection, half);
            axis = {axis.x * record.filter[0], axis.y * record.filter[1], axis.z * record.filter[2]};
            const float t = 1.0f - axis.LengthSq();
            if (t > 0.0f && t < 1.0f) {
                const float w = SqrtF(t);
                const float norm = axis.LengthSq() + w * w;
                Quat swing = (norm < 0.99f || norm > 1.01f) ? record.restRotation : Quat(axis.x, axis.y, axis.z, w);
                Quat result = Quat::Mul(swing, record.bindRotation);
                result.Normalize();
                record.resultRotation = result;
            }
        }
    }
    bone.localRotation = record.resultRotation;
    // The local rotation has just changed, so the bone's world transform can no longer count as
    // ready.
    bone.flags &= ~BoneNode_Z::kFlagWorldReady;
}
