#pragma once

#include <string>

/// The start-up checks and exit steps of the program entry that have no meaning on Linux. Each one
/// is kept under its name, so the entry reads in its original order, and each is a no-op that says
/// why; none of them starts another program. Main thread.
class StartupChecks {
public:
    /// True when the command line holds "-mce" anywhere, even inside a longer word (case counts).
    static bool HasMediaCenterSwitch(const std::string& commandLine);

    /// True. The check asked that the page file be larger than the physical memory; Linux has no
    /// page file to enable and manages swap and overcommit itself.
    static bool VirtualMemoryEnabled();
    /// True. Parental controls came from the system's game explorer, which Linux does not have.
    static bool CheckParentalControl();
    /// True. The installer announced itself through a named mapping; no installer runs here.
    static bool CheckNoInstallerRunning();
    /// Returns. The check started the setup program when neither the registry key nor the options
    /// file existed; the game is installed by its package or build, and the built-in defaults stand
    /// in for missing settings.
    static void CheckGameInstalled();
    /// Nothing. The sticky, toggle and filter key shortcuts belong to the desktop's accessibility
    /// settings, which a game must not rewrite on Linux; nothing to save, switch off or restore.
    static void AllowAccessibilityShortcutKeys(bool allow);
    /// False: there is no media-centre shell to start again.
    static bool RestartMediaCenterShell();
    /// False: no updater runs on this platform. When an update was prepared, says in one line that
    /// it is ready, with the updater and its parameters, and starts nothing.
    static bool StartUpdater(bool requested, const std::string& path, const std::string& parameters);
};
