/*
 * Answers the program entry's start-up questions with fixed results, apart from a search of the
 * command line and a log line for a prepared update.
 */
#include "platform/os/StartupChecks.h"

#include "engine/kernel/Log_Z.h"

bool StartupChecks::HasMediaCenterSwitch(const std::string& commandLine)
{
    // A match at the very start gives position 0, so the result is compared with npos.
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

bool StartupChecks::StartUpdater(bool requested, const std::string& path, const std::string& parameters)
{
    if (requested)
        LogF(kLogChannel, 0, ">! A title update is ready: %s %s (no updater runs on this platform: nothing started)",
             path.c_str(), parameters.c_str());
    return false;
}
