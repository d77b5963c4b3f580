#pragma once

class Console_Z;

/// Registers the first game commands, at the head of the world and game commands: "SetGame",
/// "ActivateGame", "DeactivateGame" and "RemoveGame".
void RegisterGameManagerCommands(Console_Z& console);

/// Registers the game commands that follow the world commands: "SetMonoGame",
/// "SwitchGameToMono", "SwitchGameToMUlti", the player commands, "REsetGame", the camera commands
/// and the cut-scene commands "LoadRTC", "PlayRTC" and "SHutRTC".
void RegisterGamePlayerCommands(Console_Z& console);
