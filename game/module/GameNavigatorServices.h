#pragma once

#include "game/weather/NavigatorServices.h"

class ScriptManager_G;

/// The game module's answers to the route arrows: player 0's in-game layer holds the arrow page
/// and the map page, and the module's mission manager the current mission (none runs yet).
/// Installed by the module's Init beside the weather's services, taken out with them. Main thread.
class GameNavigatorServices : public NavigatorServices {
public:
    explicit GameNavigatorServices(const ScriptManager_G& module) : module(module) {}
    Navigator3dHUD* GetLocalNavigator3dHUD() override;
    MapHUD* GetPlayerMapHUD() override;
    bool ReadCurrentMission(int32_t& state, int32_t& mode) override;

private:
    const ScriptManager_G& module;
};
