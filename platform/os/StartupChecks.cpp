#include "platform/os/StartupChecks.h"

#include "engine/kernel/Log_Z.h"

bool StartupChecks::HasMediaCenterSwitch(const std::string& commandLine)
{
    return commandLine.find("-mce") != std::string::npos;
}

bool StartupChecks::VirtualMemoryEnabled()
{
    return true;
}

bool StartupChecks::CheckParentalControl()
{
    return true;
}

bool StartupChecks::CheckNoInstallerRunning()
{
    return true;
}

void StartupChecks::CheckGameInstalled()
{
}

void StartupChecks::AllowAccessibilityShortcutKeys(bool)
{
}

bool StartupChecks::RestartMediaCenterShell()
{
    return false;
}

bool StartupChecks::StartUpdater(bool requested, const std::string& path)
{
    if (requested)
        LogF(kLogChannel, 0, ">! No title updater on this platform: %s not started", path.c_str());
    return false;
}
