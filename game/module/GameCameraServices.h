#pragma once

#include "game/player/CameraMove_G.h"

class ScriptManager_G;

/// The game module's answers to the cameras: each local player index uses the controller of the
/// same number, the input devices are the input manager's, the inversion options, the saved view
/// and the mouse sensitivity are the game options', the mission state is the world's mission
/// status's. Installed by the module at start-up. Main thread.
class GameCameraServices : public CameraServices {
public:
    explicit GameCameraServices(ScriptManager_G& owner) : module(owner) {}
    int32_t ControllerOf(int32_t playerIndex) override;
    int32_t InputDeviceCount() override;
    uint8_t HorizontalInversion() override;
    int32_t VerticalInversion() override;
    int32_t MissionState() override;
    int32_t SavedView() override;
    void SetSavedView(int32_t view) override;
    uint32_t MouseSensitivity() override;
    void MouseMove(float& dx, float& dy) override;

private:
    ScriptManager_G& module;
};
