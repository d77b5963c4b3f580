#pragma once

#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "game/agents/LocalPlayerSource.h"

/// A local player that has nothing but a camera: viewport 0's camera node and its camera, for
/// tests of what the local player's camera sees without a game. Installed while it lives.
class ViewportLocalPlayer : public LocalPlayerSource {
public:
    ViewportLocalPlayer() { Install(this); }
    ~ViewportLocalPlayer() override { Install(nullptr); }
    ViewportLocalPlayer(const ViewportLocalPlayer&) = delete;
    ViewportLocalPlayer& operator=(const ViewportLocalPlayer&) = delete;

    bool HasPlayer() override { return true; }
    Node_Z* GetCameraNode() override
    {
        return gData.renderer != nullptr ? dynamic_cast<Node_Z*>(gData.renderer->GetViewport(0).camera.Get())
                                         : nullptr;
    }
    Camera_Z* GetCameraObject() override
    {
        Node_Z* node = GetCameraNode();
        return node != nullptr ? dynamic_cast<Camera_Z*>(node->object) : nullptr;
    }
};
