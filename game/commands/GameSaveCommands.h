#pragma once

class Console_Z;

/// Registers the save, profile, player and vehicle commands ("InitEmptySave",
/// "RestartFromEmptySave", "PackUnPackSaveBuffer", "Load", "SaveGameData", "SetLoginPassword",
/// "SwitchToNextVehicle", "SwitchToVehicle", "StartVehicle", "PlayerPP" ...).
void RegisterGameSaveCommands(Console_Z& console);
