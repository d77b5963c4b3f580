#pragma once

#include "game/agents/LocalPlayerSource.h"

class CameraAgent_Z;
class MVehicle_G;
class Player_G;

/// The local player as the player subsystem knows it: player 0 of the first game, its movement
/// manipulator (a PlayerMove_G), its vehicle agent and mover, and the camera agent of its index
/// with that agent's camera manipulator. The game module installs one at start-up. Main thread.
class PlayerLocalSource : public LocalPlayerSource {
public:
    bool HasPlayer() override;
    Node_Z* GetModelNode() override;
    const ControlRecord* GetControlState() override;
    BoostGauge* GetBoostGauge() override;
    uint8_t GetGameplaySuspended() override;
    IT_Dyn_VehicleMove_G* GetVehicleMove() override;
    bool ReadVehicle(LocalVehicleReading& out) override;
    bool ReadVehicleState(LocalVehicleStateRecord& out) override;
    float GetVehicleFloat(int32_t index) override;
    bool GetWheelCompression(int32_t wheel, float& out) override;
    Handle_Z GetVehicleHandle() override;
    Node_Z* GetVehicleNode() override;
    bool ReadVehicleAgent(LocalVehicleAgentReading& out) override;
    ZoneValueSet* GetWearSets() override;
    Manipulator_Z* GetCameraManipulator() override;
    Camera_Z* GetCameraObject() override;
    Node_Z* GetCameraNode() override;
    bool EjectPilot() override;
    void ResetPilot() override;
    bool StartPoseCapture(const char* name, int32_t samplesPerSecond) override;
    void StopPoseCapture() override;
    void ClearBreadcrumbs() override;

protected:
    static Player_G* Player();
    /// The player's vehicle agent, or null.
    static MVehicle_G* Vehicle();

private:
    static CameraAgent_Z* CameraAgent();
    /// The camera's viewport: its manipulator's when it has one, else the camera agent's view.
    static int32_t CameraViewport();
};
