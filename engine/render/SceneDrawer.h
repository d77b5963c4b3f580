#pragma once

class DrawContext;
class Renderer_Z;
class Viewport_Z;

/// The drawing that the renderer's frame asks of the side that owns games, worlds and cameras,
/// which sits above the renderer. That side sets one on the renderer at start-up; a renderer
/// without one draws the overlay's console only. Main thread.
class SceneDrawer {
public:
    virtual ~SceneDrawer() = default;
    /// Draws the scene that a split or full-screen viewport shows.
    virtual void DrawScene(Viewport_Z& viewport, DrawContext& context) = 0;
    /// The overlay's debug drawing that comes before the console.
    virtual void DrawOverlay(Renderer_Z& renderer) = 0;
    /// The end of a viewport's frame: what its world keeps for one frame goes.
    virtual void EndFrame(Viewport_Z& viewport) = 0;
};
