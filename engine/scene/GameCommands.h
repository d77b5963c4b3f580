#pragma once

class Console_Z;

/// Registers the game manager's commands that levels use to make, fill and show a game:
/// "SetGame", "ActivateGame", "DeactivateGame", "SetMonoGame" and "AddGamePlayer".
void RegisterGameManagerCommands(Console_Z& console);
