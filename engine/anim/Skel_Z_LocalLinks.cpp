/*
 * Places, lights, draws and measures the nodes that hang on a vehicle's rig, one level-of-detail
 * row at a time. SetupLocalLinks takes the row from the draw context, while RefreshLocalLinks and
 * the two Find methods take it from the rig node through RigNodeLevel. Both routes place a row
 * through PlaceRigRow, which does work only while that row's stale bit is set. The Find methods
 * place nothing and read the node matrices as they stand, so a stale row has to be refreshed
 * before they are asked.
 */
#include "engine/anim/RigLinkPlacer.h"
#include "engine/anim/Skel_Z.h"
#include "engine/maths/BoundingSphere.h"
#include "engine/render/DrawContext.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/LightGathering.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/OmniLightLink.h"

#include <cmath>
#include <cstring>

namespace {

/// Bit 22 of the rig node's object data flags: the vehicle is drawn at level of detail 1.
constexpr uint32_t kRigSecondLevelFlag = 0x400000;

// Hands the node's omni light to the light set-up if its sphere, moved into view space, passes the
// frustum test. Hidden nodes, other object types and passes without object lights drop out first.
void GatherRigOmni(DrawContext& context, Node_Z& node)
{
    Object_Z* object = node.object;
    if ((context.passFlags & DrawContext::kPassNoObjectLights) != 0 || context.view == nullptr ||
        object == nullptr || object->type != static_cast<uint16_t>(ObjectType::Omni) ||
        (node.flags & Node_Z::kHidden) != 0)
        return;
    const Sphere local{{object->bounds[0], object->bounds[1], object->bounds[2]}, object->bounds[3]};
    const Mat4x4 toView = Mat4x4::Mul(node.GetWorldMatrix(), context.viewMatrix);
    Sphere viewSphere;
    uint32_t clipBits = 0;
    if (!ClipSphereToFrustum(*context.view, viewSphere, clipBits, toView, local, node.worldScale))
        return;
    LightPlacement placement;
    placement.world = node.GetWorldMatrix();
    placement.rotation = node.worldRotation;
    placement.scale = node.worldScale;
    SetupOmniForMesh(0, viewSphere, context, placement, GatheredLightSource(*object));
}

/// The box in world space through the node's world matrix.
OrientedBox RigBoxToWorld(const OrientedBox& box, const Mat4x4& world)
{
    Vec3f axes[3];
    float half[3];
    for (int i = 0; i < 3; ++i) {
        // The turned half-axis carries the scale of the matrix: if an extent of 2 comes out 6
        // long, the half extent becomes 6 and the axis is divided by 6.
        const Vec3f scaled = Mat4x4::RotateVector(box.Axis(i) * box.Extent(i), world);
        half[i] = scaled.Length();
        // A flat box has an extent of zero, so that axis takes its direction from the unscaled
        // axis and the division by zero is avoided.
        axes[i] = half[i] > 0.0f ? scaled / half[i] : Mat4x4::RotateVector(box.Axis(i), world);
    }
    OrientedBox out;
    MakeOrientedBox(out, axes[0], axes[1], axes[2], Mat4x4::TransformPoint(box.Centre(), world),
                    Vec3f(half[0], half[1], half[2]));
    return out;
}

} // namespace

void Skel_Z::SetupLocalLinks(DrawContext& context, bool draw, bool bounds)
{
    if (rig.rows.empty())
        return;
    const int32_t level = context.lodLevel;
    if (level < 0 || level >= rig.GetRowCount())
        return;
    // Drawing and merging both read the link nodes, so placing has to come first.
    if (context.currentNode != nullptr)
        PlaceRigRow(*context.currentNode, level);
    if (draw)
        DrawRigRow(context, level);
    if (bounds && context.currentNode != nullptr)
        MergeRigRowBounds(*context.currentNode, level);
}

void Skel_Z::PlaceRigRow(Node_Z& vehicle, int32_t level)
{
    // Each level has its own bit, counted up from kFlagLinksStale, so level 1 uses the next higher
    // bit.
    const uint32_t stale = kFlagLinksStale << level;
    if ((GetFlags() & stale) == 0)
        return;
    // Cleared before placing, so that a stale mark set while PlaceAll runs is kept for the next
    // call.
    RemoveFlags(stale);
    RigLinkPlacer(rig, rig.rows[static_cast<size_t>(level)], vehicle).PlaceAll();
}

void Skel_Z::DrawRigRow(DrawContext& context, int32_t level)
{
    // Read before the lambda sets drawAlpha to 1; the nodes receive the value through drawValue
    // instead.
    const float value = context.drawAlpha;
    // With kFlagHidesSkins set, the parts are drawn in shadow passes only, but their lights are
    // gathered either way.
    const bool drawsParts = (GetFlags() & kFlagHidesSkins) == 0 || (context.passFlags & DrawContext::kPassShadow) != 0;
    RigRow& row = rig.rows[static_cast<size_t>(level)];
    const auto drawNode = [&](Node_Z* node) {
        if (node == nullptr)
            return;
        context.drawAlpha = 1.0f;
        context.currentNode = node;
        node->drawValue = value;
        GatherRigOmni(context, *node);
        if (drawsParts && node->object != nullptr)
            node->object->Draw(context, node->datas);
    };
    for (RigLink& link : row.links)
        drawNode(link.linkNode);
    for (RigWheel& wheel : row.wheels)
        drawNode(wheel.node);
}

// Extends the sphere of the given node's object over the row's link nodes, after bringing each
// into that node's own space. The merge starts from the sphere the object already has, so repeated
// calls build on earlier results. Wheel nodes take no part.
void Skel_Z::MergeRigRowBounds(Node_Z& vehicle, int32_t level)
{
    Object_Z* object = vehicle.object;
    if (object == nullptr)
        return;
    Sphere merged{{object->bounds[0], object->bounds[1], object->bounds[2]}, object->bounds[3]};
    const Mat4x4 inverse = Mat4x4::Invert(vehicle.GetWorldMatrix());
    for (const RigLink& link : rig.rows[static_cast<size_t>(level)].links) {
        if (link.linkNode == nullptr || link.linkNode->bounds.radius < 0.0f)
            continue;
        Sphere local;
        TransformSphere(inverse, link.linkNode->bounds, local);
        MergeBoundingSphere(local, merged);
    }
    object->bounds[0] = merged.centre.x;
    object->bounds[1] = merged.centre.y;
    object->bounds[2] = merged.centre.z;
    object->bounds[3] = merged.radius;
    // The object's box is the cube around its sphere.
    const float r = merged.radius;
    OrientedBox box;
    MakeOrientedBox(box, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, merged.centre, {r, r, r});
    // Half the diagonal of the cube: r = 2 gives the square root of 12, about 3.46.
    box.radius = std::sqrt(3.0f * r * r);
    static_assert(sizeof(box) == sizeof(object->transformBlock));
    std::memcpy(object->transformBlock, &box, sizeof(box));
}

// Gives -1 without a rig node, 1 when the node's object data has the flag, and 0 otherwise, also
// when there is no object data. A result of 0 or more therefore means that rig.rigNode is not
// null, which RefreshLocalLinks relies on.
int32_t Skel_Z::RigNodeLevel() const
{
    if (rig.rigNode == nullptr)
        return -1;
    const Object_Z* object = rig.rigNode->object;
    const auto* datas = object ? dynamic_cast<const ObjectDatas_Z*>(object->datas.Get()) : nullptr;
    return datas != nullptr && (datas->GetFlags() & kRigSecondLevelFlag) != 0 ? 1 : 0;
}

void Skel_Z::RefreshLocalLinks()
{
    const int32_t level = RigNodeLevel();
    if (level < 0 || level >= rig.GetRowCount())
        return;
    PlaceRigRow(*rig.rigNode, level);
}

// The first link in row order that has the point wins. On failure, point and node keep their old
// values.
bool Skel_Z::FindLinkPoint(NameKey_Z key, Vec3f& point, Node_Z** node)
{
    const int32_t level = RigNodeLevel();
    if (level < 0 || level >= rig.GetRowCount())
        return false;
    for (const RigLink& link : rig.rows[static_cast<size_t>(level)].links) {
        Vec3f local;
        if (!FindRigNodePoint(link.linkNode, key, local))
            continue;
        point = Mat4x4::TransformPoint(local, link.linkNode->GetWorldMatrix());
        if (node)
            *node = link.linkNode;
        return true;
    }
    return false;
}

bool Skel_Z::FindLinkBox(NameKey_Z key, OrientedBox& box, Node_Z** node)
{
    const int32_t level = RigNodeLevel();
    if (level < 0 || level >= rig.GetRowCount())
        return false;
    for (const RigLink& link : rig.rows[static_cast<size_t>(level)].links) {
        // Only links whose object is a NodeObject_Z can hold a named box; the others are passed
        // over.
        const auto* object = link.linkNode ? dynamic_cast<const NodeObject_Z*>(link.linkNode->object) : nullptr;
        OrientedBox local;
        if (object == nullptr || !object->FindNamedBox(key, local))
            continue;
        box = RigBoxToWorld(local, link.linkNode->GetWorldMatrix());
        if (node)
            *node = link.linkNode;
        return true;
    }
    return false;
}
