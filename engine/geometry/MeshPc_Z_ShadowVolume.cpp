/*
 * Queues a mesh's shadow volume for drawing. It sets the renderer's state, selects the
 * shadow-casting lights for the current node, fills one constant packet from the light direction
 * and volumeLength, then begins one draw record per primitive. State and constants are in place
 * before the first record is begun.
 */
#include "engine/geometry/MeshPc_Z.h"
#include "engine/geometry/ObjectLighting.h"
#include "engine/geometry/ShadowLightDirection.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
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

} // namespace

void MeshPc_Z::DrawShadowVolume(DrawContext& context, ObjectDatas_Z*)
{
    Renderer_Z* renderer = gData.renderer;
    Node_Z* node = context.currentNode;
    // Without a renderer, a current node or its world matrix, the call ends before any renderer
    // state is changed.
    if (renderer == nullptr || node == nullptr || node->worldMatrix == nullptr)
        return;
    renderer->SetDefaultMaterial();
    DrawState& state = renderer->GetDrawState();
    renderer->SetRecordState(kShadowVolumeState);
    state.drawKind = kShadowVolumeKind;
    renderer->InvalidateOverlapping(PacketType::Volume);
    renderer->drawDistance = kShadowVolumeDistance;
    state.depthKey = kShadowVolumeDistance;
    SelectObjectLights(context, *node, *this, kShadowCastingLights);
    const Float4 light = ComputeShadowLightDirection(context);
    auto& volume = renderer->AllocPacketAs<VolumeConstant_Z>(PacketType::Volume);
    volume.reg[0].x = 0.0f;
    volume.reg[0].y = volumeLength;
    volume.reg[0].z = 0.0f;
    volume.reg[1] = {light.x, light.y, light.z, 0.0f};
    volume.reg[2] = {0.0f, 1.0f, 0.0f, 0.0f};
    // Each record is given its predecessor's result, so the records form one chain in primitive
    // order; -1 starts it.
    int32_t previous = -1;
    for (PrimitiveRecord& primitive : primitives)
        previous = renderer->BeginChainedDrawRecord(previous, &primitive, 0);
}
