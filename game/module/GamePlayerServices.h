#pragma once

#include "game/player/PlayerServices.h"

class ScriptManager_G;

/// The game module's answers to the players: the dummy-teleport record of its game commands, the
/// "DUMMY_TELEP" node, whether play runs, its worlds' logic agents, its action set, the level
/// flow's placement and respawn of the player, the player's layer and the career odometer. Installed by the module's
/// Init beside the volumes' services, taken out with them. Main thread.
class GamePlayerServices : public PlayerServices {
public:
    explicit GamePlayerServices(ScriptManager_G& module) : module(module) {}
    bool IsTeleportOn() override;
    int32_t& TeleportTarget() override;
    const char* TeleportName() override;
    Handle_Z FindTeleportDummy() override;
    bool IsPlayRunning(const Player_G& player) override;
    bool RunLogicCommand(const Player_G& player, int32_t command, const int32_t* arguments, bool& answer) override;
    int32_t PlayerInputTemplate() override;
    void SetMenuInputMode(bool on) override;
    /// Asks the generated world of the player's game, paused, for the ground around the player.
    void PlacePlayer(Player_G& player) override;
    bool SnapPlayerToRespawn(Player_G& player) override;
    void ShowInGameLayer(Player_G& player, int32_t viewSlot) override;
    Odometer* GetOdometer() override;
    /// The race manager is in a race (its state not idle).
    bool IsMissionRunning() override;
    PilotLookSave* GetPilotLookSave() override;
    bool IsBikeMode() override;

private:
    ScriptManager_G& module;
};
