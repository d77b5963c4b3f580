#include "engine/geometry/MeshPc_Z.h"
#include "engine/geometry/ShadowLightDirection.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/LightGathering.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"

namespace {

constexpr uint8_t kShadowVolumeKind = 14;
constexpr uint16_t kShadowVolumeState = 0xA21;
/// Shadow volumes sort as far as anything of their kind.
constexpr float kShadowVolumeDistance = 200000.0f;
/// Only the lights of this group cast shadow volumes.
constexpr uint32_t kShadowCastingLights = 0x1000000u;

// The node's lights as the mesh sees them, of the shadow-casting group only.
void SelectShadowLights(DrawContext& context, const Node_Z& node, const Object_Z& mesh)
{
    const Mat4x4& world = node.GetWorldMatrix();
    context.objectInverseWorld = Mat4x4::Invert(world);
    context.objectRotation = Quat::FromMatrix(world);
    context.objectScale = world.Row(0).Length();
    context.objectFlags = mesh.flags;
    context.excludedGroups = 0;
    ObjectBounds bounds;
    bounds.centre = {mesh.bounds[0], mesh.bounds[1], mesh.bounds[2]};
    bounds.halfSizes[0] = bounds.halfSizes[1] = bounds.halfSizes[2] = mesh.bounds[3];
    GatherMeshLights(context, bounds, false, kShadowCastingLights);
}

} // namespace

void MeshPc_Z::DrawShadowVolume(DrawContext& context, ObjectDatas_Z*)
{
    Renderer_Z* renderer = gData.renderer;
    Node_Z* node = context.currentNode;
    if (renderer == nullptr || node == nullptr || node->worldMatrix == nullptr)
        return;
    renderer->SetDefaultMaterial();
    DrawState& state = renderer->GetDrawState();
    state.renderStateMask = static_cast<uint16_t>((kShadowVolumeState | renderer->GetRenderStateSetMask()) &
                                                  renderer->GetRenderStateKeepMask());
    state.drawKind = kShadowVolumeKind;
    renderer->InvalidateOverlapping(PacketType::Volume);
    renderer->drawDistance = kShadowVolumeDistance;
    state.depthKey = kShadowVolumeDistance;
    SelectShadowLights(context, *node, *this);
    const Float4 light = ComputeShadowLightDirection(context);
    auto& volume = renderer->AllocPacketAs<VolumeConstant_Z>(PacketType::Volume);
    volume.reg[0].x = 0.0f;
    volume.reg[0].y = volumeLength;
    volume.reg[0].z = 0.0f;
    volume.reg[1] = {light.x, light.y, light.z, 0.0f};
    volume.reg[2] = {0.0f, 1.0f, 0.0f, 0.0f};
    int32_t previous = -1;
    for (PrimitiveRecord& primitive : primitives)
        previous = renderer->BeginChainedDrawRecord(previous, &primitive, 0);
}
