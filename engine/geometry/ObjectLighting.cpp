/*
 * Gathers the lights that matter to one object and hands its lighting to the renderer.
 * SelectObjectLights stores the object's placement in the context and starts the gathering;
 * PrepareObjectLighting then builds a DrawInfo from the context and queues it. The context is the
 * shared state between the steps, so it must describe the same object in both.
 */
#include "engine/geometry/ObjectLighting.h"

#include "engine/render/DrawContext.h"
#include "engine/render/LightGathering.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"

#include <algorithm>

namespace {

// A selected light of the context as the omni packets take it: world position, range and colour
// (the light's colour times its intensity, white for a light object that gives none), the spot's
// projection (transposed for the registers) and projected bitmap.
OmniLightInstance OmniOfRecord(const LightRecord& record)
{
    OmniLightInstance omni;
    const LightSource& source = record.source;
    omni.position = {record.worldPosition.x, record.worldPosition.y, record.worldPosition.z};
    omni.second = record.worldDirection;
    omni.colour = {source.colour[0], source.colour[1], source.colour[2]};
    omni.ranges[0] = source.range;
    omni.ranges[1] = source.secondRange;
    omni.ranges[2] = source.shading[0];
    omni.ranges[3] = source.shading[1];
    WriteTransposed(omni.spotMatrices[0], source.projectedMatrix);
    // Only the first matrix carries the light's projection; the second is filled with the identity
    // so that it is never left unset.
    WriteTransposed(omni.spotMatrices[1], Mat4x4::Identity());
    omni.projectedBitmap = source.projectedTexture;
    omni.flags = source.flags;
    return omni;
}

} // namespace

DrawInfo MakeObjectDrawInfo(const DrawContext& context, uint32_t objectFlags)
{
    DrawInfo info;
    // Without a current node or its matrix, the rotation and scale keep the defaults of DrawInfo.
    if (const Node_Z* node = context.currentNode; node != nullptr && node->worldMatrix != nullptr) {
        info.hasNode = true;
        // For a unit quaternion the conjugate is the inverse, so this turns the inverse rotation
        // back into the node's rotation.
        info.nodeRotation = node->GetInverseRotation().Conjugate();
        info.nodeScale = node->GetMatrixScale().x;
    }
    info.environment = context.lightEnvironment;
    info.objectFlags = objectFlags;
    info.alpha = context.drawAlpha;
    // The limit applies to the selected entries before any are skipped, so a skipped light is not
    // replaced by a later one.
    const int32_t count = std::min(context.selectedLightCount, DrawInfo::kMaxOmniLights);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t entry = context.selectedLights[i];
        if (entry < 0 || entry >= context.meshLightCount || context.meshLights[entry].record == nullptr)
            continue;
        if ((context.meshLights[entry].record->flag & kLightRecordShinesPerPixel) != 0)
            continue;
        // Accepted lights are packed without gaps: if the second of three is skipped, the third
        // takes slot 1 and the count is 2.
        info.omni[info.omniCount++] = OmniOfRecord(*context.meshLights[entry].record);
    }
    return info;
}

bool PrepareObjectLighting(DrawContext& context, Renderer_Z& renderer, uint32_t objectFlags)
{
    const DrawInfo info = MakeObjectDrawInfo(context, objectFlags);
    // With no light environment only the omni lights and the alpha are set.
    if (context.hasLightEnvironment == 0) {
        renderer.SetOmniLights(info);
        renderer.SetObjectAlpha(info.alpha);
        return info.alpha < 1.0f;
    }
    // The camera position is stored before SetObjectLighting, so that the call finds the current
    // one.
    renderer.lightCameraPosition = {context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z};
    return renderer.SetObjectLighting(info);
}

void SelectObjectLights(DrawContext& context, const Node_Z& node, const Object_Z& object, uint32_t groupMask)
{
    const Mat4x4& world = node.GetWorldMatrix();
    context.objectInverseWorld = Mat4x4::Invert(world);
    context.objectRotation = Quat::FromMatrix(world);
    // The scale is the length of the first row, which stands for all axes and so assumes uniform
    // scaling.
    context.objectScale = world.Row(0).Length();
    context.objectFlags = object.flags;
    context.excludedGroups = 0;
    // The block's box: three rows {axis, centre coordinate}, then the half extents.
    const float* block = object.transformBlock;
    ObjectBounds bounds;
    bounds.centre = {block[3], block[7], block[11]};
    for (int axis = 0; axis < 3; ++axis) {
        // Axis 1, for example, takes elements 4 to 6 as its direction and element 13 as its half
        // extent, while element 7 belongs to the centre.
        bounds.axes[axis] = {block[axis * 4], block[axis * 4 + 1], block[axis * 4 + 2]};
        bounds.halfSizes[axis] = block[12 + axis];
    }
    GatherMeshLights(context, bounds, false, groupMask);
}
