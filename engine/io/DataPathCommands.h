#pragma once

class Console_Z;

/// Switches of the class manager's big-file mode set by "EnableBF"; the class manager takes them
/// over when it exists. Main thread.
struct BigFileSwitches {
    bool read = false;
    bool write = false;
};
BigFileSwitches& GetBigFileSwitches();

/// Registers "SetDBPath", "SetDFPath", "SetBFPath", "EnableBF" and "DisableFileMirroring".
void RegisterDataPathCommands(Console_Z& console);
