#include "engine/play/CameraOccluder_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/Occluder_Z.h"
#include "engine/world/World_Z.h"

void CameraOccluder_Z::Init()
{
    Manipulator_Z::Init();
    if (GetGroup() != kGroupCameraOccluders)
        SetGroup(kGroupCameraOccluders);
    viewportIndex = -1;
}

void CameraOccluder_Z::Update(float)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr || viewportIndex < 0 || viewportIndex >= renderer->ViewportCount())
        return;
    Viewport_Z& viewport = renderer->GetViewport(viewportIndex);
    Camera_Z::UpdateProjection(viewport);
    const auto* world = dynamic_cast<World_Z*>(viewport.world.Get());
    const auto* node = dynamic_cast<Node_Z*>(viewport.camera.Get());
    auto* camera = node != nullptr ? dynamic_cast<Camera_Z*>(node->object) : nullptr;
    if (world == nullptr || camera == nullptr)
        return;
    if (world->zoneObjects.GetCount() == 0) {
        camera->ResetOcclusion();
        return;
    }
    const Handle_Z zone = world->zoneObjects[0];
    const auto* occluder = dynamic_cast<Occluder_Z*>(zone.Get());
    camera->UpdateOcclusion(zone, occluder != nullptr ? static_cast<int32_t>(occluder->polygons.GetCount()) : 0);
}
