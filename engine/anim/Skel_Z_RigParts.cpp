/*
 * Applies changes to the separately attached parts of a vehicle rig: colour, a scale value,
 * visibility, impact damage and handle marking. Colour, value and marking share one walk over the
 * wheel and link nodes, while visibility touches the link nodes only. Damage works on the first
 * row and measures the impact in each part's own space before passing it on to the dynamic parts
 * and wheels.
 */
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/collision/BoxTests.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>

namespace {

/// The impact sphere in the node's own space.
Sphere RigSphereInNode(const Sphere& world, const Node_Z& node)
{
    // The radius is divided by worldScale to match the inverse-transformed centre: a world radius
    // of 2 on a node scaled by 4 becomes 0.5. A scale of zero or less counts as 1, which avoids
    // dividing by zero.
    const Mat4x4 inverse = Mat4x4::Invert(node.GetWorldMatrix());
    const float scale = node.worldScale > 0.0f ? node.worldScale : 1.0f;
    return {Mat4x4::TransformPoint(world.centre, inverse), world.radius / scale};
}

/// How deep the sphere reaches into the object's "DYN_DAMAGE" box: positive when it reaches it.
bool RigDamageBoxDepth(const Node_Z& node, const Sphere& local, float& depth)
{
    static const NameKey_Z damageBoxKey = NameKeyOf("DYN_DAMAGE");
    const auto* object = dynamic_cast<const NodeObject_Z*>(node.object);
    OrientedBox box;
    if (object == nullptr || !object->FindNamedBox(damageBoxKey, box))
        return false;
    Vec3f nearest = local.centre;
    ClampPointToOrientedBox(local.centre, box, nearest);
    // With a radius of 0.5 and the nearest box point 0.2 away, the depth is 0.3. A distance is
    // never negative, so the depth can't exceed the radius.
    depth = local.radius - (local.centre - nearest).Length();
    return depth > 0.0f;
}

// Within a row the wheels come before the links. Empty slots are skipped, so a visitor needs no
// null test.
template <class Visit>
void ForEachRigPartNode(VehicleRig& rig, Visit visit)
{
    for (RigRow& row : rig.rows) {
        for (RigWheel& wheel : row.wheels)
            if (wheel.node)
                visit(*wheel.node);
        for (RigLink& link : row.links)
            if (link.linkNode)
                visit(*link.linkNode);
    }
}

} // namespace

void Skel_Z::SetRigPartsColour(const float colour[4])
{
    ForEachRigPartNode(rig, [colour](Node_Z& node) { std::copy(colour, colour + 4, node.extraFactors); });
}

void Skel_Z::SetRigPartsNodeValue(float value)
{
    ForEachRigPartNode(rig, [value](Node_Z& node) { node.extraScale = value; });
}

void Skel_Z::SetRigPartsShown(bool shown)
{
    for (RigRow& row : rig.rows)
        for (RigLink& link : row.links)
            if (Node_Z* node = link.linkNode)
                node->flags = shown ? node->flags & ~Node_Z::kHidden : node->flags | Node_Z::kHidden;
}

void Skel_Z::ApplyRigDamage(const Sphere& impact, float amountA, float amountB)
{
    // Negative amounts count as zero, so 5 and -3 give 5, not 2. The negated radius test below
    // also turns away NaN.
    const float total = std::max(amountA, 0.0f) + std::max(amountB, 0.0f);
    if (total == 0.0f || rig.rows.empty() || !(impact.radius > 0.0f))
        return;
    RefreshLocalLinks();
    RigRow& row = rig.rows[0];
    for (RigLink& link : row.links) {
        Node_Z* node = link.linkNode;
        const auto* mesh = node ? dynamic_cast<const NodeObject_Z*>(node->object) : nullptr;
        if (mesh == nullptr || mesh->type != static_cast<uint16_t>(ObjectType::Mesh) || link.dynamicPart < 0 ||
            static_cast<size_t>(link.dynamicPart) >= rig.dynamicParts.size())
            continue;
        const Sphere local = RigSphereInNode(impact, *node);
        float reach = mesh->MeasureSphereReach(local);
        float depth = 0.0f;
        // Only a negative reach falls back to the damage box; a reach of exactly zero leaves the
        // part unharmed.
        if (reach < 0.0f && RigDamageBoxDepth(*node, local, depth))
            reach = local.radius / depth;
        if (reach > 0.0f)
            rig.dynamicParts[static_cast<size_t>(link.dynamicPart)].AddDamage(reach * total);
    }
    for (int32_t w = 0; w < VehicleRig::kWheelCount; ++w) {
        const Node_Z* node = row.wheels[w].node;
        float depth = 0.0f;
        if (node != nullptr) {
            const Sphere local = RigSphereInNode(impact, *node);
            // The depth is above zero here and at most the radius, so the ratio handed to
            // BendWheel lies above 0 and up to 1: 0.3 of 0.5 gives 0.6.
            if (RigDamageBoxDepth(*node, local, depth))
                rig.BendWheel(w, depth / local.radius, total);
        }
    }
}

void Skel_Z::MarkRig()
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    ForEachRigPartNode(rig, [classes](Node_Z& node) { classes->MarkHandle(node.GetHandle()); });
    for (Handle_Z material : rig.lightMaterials)
        classes->MarkHandle(material);
    for (const RigHeadlight& headlight : rig.headlights)
        if (headlight.node)
            classes->MarkHandle(headlight.node->GetHandle());
}
