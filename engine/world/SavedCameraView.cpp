/*
 * Keeps a camera's clip distances and the viewport's projection so that they can be put back after
 * a temporary change; the view matrix is not saved but read again from the camera.
 */
#include "engine/world/SavedCameraView.h"

#include "engine/render/DrawContext.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/WorldDrawContext.h"

#include <algorithm>
#include <iterator>

SavedCameraView::SavedCameraView(const Camera_Z& camera, const DrawContext& context)
    : nearDistance(camera.GetNear()), farDistance(camera.GetFar()), farLimit(camera.GetFarLimit())
{
    if (context.viewport != nullptr)
        std::copy(std::begin(context.viewport->projection), std::end(context.viewport->projection), projection);
}

void SavedCameraView::Restore(Camera_Z& camera, DrawContext& context) const
{
    context.viewMatrix = camera.GetInverseMatrix(world_draw::CurrentBuffer());
    camera.SetNear(nearDistance);
    camera.SetFarAndLimit(farLimit);
    if (context.viewport != nullptr)
        Camera_Z::UpdateProjection(*context.viewport);
    // This must follow SetFarAndLimit, which was given the limit; the saved projection then
    // replaces the one just computed.
    camera.SetFar(farDistance);
    if (context.viewport != nullptr)
        std::copy(std::begin(projection), std::end(projection), context.viewport->projection);
}
