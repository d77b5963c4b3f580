/*
 * Bends a pilot's arms and legs so that hands and feet reach the vehicle's markers, one limb per
 * call. SolvePilotLimb finds the limb's bones, solves a joint chain toward the marker in the
 * figure's own space, then damps the bones from the rotations applied last frame toward the solved
 * ones. PilotLimbState carries those rotations, the last effector position and the release clock
 * between frames, so each limb needs a state of its own. The skeleton must hold the frame's
 * animated pose before the call.
 */
#include "game/vehicles/PilotLimbs.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/Skel_Z.h"
#include "game/vehicles/IKChain.h"

#include <algorithm>

namespace {

// In the mover's limb order: right hand, left hand, right foot, left foot.
const PilotLimbBones kPilotLimbTable[kPilotLimbCount] = {
    {"IK_RIGHTHAND", PilotBone::kRightHand, PilotBone::kRightForearm, PilotBone::kRightUpperArm,
     PilotBone::kRightClavicle},
    {"IK_LEFTHAND", PilotBone::kLeftHand, PilotBone::kLeftForearm, PilotBone::kLeftUpperArm, PilotBone::kLeftClavicle},
    {"IK_RIGHTFOOT", PilotBone::kRightFoot, PilotBone::kRightLeg, PilotBone::kRightThigh, -1},
    {"IK_LEFTFOOT", PilotBone::kLeftFoot, PilotBone::kLeftLeg, PilotBone::kLeftThigh, -1},
};

/// The limb's three bones: effector, middle joint, upper joint.
struct PilotLimbJoints {
    // The same order as PilotLimbState::applied and the rate arrays; the accessors below need a
    // successful PilotLimbFindJoints first.
    BoneNode_Z* bones[3] = {};
    BoneNode_Z& E() const { return *bones[0]; }
    BoneNode_Z& M() const { return *bones[1]; }
    BoneNode_Z& U() const { return *bones[2]; }
};

bool PilotLimbFindJoints(const Skel_Z& skeleton, const PilotLimbBones& limb, PilotLimbJoints& out)
{
    // The slot count must exceed the highest id: the right foot (32, 31, 64) needs 65 slots. A
    // further id of -1 leaves the maximum alone.
    const int32_t highest = std::max({limb.effector, limb.middle, limb.upper, limb.further});
    if (static_cast<int32_t>(skeleton.GetSlotCount()) <= highest)
        return false;
    // The further bone is tested for existence and not handed out.
    if (limb.further >= 0 && skeleton.GetBoneBySlot(limb.further) == nullptr)
        return false;
    const int32_t ids[3] = {limb.effector, limb.middle, limb.upper};
    for (int i = 0; i < 3; ++i)
        if ((out.bones[i] = skeleton.GetBoneBySlot(ids[i])) == nullptr)
            return false;
    return true;
}

Vec3f PilotLimbModelPosition(BoneNode_Z& bone)
{
    return bone.WorldMatrix().Translation();
}

void PilotLimbCapture(PilotLimbState& state, const PilotLimbJoints& joints)
{
    for (int i = 0; i < 3; ++i)
        state.applied[i] = joints.bones[i]->localRotation;
}

/// Each applied rotation turned toward its bone's current local rotation at its rate.
void PilotLimbDamp(PilotLimbState& state, const PilotLimbJoints& joints, const float (&rates)[3], float dt)
{
    for (int i = 0; i < 3; ++i)
        state.applied[i] = Quat::SlerpClamped(joints.bones[i]->localRotation, state.applied[i], rates[i], dt);
}

void PilotLimbApply(PilotLimbState& state, const PilotLimbJoints& joints)
{
    for (int i = 0; i < 3; ++i) {
        // The result is fed into the next frame's damping, so length errors would pile up without
        // this.
        state.applied[i].Normalize();
        joints.bones[i]->localRotation = state.applied[i];
    }
    // The upper joint's subtree holds the other two.
    BoneNode_Z::UpdateWorldTree(joints.U(), false);
    // Read after the tree update, since the effector moves with the two joints above it.
    state.storedPosition = PilotLimbModelPosition(joints.E());
}

} // namespace

bool RegisterPilotBoneNames(AnimationManager_Z& animations)
{
    bool inPlace = true;
    int32_t expected = PilotBone::kSpine;
    // The lookup stands left of &&, so the remaining names are still entered after one has missed
    // its id.
    for (const char* name : kPilotBoneNames)
        inPlace = animations.FindOrAddBoneName(NameKeyOf(name)) == expected++ && inPlace;
    return inPlace;
}

const PilotLimbBones& GetPilotLimbBones(PilotLimb limb)
{
    return kPilotLimbTable[static_cast<int32_t>(limb)];
}

void SolvePilotLimb(PilotLimb limb, PilotLimbState& state, const PilotFigureFrame& figure, PilotMarkerSource& markers,
                    float dt)
{
    const PilotLimbBones& bones = GetPilotLimbBones(limb);
    PilotLimbJoints joints;
    if (figure.skeleton == nullptr || !PilotLimbFindJoints(*figure.skeleton, bones, joints))
        return;
    const bool hand = limb == PilotLimb::RightHand || limb == PilotLimb::LeftHand;
    const float followRates[3] = {hand ? 1.4f : 1.3f, 1.4f, 1.4f};

    // While released, the limb eases from its last IK pose to the animation.
    if ((joints.U().flags & kPilotLimbReleasedFlag) != 0) {
        state.firstFrame = 1;
        // The clock is tested before it grows: at a dt of 0.125 s four frames blend and the fifth,
        // at 0.5, leaves the animation alone.
        if (state.active == 0 || state.clock >= kPilotLimbBlendBack) {
            state.active = 0;
            return;
        }
        state.clock += dt;
        // The effector still has its animated position here, so the blend ends early once the two
        // poses nearly meet.
        if ((PilotLimbModelPosition(joints.E()) - state.storedPosition).Length() <= 0.025f) {
            state.active = 0;
            PilotLimbCapture(state, joints);
            return;
        }
        PilotLimbDamp(state, joints, followRates, dt);
        PilotLimbApply(state, joints);
        return;
    }

    // Restarted on each IK frame, so a release has the full blend time ahead of it.
    state.clock = 0.0f;
    state.active = 1;
    const auto captureFirstFrame = [&] {
        if (state.firstFrame == 0)
            return;
        state.firstFrame = 0;
        PilotLimbCapture(state, joints);
        state.storedPosition = PilotLimbModelPosition(joints.E());
    };
    // The hands start from the animated pose even in a frame without a marker; the feet only
    // once they reach for one.
    if (hand)
        captureFirstFrame();
    Vec3f markerPosition;
    Quat markerRotation;
    if (!markers.FindMarker(NameKeyOf(bones.marker), markerPosition, markerRotation))
        return;
    // Bone positions are relative to the figure, so the marker must be too: with an unrotated
    // figure at (10, 0, 0), a marker at (10, 1, 0) gives (0, 1, 0).
    const Vec3f target = Quat::InvRotateVector(figure.rotation, markerPosition - figure.position);
    if (!hand)
        captureFirstFrame();

    // The joint bends about the axis it is already turned around. A nearly unturned joint has no
    // usable axis and would divide by almost zero, so it takes Y.
    Vec3f a = Quat::ToRotationVector(joints.M().localRotation);
    if (a.Length() < 0.001f)
        a = Vec3f(0.0f, 1.0f, 0.0f);
    else
        a = a * (1.0f / a.Length());
    // The same axis carried from the middle joint's space into the upper joint's, so that both
    // bend in one plane.
    const Vec3f b =
        Quat::InvRotateVector(joints.U().worldQuat, Quat::RotateVector(joints.M().worldQuat, a));

    IKChain chain;
    chain.top = &joints.U();
    const Vec3f z(0.0f, 0.0f, 1.0f);
    switch (limb) {
    case PilotLimb::RightHand:
        chain.AddJoint(&joints.M(), &joints.M(), a, true, 0.1f, 3.0f);
        chain.AddJoint(&joints.U(), &joints.U(), b, true, -10.0f, 0.0f);
        break;
    case PilotLimb::LeftHand:
        chain.AddJoint(&joints.M(), &joints.M(), a, true, 0.1f, 3.0f);
        chain.AddJoint(&joints.U(), &joints.U(), b);
        break;
    case PilotLimb::RightFoot:
    case PilotLimb::LeftFoot:
        chain.AddJoint(&joints.M(), &joints.M(), a);
        chain.AddJoint(&joints.U(), &joints.U(), b);
        break;
    }
    // A second axis on the upper joint lets the limb swing out of the bending plane.
    chain.AddJoint(&joints.U(), &joints.U(), z);
    if (chain.count == IKChain::kMaxJoints)
        chain.Solve(joints.E(), target);

    const float threshold = hand ? 0.05f : 0.025f;
    // storedPosition is not refreshed in the close case, so slow drift adds up: a hand whose
    // solved position moves 0.02 a frame passes 0.05 on the third frame and is damped again.
    if ((PilotLimbModelPosition(joints.E()) - state.storedPosition).Length() > threshold) {
        const float solvedRates[3] = {hand ? 1.6f : 1.3f, hand ? 1.6f : 1.4f, hand ? 1.6f : 1.4f};
        PilotLimbDamp(state, joints, solvedRates, dt);
        PilotLimbApply(state, joints);
    } else {
        // Close enough: the solved pose stays in the bones as it is.
        PilotLimbCapture(state, joints);
        if (!hand)
            return;
    }
    if (!hand)
        return;
    // The hand turns so that the figure, the forearm and the hand compose to the marker's rotation.
    BoneNode_Z& e = joints.E();
    const Quat parentRotation = e.parent != nullptr ? e.parent->worldQuat : Quat();
    // Solved from figure × parent × local = marker. applied[0] was stored before this turn and
    // does not contain it.
    e.localRotation = Quat::Mul(Quat::Mul(parentRotation.Conjugate(), figure.rotation.Conjugate()), markerRotation);
    BoneNode_Z::UpdateWorldTree(e, false);
}
