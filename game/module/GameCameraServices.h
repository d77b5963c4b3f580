#pragma once

#include "game/player/CameraMove_G.h"

class ScriptManager_G;

/// The game module's answers to the cameras: each local player index uses the controller of the
/// same number, the input devices are the input manager's, and the inversion options are the
/// game options'. Installed by the module at start-up. Main thread.
class GameCameraServices : public CameraServices {
public:
    explicit GameCameraServices(ScriptManager_G& owner) : module(owner) {}
    int32_t ControllerOf(int32_t playerIndex) override;
    int32_t InputDeviceCount() override;
    uint8_t HorizontalInversion() override;
    int32_t VerticalInversion() override;

private:
    ScriptManager_G& module;
};
