#pragma once

#include "game/player/PlayerServices.h"

class ScriptManager_G;

/// The game module's answers to the players: the dummy-teleport record of its game commands, the
/// "DUMMY_TELEP" node, whether play runs and its worlds' logic agents. Installed by the module's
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

private:
    ScriptManager_G& module;
};
