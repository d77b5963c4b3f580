/*
 * Keeps a mover in touch with the ground: searches below it, follows surfaces that move under it,
 * and places it on the floor. RunCollisionQuery refreshes the height and ground marks, while
 * ProbeGround maintains the limit values. ApplyHit has two modes: one turns the stored surface
 * contact into a displacement, the other drops that contact and looks for a new one. The contact
 * keeps points in the surface node's own space, so reading them through the node's current matrix
 * shows how far the surface has moved.
 */
#include "engine/physics/ObjectMove_Z.h"

#include "engine/maths/Mat4x4.h"
#include "engine/scene/MoveHit.h"
#include "engine/physics/MoverQueries.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"

#include <cmath>

namespace {

constexpr uint32_t kGroundCarrierNode = 0x200;      // a node that carries what stands on it
constexpr uint32_t kGroundSkeletonNode = 0x4000;    // a node with a skeleton instance
constexpr float kGroundSearchDepth = 10.0f;

Node_Z* GroundNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

Vec3f ForwardOf(const Node_Z& node)
{
    return Quat::RotateVector(node.worldRotation, Vec3f(0.0f, 0.0f, 1.0f));
}

/// A hit kept from an earlier step that still answers for a start this close to it.
bool GroundHitReusable(const MoveHit& hit, const Vec3f& start)
{
    if (hit.valid == 0)
        return false;
    // Height is left out of the test: an offset of 0.1 on both axes gives 0.02 and passes, 0.3 on
    // one axis gives 0.09 and fails.
    const float dx = hit.ray.point.x - start.x;
    const float dz = hit.ray.point.z - start.z;
    const bool steady = (hit.surfaceLow & 0x2) != 0 || (hit.surfaceHigh & 0x480) != 0;
    return dx * dx + dz * dz < 0.04f && steady;
}

/// The downward search: a first segment of length first, then 1-unit segments, down to
/// kGroundSearchDepth below start; the first segment that hits ends it.
bool SearchGroundBelow(NodeWorld& world, const Vec3f& start, float first, MoveHit& hit)
{
    const uint32_t values[4] = {2, 0x6c0, 0x208, 0};
    float top = 0.0f;
    float length = first;
    while (top < kGroundSearchDepth) {
        // With first at 3.1 the segments run from 0 to 3.1, from 3.1 to 4.1 and so on, and the
        // last is clipped to 9.1 to 10.
        const float bottom = top + length < kGroundSearchDepth ? top + length : kGroundSearchDepth;
        if (CastMoverRay(world, start - Vec3f(0.0f, top, 0.0f), start - Vec3f(0.0f, bottom, 0.0f), hit, values))
            return true;
        top = bottom;
        length = 1.0f;
    }
    return false;
}

/// The ground's surface bit 6 gives mark A, else its bit 7 gives mark B; neither clears both.
void FollowGroundMarks(ObjectDatas_Z& instance, uint32_t surfaceLow)
{
    instance.RemoveFlags(ObjectDatas_Z::kGroundMarkA | ObjectDatas_Z::kGroundMarkB);
    if ((surfaceLow & 0x40) != 0)
        instance.AddFlags(ObjectDatas_Z::kGroundMarkA);
    else if ((surfaceLow & 0x80) != 0)
        instance.AddFlags(ObjectDatas_Z::kGroundMarkB);
}

} // namespace

void ObjectMove_Z::RunCollisionQuery(SeadQuery&, float dt)
{
    Sphere probe;
    NodeWorld* world = GetQueryWorld();
    if ((moveFlags & (kFlagProbeWanted | kFlagGroundMarks | kFlagGroundEffect)) == 0 || world == nullptr ||
        !QueryContacts(probe, 3, 0)) {
        SharedRayHit.Reset();
        return;
    }
    // The last height plus 0.1 makes the first segment just long enough to reach unchanged ground
    // with one ray. A negative length falls back to 2, and one of 10 or more is held just below
    // the search depth.
    float h = heightAboveGround + 0.1f;
    if (h < 0.0f)
        h = 2.0f;
    if (h >= 10.0f)
        h = 9.999999f;
    const Vec3f start = probe.centre + Vec3f(0.0f, 0.1f, 0.0f);
    const bool found = GroundHitReusable(SharedRayHit, start) || SearchGroundBelow(*world, start, h, SharedRayHit);
    Node_Z* node = GetNode();
    ObjectDatas_Z* instance = node != nullptr ? node->datas : nullptr;
    if (found && SharedRayHit.object != nullptr) {
        heightAboveGround = start.y - SharedRayHit.ray.point.y;
        if (instance != nullptr) {
            instance->groundPoint = SharedRayHit.ray.point;
            if ((moveFlags & kFlagGroundMarks) != 0)
                FollowGroundMarks(*instance, SharedRayHit.surfaceLow);
            // The ground effect is for level-of-detail meshes only.
            if ((moveFlags & kFlagGroundEffect) != 0 && node->object != nullptr &&
                node->object->type == static_cast<uint16_t>(ObjectType::Lod))
                instance->ApplyGroundEffect(SharedRayHit, dt);
        }
    } else if (!found && instance != nullptr) {
        // A miss clears the marks but leaves heightAboveGround, so the next search still starts
        // from the last known height.
        instance->RemoveFlags(ObjectDatas_Z::kGroundMarkA | ObjectDatas_Z::kGroundMarkB);
    }
    SharedRayHit.Reset();
}

void ObjectMove_Z::CollideWithWorld(Handle_Z, float dt)
{
    SeadQuery query;
    RunCollisionQuery(query, dt);
}

void ObjectMove_Z::ProbeGround(SeadQuery&, const Vec3f& position)
{
    NodeWorld* world = GetQueryWorld();
    if (world == nullptr)
        return;
    const float r = GetProbeDistance();
    MoveHit hit;
    const uint32_t firstValues[4] = {8, 0x1c0, 0, 0};
    // The ray runs from r above the position to 4 below it, so it also finds ground the mover has
    // sunk into. That case, with the ground above the position, is the one reported as an impact.
    const Vec3f top = position + Vec3f(0.0f, r, 0.0f);
    if (CastMoverRay(*world, top, top - Vec3f(0.0f, r + 4.0f, 0.0f), hit, firstValues)) {
        SetLimitValue(hit.ray.point.y);
        SetSecondaryLimit(hit.ray.point.y - position.y);
        moveFlagsHigh |= kHighGroundFound;
        if (position.y < hit.ray.point.y)
            OnImpact(hit, position, 0);
        return;
    }
    // After known ground is missed, a second ray looks for a floor the step passed through: with
    // limit 10, r 1 and position 3, the first ray covers 4 to -1 and the second 11 to 3, which
    // meets the floor at 10. If that misses too, the found flag falls and the next miss clears the
    // limit.
    if ((moveFlagsHigh & kHighGroundFound) == 0) {
        ClearLimitValue();
        return;
    }
    const float g = GetLimitValue() + r;
    // Equal ends would make a ray without length.
    if (std::fabs(g - position.y) <= 0.000001f)
        return;
    const uint32_t againValues[4] = {0, 0x1c0, 0, 0};
    const Vec3f from(position.x, g, position.z);
    if (CastMoverRay(*world, from, position, hit, againValues)) {
        OnImpact(hit, position, 0);
        SetSecondaryLimit(hit.ray.point.y - position.y);
    } else {
        moveFlagsHigh &= ~kHighGroundFound;
        SetSecondaryLimit(0.0f);
    }
}

void ObjectMove_Z::ApplyHit(Vec3f& out, SeadQuery&, const Vec3f& position, const Vec3f& delta, Vec3f& a, Vec3f& b,
                            int32_t, bool useSurface)
{
    if (useSurface) {
        ApplyHitImpulse(out, position, a, b);
        return;
    }
    ClearSurfaceContact(true);
    out = Vec3f();
    NodeWorld* world = GetQueryWorld();
    if (world == nullptr)
        return;
    MoveHit hit;
    const uint32_t values[4] = {2, 0x100600, 8, 0};
    const Vec3f from = position + delta;
    if (!CastMoverRay(*world, from, from - Vec3f(0.0f, delta.Length() + 0.2f, 0.0f), hit, values) ||
        hit.node == nullptr)
        return;
    // The ray was cast at the displaced place. Moving x and z back makes the contact belong to the
    // undisplaced position, while y keeps the surface height.
    hit.ray.point.x -= delta.x;
    hit.ray.point.z -= delta.z;
    const Node_Z* node = GetNode();
    // The mover's own parent does not count as a carrier: a child already follows its parent, so
    // the motion would be added twice.
    const bool carrier = (hit.node->flags & kGroundCarrierNode) != 0 && (node == nullptr || node->parent != hit.node);
    if (carrier || (hit.node->flags & kGroundSkeletonNode) != 0)
        SetSurfaceContact(hit, a);
}

void ObjectMove_Z::ApplyHitImpulse(Vec3f& displacement, const Vec3f& position, Vec3f& correction, Vec3f& target)
{
    surfaceRotationDelta = Quat();
    Vec3f point;
    Vec3f carried;
    Vec3f offset;
    Vec3f forward;
    Node_Z* node = GetSurfaceContact(point, carried, offset, forward);
    if (node == nullptr) {
        displacement = Vec3f();
        return;
    }
    const Mat4x4& world = node->GetWorldMatrix();
    const Vec3f c = Mat4x4::TransformPoint(carried, world);
    // The motion is where the stored local point lies now minus where it lay at contact: a point
    // recorded at x 6 on a platform that has since moved by 0.5 gives c at 6.5 and d of 0.5. A
    // hanging mover is measured from its own position instead.
    const Vec3f d = c - ((moveFlagsHigh & kHighHanging) != 0 ? position : point);
    const Vec3f p = Mat4x4::TransformPoint(offset, world);
    if ((moveFlagsHigh & (kHighHanging | kHighFollowRotation)) != 0) {
        surfaceRotationDelta = Quat::FromTwoVectors(forward, ForwardOf(*node));
        target = p;
        moveFlags |= kFlagSurfaceMoved;
        correction = p - (position + d);
    }
    displacement = d;
}

void ObjectMove_Z::SetSurfaceContact(const MoveHit& hit, const Vec3f& offset)
{
    Node_Z* node = hit.node;
    if (node == nullptr)
        return;
    // The inverse is built from the current world matrix: the cached one may be a step old.
    const Mat4x4 inverse = Mat4x4::Invert(node->GetWorldMatrix());
    surface.node = node->GetHandle();
    surface.point = hit.ray.point;
    surface.carriedPoint = Mat4x4::TransformPoint(hit.ray.point, inverse);
    surface.offsetPoint = Mat4x4::TransformPoint(hit.ray.point + offset, inverse);
    surface.forward = ForwardOf(*node);
    surface.faceIndex = hit.faceIndex;
    surface.patchU = hit.ray.patchU;
    surface.patchV = hit.ray.patchV;
    surface.surfaceLow = hit.surfaceLow;
    surface.surfaceHigh = hit.surfaceHigh;
    surface.extraWord = hit.extraWord;
    surface.object = hit.object != nullptr ? hit.object->GetHandle().Value() : 0;
    surface.heldTime = 0.0f;
}

bool ObjectMove_Z::ClearSurfaceContact(bool)
{
    // Emptying the handle is enough, since GetSurfaceContact then returns null; the other fields
    // keep their old values.
    surface.node = Handle_Z();
    return true;
}

Node_Z* ObjectMove_Z::GetSurfaceContact(Vec3f& point, Vec3f& carried, Vec3f& offset, Vec3f& forward)
{
    // The outputs are filled even when the node is gone, so a caller has to look at the returned
    // node first.
    point = surface.point;
    carried = surface.carriedPoint;
    offset = surface.offsetPoint;
    forward = surface.forward;
    Node_Z* node = GroundNodeOf(surface.node);
    // A curved surface that may have moved under the contact gives the point again from its
    // cached patch grid at the recorded patch coordinates.
    if (node != nullptr && (node->flags & kGroundSkeletonNode) != 0 && (surface.surfaceHigh & 0x100000) != 0)
        if (auto* object = dynamic_cast<NodeObject_Z*>(node->object))
            object->GetPatchPoint(surface.faceIndex, surface.patchU, surface.patchV, carried);
    return node;
}

void ObjectMove_Z::PlaceOnGround(NodeWorld& world, const Vec3f& position, const Quat& rotation)
{
    Node_Z* node = GetNode();
    if (node == nullptr)
        return;
    // The touched volumes are forgotten without a leave, so the next touch pass sees each of them
    // as new.
    touchCount = 0;
    const uint32_t queryable = node->flags & Node_Z::kQueryable;
    // The node's own surfaces must not catch the ray. The saved bit is put back at the end exactly
    // as it was.
    node->flags &= ~Node_Z::kQueryable;
    Vec3f placed = position;
    MoveHit hit;
    const uint32_t values[4] = {2, 0xfc0, 0x208, 0};
    const Vec3f from = position + Vec3f(0.0f, 0.15f, 0.0f);
    if (CastMoverRay(world, from, from - Vec3f(0.0f, 10.0f, 0.0f), hit, values) && hit.node != nullptr)
        placed = hit.ray.point;
    node->SetPositionRotation(placed, rotation, node->worldScale);
    // The node has to be up to date before the passes below, because the ground search reads its
    // sphere through QueryContacts.
    node->Update();
    if ((moveFlags & kFlagCollidesWithObjects) != 0)
        CollideWithObjectsMasked(Handle_Z(), 1);
    if ((moveFlags & kFlagProbeWanted) != 0)
        CollideWithWorld(Handle_Z(), 0.0f);
    node->flags = (node->flags & ~Node_Z::kQueryable) | queryable;
}
