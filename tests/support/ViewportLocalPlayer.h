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
    Node_Z* GetModelNode() override { return nullptr; }
    const ControlRecord* GetControlState() override { return nullptr; }
    BoostGauge* GetBoostGauge() override { return nullptr; }
    uint8_t GetGameplaySuspended() override { return 0; }
    IT_Dyn_VehicleMove_G* GetVehicleMove() override { return nullptr; }
    bool ReadVehicle(LocalVehicleReading&) override { return false; }
    bool ReadVehicleState(LocalVehicleStateRecord&) override { return false; }
    float GetVehicleFloat(int32_t) override { return 0.0f; }
    bool GetWheelCompression(int32_t, float&) override { return false; }
    Handle_Z GetVehicleHandle() override { return Handle_Z(); }
    bool ReadVehicleAgent(LocalVehicleAgentReading&) override { return false; }
    Manipulator_Z* GetCameraManipulator() override { return nullptr; }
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
