/*
 * Ties a manipulator's activation to its place in a viewport's draw list. Showing adds the handle
 * and then activates; hiding undoes both in the same order, guarded by the shown byte.
 */
#include "engine/scene/ManipulatorDraw_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/ViewportDrawList.h"

void ManipulatorDraw_Z::Update(float)
{
}

void ManipulatorDraw_Z::Draw(Viewport_Z&)
{
}

Viewport_Z* ManipulatorDraw_Z::GetViewport() const
{
    Renderer_Z* renderer = gData.renderer;
    // An index out of range yields null, which makes adding and removing do nothing.
    if (renderer == nullptr || viewportIndex < 0 || viewportIndex >= Renderer_Z::kViewportCount)
        return nullptr;
    return &renderer->GetViewport(viewportIndex);
}

void ManipulatorDraw_Z::AddToViewport()
{
    if (Viewport_Z* viewport = GetViewport())
        ViewportDrawList(*viewport).AddDraw(GetHandle());
}

void ManipulatorDraw_Z::RemoveFromViewport()
{
    if (Viewport_Z* viewport = GetViewport())
        ViewportDrawList(*viewport).RemoveDraw(GetHandle());
}

void ManipulatorDraw_Z::Activate(int32_t viewport)
{
    // Keeps viewportIndex from changing while the old viewport's list still holds the handle.
    if (shown != 0)
        return;
    viewportIndex = viewport;
    AddToViewport();
    // Shown before the activation, whose notification may look at it.
    shown = 1;
    Manipulator_Z::Activate();
}

void ManipulatorDraw_Z::Reactivate()
{
    Activate(viewportIndex);
}

void ManipulatorDraw_Z::Deactivate()
{
    if (shown == 0)
        return;
    // Uses viewportIndex, which stays set afterwards so that Reactivate can return to it.
    RemoveFromViewport();
    shown = 0;
    Manipulator_Z::Deactivate();
}
