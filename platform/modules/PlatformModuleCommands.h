#pragma once

class Console_Z;

/// "RegisterNetManager", "StartDataBase", "StartIGA", "InstallGameFiles" and "WriteDeviceTrace".
void RegisterPlatformModuleCommands(Console_Z& console);
