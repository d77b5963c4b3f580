#include "game/vehicles/IT_PilotMove.h"

#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/vehicles/IT_DynPilotMove_G.h"
#include "game/vehicles/IT_DynPilot_G.h"
#include "game/vehicles/IT_Pilot.h"
#include "game/vehicles/VehicleServices.h"

#include <algorithm>

namespace {

enum RagdollSlot : int32_t {
    kRagdollHips, kRagdollRightKnee, kRagdollLeftKnee, kRagdollRightElbow, kRagdollLeftElbow,
    kRagdollChest, kRagdollRightFoot, kRagdollLeftFoot, kRagdollRightHand, kRagdollLeftHand,
};

struct RagdollBodySpec {
    int32_t bone;
    float mass;
};
// In slot order.
constexpr RagdollBodySpec kRagdollBodySpecs[IT_PilotMove::kRagdollBodies] = {
    {PilotBone::kHips, 4000.0f},        {PilotBone::kRightLeg, 500.0f},  {PilotBone::kLeftLeg, 500.0f},
    {PilotBone::kRightForearm, 500.0f}, {PilotBone::kLeftForearm, 500.0f}, {PilotBone::kChest, 4000.0f},
    {PilotBone::kRightFoot, 500.0f},    {PilotBone::kLeftFoot, 500.0f},  {PilotBone::kRightHand, 500.0f},
    {PilotBone::kLeftHand, 500.0f},
};

using RagdollLinkKind = PilotRagdollLinkKind;
// Each knee and elbow hangs on two hinge links 0.1 apart along the body's x axis: it swings
// about that axis only.
const PilotRagdollLink kRagdollLinkSpecs[IT_PilotMove::kRagdollLinks] = {
    {kRagdollHips, kRagdollRightKnee, RagdollLinkKind::Leg, {-0.05f, -0.2125f, 0.15f}, {0.0f, 0.2125f, 0.0f}},
    {kRagdollHips, kRagdollLeftKnee, RagdollLinkKind::Leg, {0.05f, -0.2125f, 0.15f}, {0.0f, 0.2125f, 0.0f}},
    {kRagdollHips, kRagdollChest, RagdollLinkKind::Spine, {0.0f, 0.2f, 0.0f}, {0.0f, -0.2f, 0.0f}},
    {kRagdollChest, kRagdollRightElbow, RagdollLinkKind::Arm, {-0.175f, 0.0f, 0.0f}, {0.0f, 0.35f, 0.0f}},
    {kRagdollChest, kRagdollLeftElbow, RagdollLinkKind::Arm, {0.175f, 0.0f, 0.0f}, {0.0f, 0.35f, 0.0f}},
    {kRagdollRightKnee, kRagdollRightFoot, RagdollLinkKind::Hinge, {0.05f, -0.175f, -0.15f}, {0.05f, 0.175f, 0.0f}},
    {kRagdollRightKnee, kRagdollRightFoot, RagdollLinkKind::Hinge, {-0.05f, -0.175f, -0.15f}, {-0.05f, 0.175f, 0.0f}},
    {kRagdollLeftKnee, kRagdollLeftFoot, RagdollLinkKind::Hinge, {0.05f, -0.175f, -0.15f}, {0.05f, 0.175f, 0.0f}},
    {kRagdollLeftKnee, kRagdollLeftFoot, RagdollLinkKind::Hinge, {-0.05f, -0.175f, -0.15f}, {-0.05f, 0.175f, 0.0f}},
    {kRagdollRightElbow, kRagdollRightHand, RagdollLinkKind::Hinge, {0.05f, -0.175f, 0.15f}, {0.05f, 0.175f, 0.0f}},
    {kRagdollRightElbow, kRagdollRightHand, RagdollLinkKind::Hinge, {-0.05f, -0.175f, 0.15f}, {-0.05f, 0.175f, 0.0f}},
    {kRagdollLeftElbow, kRagdollLeftHand, RagdollLinkKind::Hinge, {0.05f, -0.175f, 0.15f}, {0.05f, 0.175f, 0.0f}},
    {kRagdollLeftElbow, kRagdollLeftHand, RagdollLinkKind::Hinge, {-0.05f, -0.175f, 0.15f}, {-0.05f, 0.175f, 0.0f}},
};

struct RagdollAimSpec {
    int32_t bone;
    int32_t from;
    int32_t to;
    Vec3f restAxis;
};
const RagdollAimSpec kRagdollAimSpecs[] = {
    {PilotBone::kSpine, kRagdollHips, kRagdollChest, {0.0f, 1.0f, 0.0f}},
    {PilotBone::kRightThigh, kRagdollHips, kRagdollRightKnee, {0.0f, -1.0f, 0.0f}},
    {PilotBone::kLeftThigh, kRagdollHips, kRagdollLeftKnee, {0.0f, -1.0f, 0.0f}},
    {PilotBone::kRightUpperArm, kRagdollChest, kRagdollRightElbow, {1.0f, 0.0f, 0.0f}},
    {PilotBone::kLeftUpperArm, kRagdollChest, kRagdollLeftElbow, {1.0f, 0.0f, 0.0f}},
    {PilotBone::kRightLeg, kRagdollRightKnee, kRagdollRightFoot, {0.0f, -1.0f, 0.0f}},
    {PilotBone::kLeftLeg, kRagdollLeftKnee, kRagdollLeftFoot, {0.0f, -1.0f, 0.0f}},
    {PilotBone::kRightForearm, kRagdollRightElbow, kRagdollRightHand, {1.0f, 0.0f, 0.0f}},
    {PilotBone::kLeftForearm, kRagdollLeftElbow, kRagdollLeftHand, {1.0f, 0.0f, 0.0f}},
};

// The bones the bodies pose; every other bone settles toward the identity after ejection.
constexpr int32_t kRagdollPosedBones[] = {
    PilotBone::kHips,          PilotBone::kSpine,         PilotBone::kRightThigh,   PilotBone::kLeftThigh,
    PilotBone::kRightUpperArm, PilotBone::kLeftUpperArm,  PilotBone::kRightLeg,     PilotBone::kLeftLeg,
    PilotBone::kRightForearm,  PilotBone::kLeftForearm,
};

Vec3f RagdollBodyPosition(const IT_DynPilotMove_G& body)
{
    return body.state.position.Xyz();
}

bool RagdollBodyPlaced(const IT_DynPilotMove_G* body)
{
    return body != nullptr && body->poseTaken != 0;
}

bool RagdollIsPosedBone(const Skel_Z& skeleton, const BoneNode_Z* bone)
{
    for (int32_t id : kRagdollPosedBones)
        if (skeleton.GetBoneBySlot(id) == bone)
            return true;
    return false;
}

} // namespace

const PilotRagdollLink (&GetPilotRagdollLinks())[IT_PilotMove::kRagdollLinks]
{
    return kRagdollLinkSpecs;
}

IT_DynPilotMove_G* IT_PilotMove::RagdollBody(int32_t slot) const
{
    if (slot < 0 || slot >= kRagdollBodies)
        return nullptr;
    const auto* agent = dynamic_cast<const IT_DynPilot_G*>(ragdollBodies[slot].Get());
    return agent != nullptr ? dynamic_cast<IT_DynPilotMove_G*>(agent->GetMove().Get()) : nullptr;
}

void IT_PilotMove::Eject()
{
    if (ejected != 0)
        return;
    firstRagdollFrame = 1;
    ragdollClock = 0.0f;
    ejected = 1;
    for (int32_t slot = 0; slot < kRagdollBodies; ++slot)
        ragdollBodies[slot] = SpawnRagdollBody(kRagdollBodySpecs[slot].bone, kRagdollBodySpecs[slot].mass);
    for (const PilotRagdollLink& link : kRagdollLinkSpecs) {
        switch (link.kind) {
        case RagdollLinkKind::Leg: LinkLeg(link.a, link.b, link.anchorA, link.anchorB); break;
        case RagdollLinkKind::Spine: LinkSpine(link.a, link.b, link.anchorA, link.anchorB); break;
        case RagdollLinkKind::Arm: LinkArm(link.a, link.b, link.anchorA, link.anchorB); break;
        case RagdollLinkKind::Hinge: LinkHinge(link.a, link.b, link.anchorA, link.anchorB); break;
        }
    }
}

Handle_Z IT_PilotMove::SpawnRagdollBody(int32_t boneId, float mass)
{
    VehicleServices* services = VehicleServices::Current();
    if (services == nullptr)
        return Handle_Z();
    const Handle_Z instance = services->SpawnDynamicObject(NameKeyOf(kRagdollResource));
    auto* agent = dynamic_cast<IT_DynPilot_G*>(instance.Get());
    auto* body = agent != nullptr ? dynamic_cast<IT_DynPilotMove_G*>(agent->GetMove().Get()) : nullptr;
    if (body != nullptr) {
        body->Reinit();
        body->frozen = 0;
        body->frozenByRequest = 0;
        body->Activate();
        if (Node_Z* node = body->GetNode())
            node->LinkSeads(false);
    }
    Skel_Z* skeleton = GetFigureSkeleton();
    BoneNode_Z* bone = skeleton != nullptr && boneId >= 0 && static_cast<uint32_t>(boneId) < skeleton->GetSlotCount()
                           ? skeleton->GetBoneBySlot(boneId)
                           : nullptr;
    const Node_Z* figure = GetNode();
    if (bone == nullptr || body == nullptr || figure == nullptr) {
        // A body that no bone places would fall on its own: it goes back to the pool.
        if (instance.Get() != nullptr)
            services->RemoveDynamicObject(instance);
        return Handle_Z();
    }
    body->explicitMass = mass;
    const Vec3f at = Mat4x4::TransformPoint(bone->WorldMatrix().Translation(), figure->GetWorldMatrix());
    const Quat rotation = Quat::Mul(figure->worldRotation, bone->worldQuat);
    body->SetPositionRotation(at, rotation);
    if (Node_Z* node = body->GetNode()) {
        node->Update();
        // The physics world takes the body's first state from its node at its next step.
        node->flags |= PhysicWorld_Z::kNodeMovedByOthers;
    }
    return instance;
}

void IT_PilotMove::AddRagdollLink(int32_t a, int32_t b, Vec3f anchorA, Vec3f anchorB, bool rescale)
{
    IT_DynPilotMove_G* bodyA = RagdollBody(a);
    IT_DynPilotMove_G* bodyB = RagdollBody(b);
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    if (rescale) {
        const float lengthA = anchorA.Length();
        const float lengthB = anchorB.Length();
        const float mean = 0.5f * (lengthA + lengthB);
        if (lengthA > 0.0f)
            anchorA = anchorA * (mean / lengthA);
        if (lengthB > 0.0f)
            anchorB = anchorB * (mean / lengthB);
    }
    bodyA->links.push_back(BodyLink{anchorA, anchorB, bodyB});
    // B starts at the link's length from A, on the line between them.
    Node_Z* nodeA = bodyA->GetNode();
    Node_Z* nodeB = bodyB->GetNode();
    if (nodeA == nullptr || nodeB == nullptr)
        return;
    const Vec3f from = nodeA->GetWorldMatrix().Translation();
    const Vec3f to = nodeB->GetWorldMatrix().Translation();
    const Vec3f along = to - from;
    const float distance = along.Length();
    if (distance > 0.0f) {
        bodyB->SetPosition(from + along * ((anchorA - anchorB).Length() / distance), 0);
        nodeB->Update();
        nodeB->flags |= PhysicWorld_Z::kNodeMovedByOthers;
    }
}

void IT_PilotMove::LinkLeg(int32_t a, int32_t b, const Vec3f& anchorA, const Vec3f& anchorB)
{
    AddRagdollLink(a, b, anchorA, anchorB, true);
}

void IT_PilotMove::LinkSpine(int32_t a, int32_t b, const Vec3f& anchorA, const Vec3f& anchorB)
{
    AddRagdollLink(a, b, anchorA, anchorB, false);
}

void IT_PilotMove::LinkArm(int32_t a, int32_t b, const Vec3f& anchorA, const Vec3f& anchorB)
{
    AddRagdollLink(a, b, anchorA, anchorB, false);
}

void IT_PilotMove::LinkHinge(int32_t a, int32_t b, const Vec3f& anchorA, const Vec3f& anchorB)
{
    AddRagdollLink(a, b, anchorA, anchorB, false);
}

void IT_PilotMove::SetRagdollVelocity(const Vec3f& velocity)
{
    for (int32_t slot = 0; slot < kRagdollBodies; ++slot)
        if (IT_DynPilotMove_G* body = RagdollBody(slot))
            body->state.velocity = Vec4f(velocity, 1.0f);
}

void IT_PilotMove::Restore()
{
    if (ejected == 0)
        return;
    ejected = 0;
    boneList.Clear();
    for (int32_t slot = 0; slot < kRagdollBodies; ++slot)
        if (IT_DynPilotMove_G* body = RagdollBody(slot))
            body->Freeze();
}

Quat FollowRagdollRotation(bool firstFrame, const Quat& hips, const Quat& figure, float dt)
{
    if (firstFrame)
        return hips;
    Quat rotation = Quat::BlendTowards(hips, figure, dt);
    rotation.Normalize();
    return rotation;
}

namespace {

/// Turns the bone so that its rest axis points from one body to the other.
void AimRagdollBone(BoneNode_Z& bone, const Quat& figureRotation, const PilotRagdollBodies& bodies, int32_t from,
                    int32_t to, const Vec3f& restAxis, float dt)
{
    if (bodies.placed[from] == 0 || bodies.placed[to] == 0)
        return;
    const Quat parent = bone.parent != nullptr ? bone.parent->worldQuat : Quat();
    const Quat frame = Quat::Mul(figureRotation, parent);
    const Vec3f direction = Quat::InvRotateVector(frame, bodies.positions[to] - bodies.positions[from]);
    Quat aimed = Quat::BlendTowards(Quat::FromTwoVectors(restAxis, direction), bone.localRotation, dt);
    aimed.Normalize();
    bone.localRotation = aimed;
    BoneNode_Z::UpdateWorldTree(bone, false);
}

} // namespace

void PoseFigureOnRagdoll(Skel_Z& skeleton, DynArray_Z<BoneNode_Z*, 8>& boneList, const Quat& figureRotation,
                         const PilotRagdollBodies& bodies, bool settling, float dt)
{
    BoneNode_Z* root = skeleton.GetRoot();
    BoneNode_Z* hips = skeleton.GetBoneBySlot(PilotBone::kHips);
    if (root == nullptr || hips == nullptr || skeleton.GetSlotCount() < static_cast<uint32_t>(PilotBone::kFullTableSize))
        return;
    if (settling) {
        skeleton.RestorePoseFromType();
        if (boneList.GetCount() == 0)
            BoneNode_Z::CollectTree(root, boneList);
        for (uint32_t i = 0; i < boneList.GetCount(); ++i) {
            BoneNode_Z* bone = boneList[i];
            if (RagdollIsPosedBone(skeleton, bone))
                continue;
            Quat settled = Quat::BlendTowards(Quat(), bone->localRotation, dt);
            settled.Normalize();
            bone->localRotation = settled;
        }
    }
    hips->localPosition = Vec3f();
    hips->localRotation = Quat();
    BoneNode_Z::UpdateWorldTree(*root, false);
    for (const RagdollAimSpec& aim : kRagdollAimSpecs)
        if (BoneNode_Z* bone = skeleton.GetBoneBySlot(aim.bone))
            AimRagdollBone(*bone, figureRotation, bodies, aim.from, aim.to, aim.restAxis, dt);
    BoneNode_Z::UpdateWorldTree(*root, false);
}

void IT_PilotMove::FollowRagdoll(float dt)
{
    if (ejected == 0)
        return;
    IT_DynPilotMove_G* hips = RagdollBody(kRagdollHips);
    Skel_Z* skeleton = GetFigureSkeleton();
    const Node_Z* figure = GetNode();
    if (GetPilot() == nullptr || !RagdollBodyPlaced(hips) || skeleton == nullptr || figure == nullptr)
        return;
    if (skeleton->GetSlotCount() < static_cast<uint32_t>(PilotBone::kFullTableSize)) {
        if (shortSkeletonLogged == 0)
            LogF(kLogChannel, 0, ">? pilot: a skeleton of %u bone slots cannot follow a ragdoll (65 needed)",
                 skeleton->GetSlotCount());
        shortSkeletonLogged = 1;
        return;
    }
    ragdollClock += dt;
    const Quat rotation = FollowRagdollRotation(firstRagdollFrame != 0, hips->state.orientation, figure->worldRotation, dt);
    SetPositionRotation(RagdollBodyPosition(*hips), rotation);
    PilotRagdollBodies bodies;
    for (int32_t slot = 0; slot < kRagdollBodies; ++slot) {
        const IT_DynPilotMove_G* body = RagdollBody(slot);
        bodies.placed[slot] = RagdollBodyPlaced(body) ? 1 : 0;
        if (body != nullptr)
            bodies.positions[slot] = RagdollBodyPosition(*body);
    }
    PoseFigureOnRagdoll(*skeleton, boneList, rotation, bodies, ragdollClock < kRagdollSettleTime, dt);
    firstRagdollFrame = 0;
}
