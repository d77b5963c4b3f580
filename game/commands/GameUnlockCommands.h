#pragma once

class Console_Z;

/// Registers the unlock rule readers ("UnlockNeed", "UnlockTT", "UnlockPlayMission",
/// "UnlockRTC") and "ForceUnLock", which marks a named mission won and open.
void RegisterGameUnlockCommands(Console_Z& console);
