#include "engine/anim/RigLinkPlacer.h"

#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/RigLookAt.h"
#include "engine/anim/Skel_Z.h"
#include "engine/collision/BoxTests.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>
#include <cmath>

namespace {

const Vec3f kRigAxisX(1.0f, 0.0f, 0.0f);
const Vec3f kRigAxisY(0.0f, 1.0f, 0.0f);
const Vec3f kRigAxisZ(0.0f, 0.0f, 1.0f);
constexpr float kRigHalfTurn = 3.14159265f;

/// Keys of the named points a link mesh carries; the look-at one is asked for every link.
const NameKey_Z kRigLookAtKey = NameKeyOf("LOCAL_LOOKAT");

Vec3f RigBonePosition(BoneNode_Z& bone)
{
    return bone.WorldMatrix().Translation();
}

Quat NormalisedRig(Quat q)
{
    q.Normalize();
    return q;
}

bool RigUnit(const Vec3f& v, Vec3f& out)
{
    const float length = v.Length();
    if (!(length > 0.0f))
        return false;
    out = v / length;
    return true;
}

/// The rotation of a dynamic part that dangles on limbs without a box: per locked axis, the
/// change of angle of limb 0 about the bone, seen across that axis.
Quat RigLimbSwing(const RigDynamicPart& part, const Vec3f& rest, const Vec3f& now)
{
    const float angles[3] = {
        std::atan2(now.z, now.y) - std::atan2(rest.z, rest.y),
        std::atan2(now.x, now.z) - std::atan2(rest.x, rest.z),
        std::atan2(now.y, now.x) - std::atan2(rest.y, rest.x),
    };
    const float locks[3] = {part.axisLock.x, part.axisLock.y, part.axisLock.z};
    const Vec3f axes[3] = {kRigAxisX, kRigAxisY, kRigAxisZ};
    Quat r;
    for (int i = 0; i < 3; ++i)
        if (locks[i] != 0.0f)
            r = RigThen(Quat::FromAxisAngle(axes[i], angles[i]), r);
    return r;
}

} // namespace

bool FindRigNodePoint(const Node_Z* node, NameKey_Z key, Vec3f& point, float* radius)
{
    const auto* object = node ? dynamic_cast<const NodeObject_Z*>(node->object) : nullptr;
    Sphere named;
    if (object == nullptr || !object->FindNamedSphere(key, named))
        return false;
    point = named.centre;
    if (radius)
        *radius = named.radius;
    return true;
}

uint16_t RigNodeObjectType(const Node_Z* node)
{
    return node && node->object ? node->object->type : 0;
}

RigLinkPlacer::RigLinkPlacer(VehicleRig& rigIn, RigRow& rowIn, Node_Z& vehicle)
    : rig(rigIn), row(rowIn), world(vehicle.GetWorldMatrix()), inverse(Mat4x4::Invert(vehicle.GetWorldMatrix())),
      vehicleRotation(vehicle.worldRotation)
{
}

void RigLinkPlacer::PlaceAll()
{
    for (RigLink& link : row.links)
        PlaceLink(link);
}

void RigLinkPlacer::PlaceLink(RigLink& link)
{
    LookAt step;
    if (link.linkNode != nullptr && !FindRigNodePoint(link.linkNode, kRigLookAtKey, step.lookAt)) {
        if (RigNodeObjectType(link.linkNode) != static_cast<uint16_t>(ObjectType::Omni))
            return;
        // An omni light without its own look-at looks along +Z, the way its cone would open.
        step.lookAt = kRigAxisZ;
    }
    if (link.endB.bone != nullptr)
        PlaceFromBone(link, step);
    else if (link.endB.mesh >= 0)
        PlaceFromMesh(link, step);
    else
        PlaceWheelLink(link);
}

void RigLinkPlacer::PlaceFromBone(RigLink& link, LookAt& step)
{
    const Vec3f b = RigBonePosition(*link.endB.bone);
    step.position = ToWorld(b);
    if (link.endA.bone == link.endB.bone) {
        step.base = link.endB.bone->worldQuat;
        step.lookAt = kRigAxisZ;
        step.direction = kRigAxisZ;
        const bool hasPart = link.dynamicPart >= 0 && static_cast<size_t>(link.dynamicPart) < rig.dynamicParts.size();
        if (hasPart)
            PlaceDynamicPart(link, rig.dynamicParts[static_cast<size_t>(link.dynamicPart)], step);
        else
            PlaceLookAt(link, step);
        return;
    }
    if (link.endA.bone != nullptr) {
        step.target = RigBonePosition(*link.endA.bone);
    } else if (link.endA.mesh >= 0) {
        Vec3f point;
        if (!MeshEndPoint(link.endA, point))
            return;
        step.target = ToSkeleton(point);
    } else if (link.firstExtraBone == nullptr) {
        return;
    } else if (link.secondExtraBone == nullptr) {
        PlaceSuspension(link, step);
        return;
    } else {
        const Vec3f first = RigBonePosition(*link.firstExtraBone);
        const Vec3f second = RigBonePosition(*link.secondExtraBone);
        step.target = (first + second) * 0.5f;
        Vec3f across;
        if (RigUnit(first - second, across))
            step.base = Quat::FromAxisAngle(kRigAxisZ, std::asin(std::clamp(across.y, -1.0f, 1.0f)));
    }
    step.hasTarget = true;
    step.direction = step.target - b;
    PlaceLookAt(link, step);
}

void RigLinkPlacer::PlaceFromMesh(RigLink& link, LookAt& step)
{
    Vec3f p;
    if (!MeshEndPoint(link.endB, p))
        return;
    const Vec3f ps = ToSkeleton(p);
    step.position = p;
    if (link.endA.mesh >= 0) {
        Vec3f point;
        if (!MeshEndPoint(link.endA, point))
            return;
        step.target = ToSkeleton(point);
        step.direction = step.target - ps;
        if (RigNodeObjectType(link.linkNode) == static_cast<uint16_t>(ObjectType::Omni)) {
            Vec3f d;
            if (!RigUnit(step.direction, d))
                return;
            PlaceLinkNode(link, p, RigThen(Quat::FromTwoVectors(kRigAxisZ, d), vehicleRotation));
            return;
        }
    } else if (link.endA.bone != nullptr && link.endA.wheelIndex >= 0 && link.endA.wheelIndex < VehicleRig::kWheelCount) {
        const Quat toZ = Quat::FromTwoVectors(rig.wheelAxis[link.endA.wheelIndex], kRigAxisZ);
        PlaceLinkNode(link, p, RigThen(toZ.Conjugate(), vehicleRotation));
        return;
    } else if (link.endA.bone != nullptr) {
        step.target = RigBonePosition(*link.endA.bone);
        step.direction = step.target - ps;
    } else {
        return;
    }
    step.hasTarget = true;
    PlaceLookAt(link, step);
}

void RigLinkPlacer::PlaceDynamicPart(RigLink& link, const RigDynamicPart& part, LookAt& step)
{
    if (part.detached)
        return;
    if (!part.started && !part.autostart) {
        PlaceLookAt(link, step);
        return;
    }
    Quat r;
    Vec3f position = step.position;
    if (part.swingAmplitude != 0.0f || part.spinRate != 0.0f) {
        r = part.rotation;
    } else if (!part.limbs.empty()) {
        const RigLimb& first = part.limbs[0];
        const Vec3f p0 = part.adopt ? first.adoptedPosition : first.position;
        if (part.boxLimited && part.limbs.size() >= 2) {
            const Vec3f p1 = part.adopt ? part.limbs[1].adoptedPosition : part.limbs[1].position;
            Vec3f pivot = (p0 + p1) * 0.5f;
            Vec3f clamped;
            if (ClampPointToOrientedBox(pivot, part.limitBox, clamped))
                pivot = clamped;
            const Quat yaw = Quat::FromAxisAngle(kRigAxisY, std::atan2(p0.x - pivot.x, p0.z - pivot.z));
            const Quat pitch = Quat::FromAxisAngle(kRigAxisX, std::atan2(p0.y - p1.y, p0.z - p1.z));
            r = RigThen(pitch.Conjugate(), yaw.Conjugate());
            position = ToWorld(pivot);
        } else {
            const Vec3f b = RigBonePosition(*link.endB.bone);
            r = RigLimbSwing(part, first.restPoint - b, p0 - b);
        }
    }
    PlaceLinkNode(link, position, NormalisedRig(RigThen(RigThen(step.base, r), vehicleRotation)));
}

void RigLinkPlacer::PlaceSuspension(RigLink& link, LookAt& step)
{
    const int32_t w = link.firstExtraWheel;
    Vec3f l;
    if (w < 0 || w >= VehicleRig::kWheelCount || !RigUnit(step.lookAt, l))
        return;
    const Vec3f a = rig.wheelAxis[w];
    Vec3f v;
    if (!RigUnit(a - l * Vec3f::Dot(a, l), v))
        v = kRigAxisZ;
    const Quat q = Quat::FromAxisAngle(l * -1.0f, std::atan2(v.x, v.z));
    const Quat turned = NormalisedRig(RigThen(q, vehicleRotation));
    PlaceLinkNode(link, step.position, turned);

    Vec3f attach;
    Vec3f limit;
    float limitRadius = 0.0f;
    if (!FindRigNodePoint(link.linkNode, NameKeyOf("LOCAL_ATTACH"), attach) ||
        !FindRigNodePoint(link.linkNode, NameKeyOf("LOCAL_LIMIT"), limit, &limitRadius) ||
        row.wheels[w].node == nullptr || l.y == 0.0f)
        return;
    const Vec3f b = RigBonePosition(*link.endB.bone);
    const Vec3f extra = RigBonePosition(*link.firstExtraBone);
    const float reach = limit.Length();
    const float t = std::clamp(-(b.y - extra.y) / l.y, reach - limitRadius, reach + limitRadius);
    PlaceLinkNode(link, ToWorld(b + l * (t - attach.Length())), turned);
    const Vec3f wheelPoint = ToWorld(b + l * t);
    rig.wheelAttach[w] = wheelPoint;
    const Quat spin = Quat::FromAxisAngle(kRigAxisX, rig.wheelSpin[w]);
    PlaceWheel(w, wheelPoint, RigThen(RigThen(spin, q), vehicleRotation));
}

void RigLinkPlacer::PlaceWheelLink(const RigLink& link)
{
    const int32_t w = link.firstExtraWheel;
    if (w < 0 || w >= VehicleRig::kWheelCount || row.wheels[w].node == nullptr)
        return;
    Vec3f position;
    if (link.wheelMesh >= 0) {
        RigLinkEnd end;
        end.mesh = link.wheelMesh;
        end.nodeKey = link.endB.nodeKey;
        if (!MeshEndPoint(end, position))
            return;
    } else if (link.ownerBone != nullptr) {
        position = ToWorld(RigBonePosition(*link.ownerBone));
    } else {
        return;
    }
    Quat toZ = Quat::FromTwoVectors(rig.wheelAxis[w], kRigAxisZ);
    float spin = rig.wheelSpin[w];
    // A right wheel that shares the left one's mesh shows it turned round: the left one faces
    // the other way and so spins backwards.
    const Node_Z* own = row.wheels[w].node;
    const Node_Z* mirror = w < 3 ? row.wheels[w + 3].node : nullptr;
    if (mirror != nullptr && own->object != nullptr && mirror->object == own->object) {
        toZ = RigThen(Quat::FromAxisAngle(kRigAxisY, kRigHalfTurn), toZ);
        spin = -spin;
    }
    const Quat bend = Quat::FromAxisAngle(kRigAxisZ, rig.wheelBend[w]);
    const Quat turn = RigThen(Quat::FromAxisAngle(kRigAxisX, spin), toZ.Conjugate());
    rig.wheelAttach[w] = position;
    PlaceWheel(w, position, RigThen(RigThen(bend, turn), vehicleRotation));
}

void RigLinkPlacer::PlaceLookAt(RigLink& link, const LookAt& step)
{
    const std::optional<Quat> hinge = RigLookAtHinge(link.axis, step.direction, step.lookAt);
    if (!hinge)
        return;
    PlaceLinkNode(link, step.position, NormalisedRig(RigThen(RigThen(*hinge, step.base), vehicleRotation)));
    if (step.hasTarget)
        BendSkinnedMesh(link, step.target);
}

void RigLinkPlacer::BendSkinnedMesh(const RigLink& link, const Vec3f& target) const
{
    // A skinned link mesh (a level-of-detail object whose node data is its skeleton) stretches
    // its last bone to the target.
    Node_Z* node = link.linkNode;
    if (RigNodeObjectType(node) != static_cast<uint16_t>(ObjectType::Lod))
        return;
    auto* skeleton = dynamic_cast<Skel_Z*>(node->datas);
    BoneNode_Z* root = skeleton ? skeleton->GetRoot() : nullptr;
    if (root == nullptr || root->firstChild == nullptr)
        return;
    BoneNode_Z* last = root->firstChild;
    while (last->firstChild != nullptr)
        last = last->firstChild;
    const Mat4x4 intoNode = Mat4x4::Invert(node->GetWorldMatrix());
    BoneNode_Z::SetWorldPosition(*last, Mat4x4::TransformPoint(ToWorld(target), intoNode));
    skeleton->UpdateBonesBelowRoot();
}

bool RigLinkPlacer::MeshEndPoint(const RigLinkEnd& end, Vec3f& out) const
{
    if (end.mesh < 0 || static_cast<size_t>(end.mesh) >= row.links.size())
        return false;
    const Node_Z* node = row.links[static_cast<size_t>(end.mesh)].linkNode;
    Vec3f point;
    if (!FindRigNodePoint(node, end.nodeKey, point))
        return false;
    out = Mat4x4::TransformPoint(point, node->GetWorldMatrix());
    return true;
}

void RigLinkPlacer::PlaceLinkNode(RigLink& link, const Vec3f& position, const Quat& rotation)
{
    link.placedPosition = position;
    link.placedRotation = rotation;
    if (link.linkNode != nullptr) {
        link.linkNode->SetRotation(position, rotation);
        link.linkNode->Update();
    }
}

void RigLinkPlacer::PlaceWheel(int32_t w, const Vec3f& position, const Quat& rotation)
{
    RigWheel& wheel = row.wheels[w];
    wheel.position = position;
    wheel.rotation = rotation;
    wheel.node->SetRotation(position, rotation);
    wheel.node->Update();
}
