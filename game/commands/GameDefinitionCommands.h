#pragma once

class Console_Z;

/// Registers the definition commands of the game's scripts: levels and their missions, cut-scenes
/// and material libraries, characters, menus, multiplayer games and championships, music,
/// dialogues, text infos, languages, the screen ratio and the start base.
void RegisterGameDefinitionCommands(Console_Z& console);
