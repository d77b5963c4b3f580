#pragma once

class Console_Z;

/// Registers the race generator's commands: "GenerateMissioN" and "DebugGenerateMissioN" (races
/// laid on the generated world's road network, then the race list rebuilt), "SaVegeneratedMission"
/// (the mission list and its statistics) and "SavePointOfInterest" (the world's points of interest).
void RegisterRaceGenerationCommands(Console_Z& console);
