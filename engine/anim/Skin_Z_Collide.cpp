/*
 * Answers ray, sphere and volume-gathering queries for a skin from the bone shapes of a skeleton;
 * no mesh vertex is tested. The ray and sphere tests take node and skeleton from the query
 * arguments, while the gathering calls find them through the owner's handle value. Without a
 * skeleton they report nothing. Results go into the caller's report or vectors, and the skin
 * itself is left unchanged.
 */
#include "engine/anim/Skin_Z.h"

#include "engine/anim/Skel_Z.h"
#include "engine/collision/ContactList.h"
#include "engine/collision/OverlapTests.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"

namespace {

/// The include high word's lists that a skin answers for: bone boxes and list-B points.
constexpr uint32_t kBoneVolumeLists = BoneShapeKinds::kBoxes | BoneShapeKinds::kSpheresB;

uint64_t IncludeOf(const ObjectTestArgs& args)
{
    // Widening before the shift is required, since shifting a 32-bit value by 32 is undefined.
    // Words 1 and 2 combine to 0x0000000200000001.
    return args.values[0] | uint64_t{args.values[1]} << 32;
}

uint64_t ExcludeOf(const ObjectTestArgs& args)
{
    return args.values[2] | uint64_t{args.values[3]} << 32;
}

bool AsksForBoneVolumes(const ObjectTestArgs& args)
{
    return (args.values[1] & kBoneVolumeLists) != 0;
}

/// The skeleton of a node, when its data object is one.
Skel_Z* SkeletonOf(ObjectDatas_Z* datas)
{
    return dynamic_cast<Skel_Z*>(datas);
}

/// The node the physics world names by its handle's value, and its skeleton.
Skel_Z* SkeletonOfOwner(uint32_t owner, Node_Z*& node)
{
    // The node is written even when the function returns null, so callers must test the returned
    // skeleton before using the node.
    node = dynamic_cast<Node_Z*>(Handle_Z(owner).Get());
    return node != nullptr ? SkeletonOf(node->datas) : nullptr;
}

} // namespace

bool Skin_Z::Collide(const ObjectTestArgs& args)
{
    Skel_Z* skeleton = SkeletonOf(args.datas);
    if (skeleton == nullptr || args.node == nullptr || args.report == nullptr || args.report->nearest == nullptr ||
        !AsksForBoneVolumes(args))
        return false;
    // The shape carries no type check: the caller must pass a Segment here, and a Sphere to
    // CollideBox.
    const auto& ray = *static_cast<const Segment*>(args.shape);
    // Cheap rejection before the bones are tested. A negative radius, such as -1, skips it and the
    // ray goes straight to the bone shapes.
    if (args.node->bounds.radius >= 0.0f && !SphereTouchesSegment(ray, args.node->bounds))
        return false;
    MoveHit& record = *args.report->nearest;
    BoneShapeHit hit;
    // The cast starts from the nearest hit already recorded, so the skeleton is given what earlier
    // objects found. The record is written back only on success, so a miss leaves that earlier hit
    // intact.
    hit.contact = record.ray;
    hit.valid = record.valid != 0;
    if (!skeleton->RayCastBoneShapes(SkelNodeFrame::FromNode(*args.node), ray, hit, IncludeOf(args), ExcludeOf(args)))
        return false;
    record.ray = hit.contact;
    record.surfaceLow = hit.surfaceFlagsLow;
    record.surfaceHigh = hit.surfaceFlagsHigh;
    record.node = args.node;
    record.object = this;
    record.valid = 1;
    args.report->hit = 1;
    return true;
}

// Contacts are added to the caller's list by the skeleton.
bool Skin_Z::CollideBox(const ObjectTestArgs& args)
{
    Skel_Z* skeleton = SkeletonOf(args.datas);
    if (skeleton == nullptr || args.node == nullptr || args.report == nullptr || args.report->contacts == nullptr ||
        !AsksForBoneVolumes(args))
        return false;
    const auto& sphere = *static_cast<const Sphere*>(args.shape);
    const bool added = skeleton->CollideBoneShapes(SkelNodeFrame::FromNode(*args.node), sphere, *args.report->contacts,
                                                   IncludeOf(args), ExcludeOf(args));
    // The flag is raised but never cleared here, so a hit reported earlier in the same query
    // survives a miss on this skin.
    if (added)
        args.report->hit = 1;
    return added;
}

bool Skin_Z::CollideQueryA(const ObjectTestArgs&)
{
    return false;
}

// The matrix is ignored; the frame is built from the owner node instead. Boxes are gathered
// locally, then appended to out with the owner's value, so entries already there are kept.
int32_t Skin_Z::CollectBoxes(const Mat4x4&, const Sphere& within, uint32_t include, uint32_t exclude, uint32_t owner,
                             std::vector<EnvironmentBox>& out) const
{
    Node_Z* node = nullptr;
    Skel_Z* skeleton = SkeletonOfOwner(owner, node);
    if (skeleton == nullptr)
        return 0;
    std::vector<BoneBoxRecord> boxes;
    const int32_t added = skeleton->CollectBoneBoxes(SkelNodeFrame::FromNode(*node), within, boxes, include, exclude);
    for (const BoneBoxRecord& box : boxes)
        out.push_back(EnvironmentBox{box.frame, box.mask, owner});
    return added;
}

// Follows CollectBoxes step for step with bone points: a missing skeleton gives 0, and out is
// extended, not replaced.
int32_t Skin_Z::CollectSpheres(const Mat4x4&, const Sphere& within, uint32_t include, uint32_t exclude,
                               uint32_t owner, std::vector<EnvironmentSphere>& out) const
{
    Node_Z* node = nullptr;
    Skel_Z* skeleton = SkeletonOfOwner(owner, node);
    if (skeleton == nullptr)
        return 0;
    std::vector<BonePointRecord> points;
    const int32_t added = skeleton->CollectBonePoints(SkelNodeFrame::FromNode(*node), within, points, include, exclude);
    for (const BonePointRecord& point : points)
        out.push_back(EnvironmentSphere{point.sphere, point.mask, owner});
    return added;
}
