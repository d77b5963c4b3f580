/*
 * Picks up the nearest carryable object and keeps a held one at the hand bone. OnThrowHit gathers
 * nodes around the collect sphere, chooses the nearest one hit and, if CanPickUp and the object's
 * own state allow it, calls Carry. UpdateCarried then runs on each placement of the carrier: a
 * negative carryTimer makes it start the pick-up curve, a timer below kPickUpTime follows that
 * curve, and a later one puts the object at the bone.
 */
#include "engine/physics/LodMove_Z.h"

#include "engine/maths/Sphere.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "engine/scene/WorldQueries.h"

#include <cmath>

namespace {

constexpr int32_t kCarryPickUpCapacity = 256;
// Bone numbers start at 0, so bone 17 needs a skeleton of at least 18 bones.
constexpr int32_t kCarryMinimumBones = LodMove_Z::kHandBone + 1;

ObjectThrow_Z* CarryMoverOf(Handle_Z handle)
{
    return dynamic_cast<ObjectThrow_Z*>(handle.Get());
}

/// The rotation about (0, 1, 0) that the rotation gives the forward axis.
Quat HeadingOf(const Quat& rotation)
{
    const Vec3f forward = Quat::RotateVector(rotation, Vec3f(0.0f, 0.0f, 1.0f));
    return Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), std::atan2(forward.x, forward.z));
}

} // namespace

bool LodMove_Z::HandBone(Vec3f& position, Quat& rotation, const Vec3f& carrierPosition, const Quat& carrierRotation)
{
    auto* skeleton = dynamic_cast<ObjectDatas_Z*>(skeletonInstance.Get());
    Vec3f local;
    Quat localRotation;
    // On failure the outputs are not written, and UpdateCarried takes the false as a reason to let
    // go.
    if (skeleton == nullptr || skeleton->GetBoneCount() < kCarryMinimumBones ||
        !skeleton->GetBoneTransform(kHandBone, local, localRotation))
        return false;
    const Node_Z* node = GetNode();
    const float scale = node != nullptr ? node->worldScale : 1.0f;
    // The bone's offset is in the skeleton's own space: it is scaled by the node, turned by the
    // carrier and then added to the carrier's position.
    position = carrierPosition + Quat::RotateVector(carrierRotation, local * scale);
    rotation = Quat::Mul(carrierRotation, localRotation);
    return true;
}

void LodMove_Z::StartPickUpCurve(ObjectThrow_Z& held, const Vec3f& bone, const Quat& boneRotation)
{
    PostTo(owner, 64, held.GetOwner(), kNoValue);
    PostTo(held.GetOwner(), 66, owner, kNoValue);
    const Node_Z* heldNode = held.GetNode();
    const Vec3f p0 = heldNode != nullptr ? heldNode->GetWorldMatrix().Translation() : bone;
    carryCurve.start = p0;
    carryCurve.end = bone;
    // These coefficients give a curve with no speed at either end. Along one axis from 0 to 1 they
    // are a = -2, b = 3, c = 0, d = 0, so f = 0.5 gives -0.25 + 0.75 = 0.5 and f = 1 gives 1.
    carryCurve.a = p0 * 2.0f - bone * 2.0f;
    carryCurve.b = p0 * -3.0f + bone * 3.0f;
    carryCurve.c = Vec3f();
    carryCurve.d = p0;
    carryCurve.startRotation = heldNode != nullptr ? heldNode->worldRotation : boneRotation;
    carryCurve.endRotation = boneRotation;
    // Zero ends the negative state that asks for a new curve, so the messages above are posted
    // once per pick-up.
    carryTimer = 0.0f;
}

void LodMove_Z::UpdateCarried(const Vec3f& position, const Quat& rotation)
{
    ObjectThrow_Z* held = CarryMoverOf(carried);
    Vec3f bone;
    Quat boneRotation;
    if (held == nullptr || !HandBone(bone, boneRotation, position, rotation)) {
        // Nothing to hold it with: let go silently.
        carried = Handle_Z();
        return;
    }
    if (carryTimer < 0.0f)
        StartPickUpCurve(*held, bone, boneRotation);

    // The factor 5 is 1 / kPickUpTime: a timer of 0.1 s gives f = 0.5, and from 0.2 s on f stays
    // 1.
    const float f = (carryTimer < kPickUpTime ? carryTimer : kPickUpTime) * 5.0f;
    Vec3f place = bone;
    if (carryTimer < kPickUpTime) {
        const CarryCurve& c = carryCurve;
        place = c.a * (f * f * f) + c.b * (f * f) + c.c * f + c.d;
        // The curve ends where the bone was at the start, but the hand moves on. Its drift since
        // then is blended in from f = 0.1, where the weight is zero; at f = 0.5 the weight is 0.4.
        if (f > 0.1f)
            place += (bone - c.end) * (f - 0.1f);
    }
    // Without kFlagBoneRotation the object keeps the heading it had when taken, now relative to
    // the bone.
    const Quat towards = (held->moveFlags & kFlagBoneRotation) != 0
                             ? boneRotation
                             : Quat::Mul(boneRotation, HeadingOf(carryCurve.startRotation));
    const Quat turned = Quat::Slerp(carryCurve.startRotation, towards, f);
    // Both ends of the held mover's rotation blend are set to the same value and the blend is
    // marked done, so no older blend has another rotation left to turn to.
    held->blendStart = turned;
    held->blendEnd = turned;
    held->blendTime = kBlendDone;

    if (Node_Z* heldNode = held->GetNode()) {
        heldNode->SetPositionRotation(place, turned, heldNode->worldScale);
        heldNode->Update();
    }
    if ((held->moveFlags & kFlagCarriedTouches) != 0)
        held->CollideWithObjectsMasked(Handle_Z(), 0);
    // The high bit makes message 67 go out once per hold. FreeMove also waits for it before it
    // adds the held object's body to the probes.
    if (carryTimer > kPickUpTime && (held->moveFlagsHigh & kHighHeldLong) == 0) {
        held->moveFlagsHigh |= kHighHeldLong;
        PostTo(held->GetOwner(), 67, owner, kNoValue);
    }
    auto* heldLod = dynamic_cast<LodMove_Z*>(held);
    if (heldLod != nullptr && (held->moveFlags & kFlagPickWhileHeld) != 0 && heldLod->carried.Get() != nullptr) {
        // A held object that carries something itself passes its new pose on, so a chain is placed
        // from the carrier outwards.
        heldLod->UpdateCarried(place, turned);
    }
}

bool LodMove_Z::CanPickUp(Node_Z& other)
{
    if (agentLink == nullptr)
        return false;
    const Handle_Z otherAgent = other.ownerHandle;
    // Both agents are asked, each about the other, and an answer of 1 from either refuses the
    // pick-up.
    if (agentLink->QueryContactMode(owner, otherAgent, 1) == 1 ||
        agentLink->QueryContactMode(otherAgent, owner, 2) == 1)
        return false;
    if (carried.Get() != nullptr || other.firstChild != nullptr || !agentLink->HasMover(otherAgent))
        return false;
    return true;
}

void LodMove_Z::OnThrowHit(SeadQuery&, const Vec3f&, const Vec3f&)
{
    Sphere collect;
    NodeWorld* world = GetQueryWorld();
    if (!QueryContacts(collect, kSphereCollect, 0) || world == nullptr || world->GetCollisionGrid() == nullptr)
        return;
    // The enlarged radius serves both the gathering and the sphere test: a radius of 1 reaches
    // 1.1.
    collect.radius *= 1.1f;
    pickNearest = 0.0f;
    pickFound = 0;
    pickNode = nullptr;
    pickWords[0] = pickWords[1] = 0;

    SeadResult results[kCarryPickUpCapacity];
    SeadQuery gather = MakeSeadQuery(world->GetWorldIndex(), results, kCarryPickUpCapacity);
    // The rectangle covers x and z only; height is decided by CollideSphere below.
    GrowSeadQueryRect(*world->GetCollisionGrid(), gather, collect.centre.x - collect.radius,
                      collect.centre.z - collect.radius, collect.centre.x + collect.radius,
                      collect.centre.z + collect.radius);
    for (int32_t i = 0; i < gather.count; ++i) {
        Node_Z* node = results[i].node;
        auto* object = node != nullptr ? dynamic_cast<NodeObject_Z*>(node->object) : nullptr;
        if (object == nullptr || node == GetNode() || agentLink == nullptr || !agentLink->IsAgent(node->ownerHandle))
            continue;
        MoveHit hit;
        SeadHitReport report;
        report.nearest = &hit;
        ObjectTestArgs args{node, results[i].datas, &collect, &report, {0x2000, 0xe00, 0, 0}};
        if (!object->CollideSphere(args))
            continue;
        // Strictly nearer only: on equal distances the first gathered stays.
        if (pickFound == 0 || hit.ray.distance < pickNearest) {
            pickNearest = hit.ray.distance;
            pickNode = node;
            pickFound = 1;
        }
    }
    // The marks are cleared before the returns below, so a search that finds nothing clears them
    // too.
    ClearSeadQueryMarks(gather);
    if (pickFound == 0 || !CanPickUp(*pickNode))
        return;
    ObjectThrow_Z* other = CarryMoverOf(agentLink->MoverOf(pickNode->ownerHandle));
    if (other == nullptr)
        return;
    // An object that already has a carrier or a partner is left alone unless its own bit 2 permits
    // taking it.
    if ((other->moveFlags & kFlagPickWhileHeld) == 0 &&
        (other->carrier.Get() != nullptr || other->partner.Get() != nullptr))
        return;
    Carry(other->GetHandle());
}
