#pragma once

#include "engine/scene/SceneObjects.h"

/// The scene's object link with the world's cameras: a viewport's camera node, when it carries a
/// camera, gives the renderer its near and far planes, eye and matrices. Holds nothing; start-up
/// sets one on the renderer. Main thread.
class WorldObjects : public SceneObjects {
public:
    bool ViewportCameraOf(const Viewport_Z& viewport, ViewportCamera& out) const override;
};
