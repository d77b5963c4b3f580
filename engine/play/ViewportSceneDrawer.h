#pragma once

#include "engine/render/SceneDrawer.h"

/// The renderer's scene drawing in the running engine: a viewport shows its scene (world and
/// draw list), the overlay shows the player position when the debug flag asks and then the game's overlay, and a viewport's
/// world drops its one-frame debug lists at the end of the frame. Holds nothing; start-up sets
/// one on the renderer. Main thread.
class ViewportSceneDrawer : public SceneDrawer {
public:
    void DrawScene(Viewport_Z& viewport, DrawContext& context) override;
    void DrawOverlay(Renderer_Z& renderer) override;
    void EndFrame(Viewport_Z& viewport) override;
};
