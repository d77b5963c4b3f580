#pragma once

#include <string>

class ScriptManager_G;

/// The game log's items section: every listed prop and currency barrel with its class, position,
/// sleep and (for a barrel) amount and collected flag; the queued messages and unlock notices.
void AppendItemLog(std::string& text);
/// The game log's condition switches: every record with its entries and its last outcome.
void AppendConditionLog(std::string& text, const ScriptManager_G& module);
