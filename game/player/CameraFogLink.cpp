/*
 * Keeps a fog volume in front of the camera and changes its look to suit the place the camera is
 * in. LinkWorld picks the volume to start with; Update then searches below the camera from time to
 * time and places the fog on each call. Search and TakeOver set only targets once a fog is linked,
 * and Place glides the volume towards them, or jumps there when snap is set.
 */
#include "game/player/CameraFogLink.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/play/GameWorld.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NearestRayHit.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/HFog_Z.h"
#include "game/agents/AgentParam.h"
#include "game/player/CameraGeometry.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr float kSameFogTarget = 1e-6f;
/// Below this a direction gives no basis for the fog's orientation.
constexpr float kNoFogDirection = 1e-6f;

// Null for a missing node, an empty one or one that carries another kind of object, so callers can
// pass any node without testing it first.
HFog_Z* FogObjectOf(const Node_Z* node)
{
    if (node == nullptr || node->object == nullptr || node->object->type != static_cast<uint16_t>(ObjectType::HFog))
        return nullptr;
    return dynamic_cast<HFog_Z*>(node->object);
}

bool SameFogVector(const Vec3f& a, const Vec3f& b)
{
    return std::fabs(a.x - b.x) <= kSameFogTarget && std::fabs(a.y - b.y) <= kSameFogTarget &&
           std::fabs(a.z - b.z) <= kSameFogTarget;
}

// The fog's "shape" is its three colour values packed in a vector, so that it can be compared and
// damped like the extents.
Vec3f FogShapeOf(const HFog_Z& fog)
{
    return Vec3f(fog.colour[0], fog.colour[1], fog.colour[2]);
}

void SetFogShape(HFog_Z& fog, const Vec3f& shape)
{
    fog.colour[0] = shape.x;
    fog.colour[1] = shape.y;
    fog.colour[2] = shape.z;
}

// The placement as a note of the null renderer's log, so that a run can follow the fog.
void NoteFogPlacement(const Node_Z& node, const HFog_Z& fog)
{
    auto* recorder = dynamic_cast<NullRenderer_Z*>(gData.renderer);
    if (recorder == nullptr)
        return;
    char line[192];
    std::snprintf(line, sizeof line, "fog %08X position %.2f %.2f %.2f size %.2f %.2f %.2f",
                  static_cast<unsigned>(node.GetNameKey()),
                  fog.position.x, fog.position.y, fog.position.z, fog.size.x, fog.size.y, fog.size.z);
    recorder->GetLog().Note(line);
}

} // namespace

HFog_Z* CameraFogLink::Fog() const
{
    return FogObjectOf(dynamic_cast<const Node_Z*>(fogNode.Get()));
}

// The extra fraction stays 0 when the parameter is missing, doesn't start with a number or is
// negative. std::from_chars skips no leading blanks, so " 0.2" also reads as 0.
void CameraFogLink::ReadParams(const Node_Z& node)
{
    extraFraction = 0.0f;
    char value[kParamWordBytes] = {};
    if (GetAgentParam(&node, kParamDelta, value, -1, nullptr, nullptr)) {
        float read = 0.0f;
        const char* end = value + std::strlen(value);
        std::from_chars(value, end, read);
        extraFraction = read > 0.0f ? read : 0.0f;
    }
    linkedToCamera = GetAgentParam(&node, kParamLinkToCamera, nullptr, -1, nullptr, nullptr) ? 1 : 0;
}

// Only direct children of the world's root are looked at, and the first one with fog wins.
// Clearing linked makes the next TakeOver write its values straight into the volume.
void CameraFogLink::LinkWorld(Handle_Z world)
{
    worldReference = world;
    reserved[0] = -1.0f;
    reserved[1] = -1.0f;
    linked = 0;
    const Node_Z* root = GameWorld::GetRoot(world);
    Node_Z* found = nullptr;
    for (Node_Z* node = root != nullptr ? root->firstChild : nullptr; node != nullptr && found == nullptr;
         node = node->nextSibling)
        if (FogObjectOf(node) != nullptr)
            found = node;
    if (found == nullptr)
        return;
    fogNode = found->GetHandle();
    // A volume whose first child also carries fog is described by that child.
    Node_Z* source = FogObjectOf(found->firstChild) != nullptr ? found->firstChild : found;
    const HFog_Z& fog = *FogObjectOf(source);
    ReadParams(*source);
    shapeTarget = shapeAtLink = FogShapeOf(fog);
    extentsTarget = fogSize = extentsAtLink = fog.size;
}

// Casts a ray down from the camera and climbs from the node it hits to the nearest ancestor,
// itself included, with an enabled fog. If there is none, the current fog stays.
void CameraFogLink::Search(const Vec3f& position, Handle_Z world)
{
    NodeWorld* grid = GameWorld::AsNodeWorld(world);
    if (grid == nullptr)
        return;
    const MoveHit nearest = NearestRayHit(*grid, DownwardRay(position, kSearchLength), kSearchValues);
    if (nearest.valid == 0)
        return;
    Node_Z* node = nearest.node;
    while (node != nullptr && (FogObjectOf(node) == nullptr || FogObjectOf(node)->enabled == 0))
        node = node->parent;
    if (node == nullptr)
        return;
    const HFog_Z& fog = *FogObjectOf(node);
    // The handle has to be set before TakeOver, which writes to the volume that Fog() finds
    // through it.
    fogNode = node->GetHandle();
    TakeOver(FogShapeOf(fog), fog.size * node->worldScale);
    ReadParams(*node);
    fogSize = fog.size;
}

// Returns true only when a new target was accepted. The first fog after LinkWorld is applied at
// once; later ones just record the present look and leave the change to Place.
bool CameraFogLink::TakeOver(const Vec3f& shape, const Vec3f& extents)
{
    if (SameFogVector(shape, shapeTarget) && SameFogVector(extents, extentsTarget))
        return false;
    HFog_Z* fog = Fog();
    if (fog == nullptr)
        return false;
    shapeTarget = shape;
    extentsTarget = extents;
    if (linked != 0) {
        offset = 0.0f;
        shapeAtLink = FogShapeOf(*fog);
        extentsAtLink = fog->size;
    } else {
        SetFogShape(*fog, shape);
        fog->size = extentsTarget;
        linked = 1;
    }
    return true;
}

void CameraFogLink::Place(Handle_Z cameraNodeHandle, float dt)
{
    auto* node = dynamic_cast<Node_Z*>(fogNode.Get());
    HFog_Z* fog = FogObjectOf(node);
    const auto* cameraNode = dynamic_cast<const Node_Z*>(cameraNodeHandle.Get());
    const auto* camera = cameraNode != nullptr ? dynamic_cast<const Camera_Z*>(cameraNode->object) : nullptr;
    if (fog == nullptr || camera == nullptr)
        return;
    const Vec3f eye = cameraNode->GetWorldMatrix().Translation();
    // Points from the camera's target back to the eye, against the direction of view.
    Vec3f d = eye - camera->GetTargetPoint();
    const float length = d.Length();
    if (length <= kNoFogDirection)
        return;
    d /= length;
    // The fog's x axis is d x z: a view along the z axis gives none, and the fog stays put.
    Vec3f xAxis = Vec3f::Cross(d, Vec3f(0.0f, 0.0f, 1.0f));
    if (xAxis.Length() <= kNoFogDirection)
        return;

    // With a base of 100 and an extra fraction of 0.2, extra is 20 and size 120; a node scale of 2
    // then gives extents of 60, which the node scales back up to 120. A scale of 0 counts as 1.
    const float base = linkedToCamera != 0 ? camera->GetFar() : fogSize.x;
    const float extra = base * extraFraction;
    const float size = base + extra;
    const float scale = size / (node->worldScale != 0.0f ? node->worldScale : 1.0f);
    extentsTarget = Vec3f(scale, scale, scale);
    // A snap lasts for one placement: colour, size and offset take their final values and the flag
    // is cleared.
    if (snap != 0) {
        offset = extra;
        SetFogShape(*fog, shapeTarget);
        fog->size = extentsTarget;
        snap = 0;
    } else {
        Vec3f shape = FogShapeOf(*fog);
        DampVector(shape, shape, shapeTarget, kGlideRate, dt);
        SetFogShape(*fog, shape);
        DampVector(fog->size, fog->size, extentsTarget, kGlideRate, dt);
        DampFloatTowardsClamped(offset, extra, kGlideRate, dt, offset);
    }
    // The fog's centre lies size.x ahead of the eye, less the offset. After a snap at node scale 1
    // with base 100 and extra 20 that is 120 - 20 = 100, so the extra reaches back towards the
    // eye.
    const Vec3f position = eye - d * fog->size.x + d * offset;

    Mat4x4 basis = Mat4x4::Identity();
    basis.SetRow(0, xAxis);
    basis.SetRow(1, d);
    basis.SetRow(2, Vec3f::Cross(xAxis, d));
    Quat rotation = Quat::FromMatrix(basis);

    // The placement was worked out in world space, while the fog stores it relative to the node's
    // parent. A node without a parent keeps the world values.
    Vec3f local = position;
    if (const Node_Z* parent = node->parent) {
        local = Mat4x4::TransformPoint(position, Mat4x4::Invert(parent->GetWorldMatrix()));
        rotation = Quat::Mul(parent->GetInverseRotation(), rotation);
    }
    fog->position = local;
    fog->orientation = rotation;
    // Position and orientation are set by now, since both ways of refreshing the volume come after
    // them.
    if (node->datas != nullptr)
        fog->bind(*node, node->datas);
    else
        fog->RebuildVolumeMatrix();
    NoteFogPlacement(*node, *fog);
}

// Searches when the period has run out or the camera has moved far enough since the last search,
// whichever comes first. The timer restarts even when a search finds nothing.
void CameraFogLink::Update(Handle_Z cameraNodeHandle, Handle_Z world, float dt)
{
    const auto* cameraNode = dynamic_cast<const Node_Z*>(cameraNodeHandle.Get());
    if (cameraNode != nullptr) {
        const Vec3f position = cameraNode->GetWorldMatrix().Translation();
        searchTimer -= dt;
        if (searchTimer <= 0.0f || (position - searchPosition).Length() > kSearchMoveDistance) {
            searchPosition = position;
            Search(position, world);
            searchTimer = kSearchPeriod;
        }
    }
    // Placing is not tied to the search timer, because the fog has to follow each camera movement.
    Place(cameraNodeHandle, dt);
}
