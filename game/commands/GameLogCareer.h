#pragma once

#include <string>

class ScriptManager_G;

/// The game log's career lines: player 0's in-game layer and its race page, the hubs with their
/// uid, opening score and race tables, the level's race list with each race's career state, and
/// the unlock rules with their conditions and new marks, the vehicle catalogue, the extras and
/// the pilot liveries.
void AppendCareerLog(std::string& text, const ScriptManager_G& module);
