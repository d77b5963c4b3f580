#include "engine/world/SceneOmniLights.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DeferredOmni.h"
#include "engine/render/DrawContext.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/LightGathering.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/ViewVolume.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/OmniLightLink.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/World_Z.h"

namespace {

constexpr uint32_t kGatheredLightFlag = 0x400000u;
constexpr uint8_t kAfterScenePass = 60;

// The view's projection scales: one over the screen's extents at unit depth, from the viewport's
// projection, or from the view volume while the viewport has none. False without either.
bool OmniViewOf(const DrawContext& context, DeferredOmniView& view)
{
    float extentX = context.view != nullptr ? context.view->tangentX : 0.0f;
    float extentY = context.view != nullptr ? context.view->tangentY : 0.0f;
    if (context.viewport != nullptr && context.viewport->projection[Viewport_Z::kScreenScaleX] > 0.0f &&
        context.viewport->projection[Viewport_Z::kScreenScaleY] > 0.0f) {
        extentX = context.viewport->projection[Viewport_Z::kScreenScaleX];
        extentY = context.viewport->projection[Viewport_Z::kScreenScaleY];
    }
    if (!(extentX > 0.0f) || !(extentY > 0.0f))
        return false;
    view.scaleX = 1.0f / extentX;
    view.scaleY = 1.0f / extentY;
    return true;
}

} // namespace

bool IsSceneOmni(const Node_Z& node)
{
    return (node.flags & Node_Z::kOmni) != 0 ||
           (node.object != nullptr && node.object->type == static_cast<uint16_t>(ObjectType::Omni));
}

bool GatherSceneOmni(DrawContext& context, Node_Z& node, uint32_t rendererFlags)
{
    Object_Z* object = node.object;
    if (object == nullptr || (object->flags & kGatheredLightFlag) == 0 ||
        (rendererFlags & kRendererFlagNoSceneLights) != 0 || context.view == nullptr || node.worldMatrix == nullptr)
        return false;
    const Sphere local{{object->bounds[0], object->bounds[1], object->bounds[2]}, object->bounds[3]};
    const Mat4x4 toView = Mat4x4::Mul(node.GetWorldMatrix(), context.viewMatrix);
    Sphere viewSphere;
    uint32_t clipBits = 0;
    if (!ClipSphereToFrustum(*context.view, viewSphere, clipBits, toView, local, node.worldScale))
        return false;
    LightPlacement placement;
    placement.world = node.GetWorldMatrix();
    placement.rotation = node.worldRotation;
    placement.scale = node.worldScale;
    SetupOmniForMesh(0, viewSphere, context, placement, GatheredLightSource(*object));
    return true;
}

int32_t DrawSceneOmniLights(DrawContext& context, World_Z& world, Renderer_Z& renderer)
{
    DeferredOmniView view;
    if (context.pointLightCount <= 0 || !OmniViewOf(context, view))
        return 0;
    Material_Z* material = nullptr;
    if (const SystemDatas_Z* system = gData.systemDatas)
        material = dynamic_cast<Material_Z*>(system->LightMaterial.Get());
    // The lights add onto the scene drawn before them, in the after-scene pass that the draw
    // state then keeps, so that the back end's passes queued after the scene (the tone mapping)
    // follow them. What else they set of the draw state is put back.
    DrawState& state = renderer.GetDrawState();
    const uint8_t kind = state.drawKind;
    const uint16_t stateMask = state.renderStateMask;
    state.passValue = kAfterScenePass;
    int32_t drawn = 0;
    const int32_t count = context.pointLightCount < DrawContext::kMaxPointLights ? context.pointLightCount
                                                                                 : DrawContext::kMaxPointLights;
    for (int32_t i = 0; i < count; ++i) {
        const LightRecord& light = context.pointLights[i];
        if ((light.source.flags & kLightSpot) != 0)
            continue;
        if (DrawDeferredOmni(renderer, world.drawState.omniQuad, light, view, material, gData.debugFlags[0]))
            ++drawn;
    }
    state.drawKind = kind;
    state.renderStateMask = stateMask;
    return drawn;
}
