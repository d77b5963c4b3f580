#pragma once

#include <cstdint>

class Console_Z;

/// Registers the mission, hub, teleport, unlock, money and fog-of-war commands
/// ("STARTMission", "KillMission", "AskMenuSave", "TeLePort", "TeleportToHub",
/// "AddCommandAfterTeleport", "GotoDummyTeleport", "UnlockAll", "BuyAll",
/// "ResetFogOfWar" ...).
void RegisterGameMissionCommands(Console_Z& console);

/// The yurn balance after "UnlockAll": 99,999,999 when the balance was 1 to
/// 4,194,967,296 read as an unsigned number, else the balance plus 99,999,999,
/// computed in 64 bits and held within the 32-bit range.
int32_t RaisedYurnBalance(int32_t balance);
