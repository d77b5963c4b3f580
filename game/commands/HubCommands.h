#pragma once

class Console_Z;

/// The hub script's commands ("SetHubTargetInfos", "SortHubListByUID", "AddHubCareerRaces",
/// "AddHubTutorialRaces", "AddHubCHallengeRaces", "AddHubTrafficVehicle"): they fill the hub
/// records that the level's hub volumes made with their uid, opening score, race tables and
/// traffic vehicles. Races are found by name in the level's race list.
void RegisterHubCommands(Console_Z& console);
