#pragma once

#include <string>

class ScriptManager_G;

/// The game log's weather lines: the world's weather manager's time of day and daylight factor,
/// its amounts, wind and base wind, its override flags with their forced values, its gusts, its
/// tornado routes and the effects manager's weather tanks (their counts, voices and registers);
/// one line saying so without a weather manager.
void AppendWeatherLog(std::string& text, const ScriptManager_G& module);

/// The game log's route arrow lines: player 0's arrow page (its shown state, the map page's route
/// count, the emitter), its smoothed route, guide path and arrow path point by point, and each
/// ribbon's distance along the arrow path, opacity, position and normal; one line saying so
/// without a player layer.
void AppendNavigatorLog(std::string& text, const ScriptManager_G& module);
