/*
 * Turns a node animation's time into a pose by sampling key tracks and spline paths into the
 * target node, or into its light or fog object. Evaluate, rewind and jump share one route:
 * WriteNodeAnimTracks picks the destination, WriteNodeAnimTransform and WriteNodeAnimColours fill
 * it, and MarkNodeAnimDirty passes on the dirty bits they lead to. NodeAnimMatrixAt uses the
 * transform step alone on copies, so the node's own transform stays as it was. AdvanceNodeAnim
 * refuses to step while kAdvanced is set and EvaluateNodeAnim clears it, so a step is normally
 * followed by an evaluation before the next one.
 */
#include "engine/world/AnimFrame_Z.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/geometry/Spline_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/HFog_Z.h"
#include "engine/world/Light_Z.h"
#include "engine/world/NodeAnimEvents.h"
#include "engine/world/Omni_Z.h"

#include <cmath>

namespace {

constexpr uint32_t kNodeMovedByAnim = 0x200;
constexpr uint32_t kFrozenAnimNode = 0x10000000;
// Contains kNodeMovedByAnim (0x200) as well as the 0x10 of kNodeRewindDirty, so a plain evaluation
// marks the subtree as moved and a rewind does not.
constexpr uint32_t kNodePlainDirty = 0x210;
constexpr uint32_t kNodeRewindDirty = 0x10;
constexpr uint32_t kNodeObjectDirty = 0x40;
constexpr uint32_t kClosedSpline = 0x800000;
// Small but above zero: NodeAnimFollowPath wants a record that starts strictly before the path
// time, and at exactly 0 a record starting at 0 would not match.
constexpr float kRewindTime = 0.000001f;
constexpr int32_t kFirstMaterialAnimCode = 41;
constexpr int32_t kLastMaterialAnimCode = 43;

/// The rotation that turns +z along the direction with +y as up.
Quat AimAlong(const Vec3f& direction)
{
    const Vec3f up{0.0f, 1.0f, 0.0f};
    Vec3f right = Vec3f::Cross(up, direction);
    // A direction straight up or down makes the cross product vanish; +x then stands in, so that
    // Normalize has a length to work with.
    if (right.LengthSq() < 1e-12f)
        right = {1.0f, 0.0f, 0.0f};
    right.Normalize();
    const Vec3f trueUp = Vec3f::Cross(direction, right);
    Mat4x4 m = Mat4x4::Identity();
    // The rows are the images of +x, +y and +z, so the direction must come in with unit length.
    // For (0, 0, 1) they are (1, 0, 0), (0, 1, 0) and (0, 0, 1), the identity.
    m.m[0][0] = right.x, m.m[0][1] = right.y, m.m[0][2] = right.z;
    m.m[1][0] = trueUp.x, m.m[1][1] = trueUp.y, m.m[1][2] = trueUp.z;
    m.m[2][0] = direction.x, m.m[2][1] = direction.y, m.m[2][2] = direction.z;
    return Quat::FromMatrix(m);
}

// The rotation counts only while oriented is true; the position is set whenever NodeAnimFollowPath
// returns true.
struct PathPlace {
    Vec3f position;
    bool oriented = false;
    Quat rotation;
};

/// The world point of the path at the fraction (extrapolated beyond an open spline's ends,
/// wrapped on a closed one when wrap is set).
bool NodeAnimPathPoint(const Node_Z& splineNode, const Spline_Z& spline, float fraction, bool beyond, Vec3f& out)
{
    Vec3f local;
    if (beyond)
        spline.GetPointBeyondEnd(fraction, local);
    else
        spline.GetPointAtDistance(fraction, local);
    out = Mat4x4::TransformPoint(local, splineNode.GetWorldMatrix());
    return true;
}

/// The path's place at path time a of duration D, looking ahead in direction sign.
bool NodeAnimFollowPath(const std::vector<NodeAnimPathRecord>& paths, float a, float D, float sign, PathPlace& out)
{
    if (paths.empty())
        return false;
    // The backward search takes the last listed record that starts before a, which relies on the
    // list being in start order. When none does, the final record stays chosen.
    const NodeAnimPathRecord* record = &paths.back();
    for (size_t i = paths.size(); i-- > 0;)
        if (paths[i].startTime < a) {
            record = &paths[i];
            break;
        }
    const auto* node = dynamic_cast<const Node_Z*>(record->splineNode.Get());
    const auto* spline = node ? dynamic_cast<const Spline_Z*>(node->object) : nullptr;
    // A record that starts at D itself leaves no span to divide by; the path is refused and the
    // caller keeps what its key tracks wrote.
    if (spline == nullptr || D - record->startTime == 0.0f)
        return false;
    const float span = D - record->startTime;
    // With D = 10, records starting at 0 and 4, and a = 7, the second record is used: its span is
    // 6 and the fraction (7 - 4) / 6 = 0.5.
    NodeAnimPathPoint(*node, *spline, (a - record->startTime) / span, false, out.position);
    out.oriented = record->orient != 0 && record->lookAhead > 0.0f;
    if (!out.oriented)
        return true;
    // In the same case with lookAhead 1.5 and sign 1, z is 4.5 / 6 = 0.75. At a = 9.4 it is 6.9 /
    // 6 = 1.15, which becomes 0.15 on a closed spline and runs past the end on an open one.
    float z = (a - record->startTime + sign * record->lookAhead) / span;
    Vec3f ahead;
    if (z >= 0.0f && z < 1.0f) {
        NodeAnimPathPoint(*node, *spline, z, false, ahead);
    } else if (spline->flags & kClosedSpline) {
        z = z < 0.0f ? z + 1.0f : z - 1.0f;
        NodeAnimPathPoint(*node, *spline, z, false, ahead);
    } else {
        NodeAnimPathPoint(*node, *spline, z, true, ahead);
    }
    Vec3f direction = ahead - out.position;
    // The two points coincide, so there is no direction to aim along; the position is still good
    // and the result stays true.
    if (direction.LengthSq() < 1e-12f) {
        out.oriented = false;
        return true;
    }
    direction.Normalize();
    if (record->lock[0] != 0.0f)
        direction.x = 0.0f;
    if (record->lock[1] != 0.0f)
        direction.y = 0.0f;
    if (record->lock[2] != 0.0f)
        direction.z = 1.0f;
    direction.Normalize();
    out.rotation = AimAlong(direction);
    return true;
}

/// What a node animation writes a transform into: the node, or its light or fog object.
struct NodeAnimWriteTarget {
    // position and rotation are written without a null test, so every user must supply them. scale
    // and vector may be null, which means the target has no such value.
    Vec3f* position = nullptr;
    Quat* rotation = nullptr;
    float* scale = nullptr;    ///< the node's uniform scale
    Vec3f* vector = nullptr;   ///< a fog's extra vector
};

/// Samples the transform tracks and the path into the target; forRewind selects the rewind's
/// path rules.
void WriteNodeAnimTransform(const AnimFrame_Z& animation, float t, const Node_Z& node, const NodeAnimWriteTarget& out,
                            bool forRewind)
{
    // Track values go out first and a path overrides them later, so an animation without a usable
    // path keeps its track pose. A track without keys leaves its target untouched.
    const AnimFrame_Z::Payload& d = animation.data;
    Vec3f position;
    const bool hasPosition = d.position.keys.GetCount() != 0;
    if (hasPosition) {
        KeyTrack_SampleVec3(d.position, t, position);
        *out.position = position;
    }
    Quat rotation;
    const bool hasRotation = d.rotation.GetCount() != 0;
    if (hasRotation) {
        KeyTrack_SampleQuat(1, d.rotation, t, rotation);
        *out.rotation = rotation;
    }
    if (d.vector.keys.GetCount() != 0) {
        // One track has two uses: a node takes x alone as its uniform scale, a fog takes all three
        // components, and a light supplies neither pointer and ignores it.
        Vec3f v;
        KeyTrack_SampleVec3Fixed(1, d.vector, t, v);
        if (out.scale)
            *out.scale = v.x;
        if (out.vector)
            *out.vector = v;
    }
    if (d.paths.empty())
        return;
    // Without a fraction track a plain evaluation stands at the end of the path, while a rewind
    // stands just after its start.
    float f = forRewind ? kRewindTime : 1.0f;
    float sign = 1.0f;
    if (d.pathFraction.keys.GetCount() != 0) {
        bool rising = true;
        KeyTrack_SampleFixed(d.pathFraction, t, f, rising);
        f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
        // A null scale means a light or a fog; only their rewind can look backwards along the
        // path, and all other cases keep sign 1.
        if (forRewind && !out.scale)
            sign = rising ? 1.0f : -1.0f;
    }
    PathPlace place;
    if (!NodeAnimFollowPath(d.paths, f * d.duration, d.duration, sign, place))
        return;
    // The path point is in world space and is brought into the parent's space. A point (10, 0, 0)
    // under an unrotated, unscaled parent at (4, 0, 0) gives (6, 0, 0); a position key (0, 2, 0)
    // is then an offset, giving (6, 2, 0).
    Vec3f local = place.position;
    if (node.parent)
        if (Mat4x4* inverse = node.parent->GetInverseWorldMatrix())
            local = Mat4x4::TransformPoint(place.position, *inverse);
    *out.position = hasPosition ? local + position : local;
    if (place.oriented) {
        // The conjugate takes out the parent's rotation, as it is the inverse of a unit
        // quaternion. A rotation track is combined with the path's direction instead of being
        // replaced by it.
        Quat q = node.parent ? Quat::Mul(node.parent->worldRotation.Conjugate(), place.rotation) : place.rotation;
        if (hasRotation)
            q = Quat::Mul(q, rotation);
        *out.rotation = q;
    }
}

/// Colours into a light, a fog or an omni light; whether any was written.
bool WriteNodeAnimColours(const AnimFrame_Z& animation, Object_Z* object)
{
    const AnimFrame_Z::Payload& d = animation.data;
    bool wrote = false;
    if (d.colour.keys.GetCount() != 0 && object) {
        Vec3f c;
        KeyTrack_SampleVec3Linear(1, d.colour, d.time, c);
        const float rgb[3] = {c.x, c.y, c.z};
        // Stays null for an object of any other kind, and then nothing is written or reported.
        float* target = nullptr;
        if (auto* light = dynamic_cast<Light_Z*>(object))
            target = light->colour;
        else if (auto* fog = dynamic_cast<HFog_Z*>(object))
            target = fog->colour;
        else if (auto* omni = dynamic_cast<Omni_Z*>(object))
            target = omni->colour;
        if (target) {
            for (int i = 0; i < 3; ++i)
                target[i] = rgb[i];
            // Called after the copy, so that it works from the new colour.
            if (auto* omni = dynamic_cast<Omni_Z*>(object))
                omni->UpdateColor();
            wrote = true;
        }
    }
    auto* light = dynamic_cast<Light_Z*>(object);
    if (d.colour2.keys.GetCount() != 0 && light) {
        Vec3f c;
        KeyTrack_SampleVec3Linear(1, d.colour2, d.time, c);
        light->colour2[0] = c.x;
        light->colour2[1] = c.y;
        light->colour2[2] = c.z;
        wrote = true;
    }
    return wrote;
}

/// Tracks into the node or its object; the node's dirty value.
uint32_t WriteNodeAnimTracks(const AnimFrame_Z& animation, Node_Z& node, bool forRewind)
{
    Object_Z* object = node.object;
    uint32_t dirty = 0;
    // A light or fog takes the transform itself and the node's local transform is not written,
    // hence only the object bit.
    if (auto* light = dynamic_cast<Light_Z*>(object)) {
        WriteNodeAnimTransform(animation, animation.data.time, node, {&light->position, &light->orientation, nullptr, nullptr}, forRewind);
        dirty = kNodeObjectDirty;
    } else if (auto* fog = dynamic_cast<HFog_Z*>(object)) {
        WriteNodeAnimTransform(animation, animation.data.time, node, {&fog->position, &fog->orientation, nullptr, &fog->size}, forRewind);
        dirty = kNodeObjectDirty;
    } else {
        WriteNodeAnimTransform(animation, animation.data.time, node, {&node.localPosition, &node.localRotation, &node.localScale, nullptr},
                               forRewind);
        dirty = forRewind ? kNodeRewindDirty : kNodePlainDirty;
    }
    // An omni light's transform goes to the node and its colour to the object, so a plain
    // evaluation gives 0x210 | 0x40 = 0x250.
    if (WriteNodeAnimColours(animation, object))
        dirty |= kNodeObjectDirty;
    return dirty;
}

void MarkNodeAnimDirty(Node_Z& node, uint32_t dirty)
{
    if (dirty == 0)
        return;
    node.MarkAncestors(dirty, 0);
    // The mark covers the whole subtree, since children move with their parent; EvaluateNodeAnim
    // and RewindNodeAnim take it off again.
    if (dirty & kNodeMovedByAnim)
        node.SetFlagsTree(kNodeMovedByAnim);
}

/// Every material animation named by a material event is put back at time 0.
void RewindNodeAnimMaterials(const AnimFrame_Z& animation)
{
    for (const EventKey& key : animation.data.events)
        for (const AnimEvent& event : key.events) {
            if (event.code < kFirstMaterialAnimCode || event.code > kLastMaterialAnimCode)
                continue;
            auto* material = dynamic_cast<MaterialAnim_Z*>(event.object.Get());
            if (material == nullptr)
                continue;
            // The pose is set first, then the clock and flags. The auto-start test reads the flags
            // after the mask, and a material animation of zero length is not set playing.
            material->Evaluate(0.0f);
            material->time = 0.0f;
            material->flags &= MaterialAnim_Z::kFlagsKeptOnReset;
            if ((material->flags & MaterialAnim_Z::kFlagAutoStart) && material->length != 0.0f)
                material->flags |= MaterialAnim_Z::kFlagPlaying;
        }
}

} // namespace

void EvaluateNodeAnim(AnimFrame_Z& animation)
{
    AnimFrame_Z::Payload& d = animation.data;
    // Done before the early returns, because AdvanceNodeAnim does nothing while this flag is set.
    d.flags &= static_cast<uint16_t>(~AnimFrame_Z::kAdvanced);
    Node_Z* node = animation.GetTargetNode();
    if (node == nullptr)
        return;
    if ((d.flags & (AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying)) != (AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying)) {
        if (node->flags & kNodeMovedByAnim)
            node->ClearFlagsTree(kNodeMovedByAnim);
        return;
    }
    // An ended animation still writes its last pose below; without kPlaying the next call takes
    // the branch above and removes the moved mark.
    if (d.flags & AnimFrame_Z::kEnded)
        d.flags &= static_cast<uint16_t>(~AnimFrame_Z::kPlaying);
    if (d.flags & AnimFrame_Z::kDisabled) {
        if (node->flags & kNodeMovedByAnim)
            node->ClearFlagsTree(kNodeMovedByAnim);
        return;
    }
    MarkNodeAnimDirty(*node, WriteNodeAnimTracks(animation, *node, false));
}

void RewindNodeAnim(AnimFrame_Z& animation)
{
    AnimFrame_Z::Payload& d = animation.data;
    d.delay = 0.0f;
    d.previousTime = 0.0f;
    // Tracks, path and events all run at this time; the clock goes to a true 0 only after them.
    d.time = kRewindTime;
    if (Node_Z* node = animation.GetTargetNode()) {
        MarkNodeAnimDirty(*node, WriteNodeAnimTracks(animation, *node, true));
        // The rewind's own dirty value does not set this mark, but earlier play may have left it
        // on the subtree.
        node->ClearFlagsTree(kNodeMovedByAnim);
        FireNodeAnimEvents(animation, 0.0f, kRewindTime, NodeAnimEventUse::StartState);
    }
    RewindNodeAnimMaterials(animation);
    d.time = 0.0f;
    d.previousTime = 0.0f;
    if (Node_Z* node = animation.GetTargetNode())
        node->Update();
    d.flags &= AnimFrame_Z::kRewindKeep;
    if (d.flags & AnimFrame_Z::kAutoStart)
        d.flags |= AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying | AnimFrame_Z::kLinksOn;
}

void JumpNodeAnim(AnimFrame_Z& animation, float x)
{
    AnimationManager_Z* manager = gData.animationManager;
    const uint32_t mode = manager ? manager->GetMode() : 0;
    if (manager)
        manager->SetMode(AnimationManager_Z::kModeJump);
    AnimFrame_Z::Payload& d = animation.data;
    d.time = x;
    d.flags |= AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying;
    // Evaluated while the time is x, which writes the pose at x. The clock then returns to 0 and
    // is advanced by x, so that links and events between 0 and x run too.
    EvaluateNodeAnim(animation);
    d.previousTime = 0.0f;
    d.time = 0.0f;
    // kPlaying is set again because EvaluateNodeAnim drops it on an ended animation, and the
    // advance needs it.
    d.flags = static_cast<uint16_t>((d.flags & 0xFE5B) | AnimFrame_Z::kPlaying);
    AdvanceNodeAnim(animation, x);
    // The advance leaves this flag set, which would make the next AdvanceNodeAnim return at once.
    d.flags &= static_cast<uint16_t>(~AnimFrame_Z::kAdvanced);
    if (manager)
        manager->SetMode(mode);
}

bool NodeAnimMatrixAt(const AnimFrame_Z& animation, float x, Mat4x4& out)
{
    const Node_Z* node = animation.GetTargetNode();
    if (node == nullptr)
        return false;
    if (node->flags & kFrozenAnimNode) {
        out = node->GetWorldMatrix();
        return true;
    }
    const uint16_t flags = animation.data.flags;
    const uint16_t endedOnce = AnimFrame_Z::kPlayOnce | AnimFrame_Z::kEnded;
    // Such an animation stands still, so the requested time gives way to the one it holds.
    if ((flags & AnimFrame_Z::kPaused) || (flags & endedOnce) == endedOnce)
        x = animation.data.time;
    // Copies of the current values, so a transform without keys keeps what the node has now.
    Vec3f position = node->localPosition;
    Quat rotation = node->localRotation;
    float scale = node->localScale;
    WriteNodeAnimTransform(animation, x, *node, {&position, &rotation, &scale, nullptr}, false);
    Mat4x4 local = Mat4x4::Identity();
    const Vec3f axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (int row = 0; row < 3; ++row) {
        // Each row is a rotated axis times the scale: no rotation and scale 2 give (2, 0, 0), (0,
        // 2, 0) and (0, 0, 2). Translation sits in row 3, so local comes before the parent in the
        // product.
        const Vec3f v = Quat::RotateVector(rotation, axes[row]) * scale;
        local.m[row][0] = v.x;
        local.m[row][1] = v.y;
        local.m[row][2] = v.z;
    }
    local.m[3][0] = position.x;
    local.m[3][1] = position.y;
    local.m[3][2] = position.z;
    out = node->parent ? Mat4x4::Mul(local, node->parent->GetWorldMatrix()) : local;
    return true;
}
