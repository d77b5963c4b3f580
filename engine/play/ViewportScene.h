#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/kernel/NameKey_Z.h"

class DrawContext;
class Viewport_Z;

/// The scene side of a renderer viewport: binding a world to it, drawing its world and its draw
/// list through its camera, its render-to-texture material and framing an object. The renderer
/// owns the viewports; games bind worlds and camera nodes to them. Main thread.
class ViewportScene {
public:
    /// Binds the world and takes its first zone object as the viewport's zone.
    static void SetWorld(Viewport_Z& viewport, Handle_Z world);
    /// Marks the viewport's zone object for the handle check.
    static void Mark(const Viewport_Z& viewport);
    /// The inverse camera matrix of the viewport's camera for the node pool's current buffer;
    /// identity when the camera node carries no camera.
    static Mat4x4 GetInverseCameraMatrix(const Viewport_Z& viewport);
    /// Draws the world through the camera between the world's scene-draw hooks, then the draw list.
    static void Draw(Viewport_Z& viewport, DrawContext& context);
    /// Makes the material and bitmap a render-to-texture viewport draws into, once.
    static void EnsureRenderedMaterial(Viewport_Z& viewport);
    /// Aims the viewport's camera at the named object from a distance that shows all of it.
    static bool FrameObject(Viewport_Z& viewport, NameKey_Z key);
};
