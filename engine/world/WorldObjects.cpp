/*
 * Resolves a viewport's camera handle to a node, then to the camera that node carries, and copies
 * out its planes, eye and matrices.
 */
#include "engine/world/WorldObjects.h"

#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"

bool WorldObjects::ViewportCameraOf(const Viewport_Z& viewport, ViewportCamera& out) const
{
    const auto* node = dynamic_cast<const Node_Z*>(viewport.camera.Get());
    const auto* camera = node != nullptr ? dynamic_cast<const Camera_Z*>(node->object) : nullptr;
    // A node without a world matrix is refused as well; out stays untouched on false.
    if (camera == nullptr || node->worldMatrix == nullptr)
        return false;
    out.nearPlane = camera->GetNear();
    out.farPlane = camera->GetFar();
    out.worldMatrix = node->GetWorldMatrix();
    out.eye = out.worldMatrix.Translation();
    out.cameraMatrix = camera->GetCameraMatrix();
    return true;
}
