#pragma once

#include "game/weather/WeatherServices.h"

class ScriptManager_G;

/// The game module's answer to the weather: its game clock as the shared clock. Installed by the
/// module's Init beside the vehicles' services, taken out with them. Main thread.
class GameWeatherServices : public WeatherServices {
public:
    explicit GameWeatherServices(ScriptManager_G& module) : module(module) {}
    uint64_t ReadSharedClock() override;
    /// The module's item manager of the world's managers.
    ItemMgr_G* ItemManager() override;

private:
    ScriptManager_G& module;
};
