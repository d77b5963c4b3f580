#pragma once

#include <string>
#include <string_view>

class Console_Z;
class ScriptManager_G;

/// The game module's state as text: its game managers (slot, class, activity), the level agent,
/// the options, the play time and game clock, the flash-light pool and the player light, then
/// each game of the game manager with the managers bound to it, then the levels (missions,
/// cut-scenes, data entries), characters, languages and menus. Later parts of the game add
/// their own lines.
std::string GameLogText(const ScriptManager_G& module);

/// Writes GameLogText into a file of the output folder (through a temporary file); false, with
/// one ">?" line, for a name with a separator or "..", or when the file cannot be written.
bool WriteGameLogFile(const ScriptManager_G& module, std::string_view name, std::string_view outputFolder);

/// Registers "WriteGameLog name".
void RegisterGameLogCommands(Console_Z& console);
