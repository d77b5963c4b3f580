#pragma once

#include <string>

class ScriptManager_G;

/// The game log's weather lines: the world's weather manager's time of day and daylight factor,
/// its amounts, wind and base wind, its override flags with their forced values, its gusts, its
/// tornado routes and the effects manager's weather tanks (their counts, voices and registers);
/// one line saying so without a weather manager.
void AppendWeatherLog(std::string& text, const ScriptManager_G& module);
