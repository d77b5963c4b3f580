#pragma once

class Console_Z;

/// Registers the pilot livery commands: "AddPilotLivery", "AddPilotLiveryColor" and
/// "EndOfParsePilotLivery", which fill the game module's pilot livery list.
void RegisterPilotLiveryCommands(Console_Z& console);
