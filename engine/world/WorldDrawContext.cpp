/*
 * Completes a draw context from the renderer's viewport and its camera, and builds the bit masks
 * that the draw passes test. PrepareContext fills only what is still null, so values set earlier
 * by the caller stand.
 */
#include "engine/world/WorldDrawContext.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/World_Z.h"

#include <algorithm>

namespace world_draw {

void PrepareContext(DrawContext& context, Renderer_Z& renderer, const World_Z& world)
{
    if (context.viewport == nullptr && context.viewportIndex >= 0 && context.viewportIndex < Renderer_Z::kViewportCount) {
        context.viewport = &renderer.GetViewport(context.viewportIndex);
        context.viewportFlags = context.viewport->flags;
        context.viewCount = world.viewCount;
        context.firstView = world.firstView;
    }
    // Looked up apart from the viewport, so a context that came with a viewport but no camera node
    // is completed too.
    if (context.cameraNode == nullptr && context.viewport != nullptr) {
        context.cameraNode = dynamic_cast<Node_Z*>(context.viewport->camera.Get());
        context.camera = context.cameraNode != nullptr ? dynamic_cast<Camera_Z*>(context.cameraNode->object) : nullptr;
        if (context.camera != nullptr) {
            context.viewMatrix = context.camera->GetInverseMatrix(CurrentBuffer());
            context.view = &context.camera->GetFrustum();
        }
    }
}

uint32_t ExclusionMask(uint32_t passFlags)
{
    // Shadow is tested first and wins when both pass bits are set.
    if ((passFlags & DrawContext::kPassShadow) != 0)
        return kShadowExclusion;
    if ((passFlags & DrawContext::kPassCube) != 0)
        return kCubeExclusion;
    return 0;
}

int32_t CurrentBuffer()
{
    return gData.matrixBuffer1 != nullptr ? gData.matrixBuffer1->GetBufferIndex() : 0;
}

uint32_t ObjectMask(const DrawContext& context)
{
    // Views are counted from 1; the world bits stop at bit 31.
    const int32_t view = std::clamp(context.viewCount - 1, 0, 11);
    // A viewCount of 3 gives 0x400000 | 0x40000 = 0x440000; a count of 0 is clamped to the first
    // view.
    return (0x100000u << view) | 0x40000u;
}

uint32_t HiddenMask(const DrawContext& context)
{
    const int32_t index = std::clamp(context.viewportIndex, 0, 19);
    // Index 3 gives 0x8000 | 0x2 = 0x8002; index 19 reaches bit 31, hence the upper clamp.
    return (0x1000u << index) | 0x2u;
}

} // namespace world_draw
