/*
 * Answers the cameras' questions from the game module's options, the world's mission status and
 * the engine's input manager. Nothing is cached, so each call reads the current value, and a
 * missing input manager or mission status gives zero.
 */
#include "game/module/GameCameraServices.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "game/ai/MissionStatus_G.h"
#include "game/level/GameMgr_G.h"
#include "game/level/ScriptManager_G.h"

namespace {

constexpr int32_t kLocalPlayers = 4;

} // namespace

// Indices 0 to 3 come back unchanged; 4 or -1 gives -1, meaning no controller.
int32_t GameCameraServices::ControllerOf(int32_t playerIndex)
{
    return playerIndex >= 0 && playerIndex < kLocalPlayers ? playerIndex : -1;
}

int32_t GameCameraServices::InputDeviceCount()
{
    const InputPlatForm_Z* input = gData.inputManager;
    return input != nullptr ? static_cast<int32_t>(input->devices.GetCount()) : 0;
}

uint8_t GameCameraServices::HorizontalInversion() { return module.GetGameMgr().invertCameraX; }

int32_t GameCameraServices::VerticalInversion() { return module.GetGameMgr().invertCameraY; }

int32_t GameCameraServices::MissionState()
{
    // The cast also gives null for an empty slot, so a result of 0 can mean state 0 or no mission
    // status.
    const auto* status = dynamic_cast<const MissionStatus_G*>(module.GetWorldManager(WorldManagerSlot::MissionStatus).Get());
    return status != nullptr ? status->state : 0;
}

int32_t GameCameraServices::SavedView() { return module.GetGameMgr().savedView; }

void GameCameraServices::SetSavedView(int32_t view) { module.GetGameMgr().savedView = view; }

uint32_t GameCameraServices::MouseSensitivity() { return module.GetGameMgr().mouseSensitivity; }

void GameCameraServices::MouseMove(float& dx, float& dy)
{
    // Both outputs are written even without an input manager, so the caller need not clear them
    // first.
    const InputPlatForm_Z* input = gData.inputManager;
    dx = input != nullptr ? input->mouseMove[0] : 0.0f;
    dy = input != nullptr ? input->mouseMove[1] : 0.0f;
}
