#pragma once

#include "engine/play/ViewportSceneDrawer.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/SceneObjects.h"

/// The renderer's two links to the scene side, as start-up sets them. Declared before the renderer
/// they serve, so that they outlive it.
struct SceneLinks {
    SceneObjects objects;
    ViewportSceneDrawer drawer;

    void Attach(Renderer_Z& renderer)
    {
        renderer.SetSceneObjectLink(&objects);
        renderer.SetSceneDrawer(&drawer);
    }
};
